#pragma once

#include <cstdint>
#include <string_view>

class Console_Z;

/// Registers the developer and online commands of the script input: test bots, forced time of
/// day, generated-world map exports, the fly-over video, vehicle pose capture and parameters, and
/// the online session requests.
void RegisterScriptInputCommands(Console_Z& console);

/// The forced time of day that "ForceDayTime" sets for its argument "hours[.minutes]": hours
/// clamped to 0..23, minutes to 0..59 (0 when missing, not a number or negative); -1 (no forcing)
/// when the hours are not a number.
int32_t ForcedDayTimeOf(std::string_view argument);
