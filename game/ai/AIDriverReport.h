#pragma once

#include <string>
#include <vector>

class IAManipulator_G;
struct AIStartSlot;
struct RacerList;

// The plain-text lines of the AI drivers and the racers that "WriteGameLog" and racetool print:
// one record a line, fields in a fixed order.

/// "grid place P row R column C position X Y Z heading H" per place (heading in degrees, 0
/// along +z, 90 along +x).
std::string StartGridText(const std::vector<AIStartSlot>& grid);
/// "ai drivers N simple S eliminated E", "ai models" with the model of each of the 32 records,
/// then per driver in use its tier, fraction, grid place,
/// name text, model, start acceleration, AI time (given or derived), target time, planned
/// duration, retired flag and progress.
std::string AIDriversText(const IAManipulator_G& manager);
/// "racers N finished F changed C", then per racer in list order its kind, name, passed count,
/// lap, state, remaining distance and rank.
std::string RacerListText(const RacerList& list);
