#pragma once

#include "game/items/MissionInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MapZoneSet;
class TextTable;

/// The race numbers kept by "keepmiss.txt": every line whose first character is a digit gives
/// the number its leading digits spell (held to the 32-bit range); other lines are ignored. The
/// list is emptied first.
void ParseKeptRaceNumbers(std::string_view text, std::vector<int32_t>& kept);
/// Reads "keepmiss.txt" from the output folder, else the data root's (its host path; empty
/// names are not read); false, the list untouched, when neither can be read.
bool LoadKeptRaceNumbers(std::vector<int32_t>& kept, const std::string& outputFolder, const std::string& dataRootFile);

/// A race name as it may stand in a console line: quotes, line breaks and other control
/// characters become '_', and so does ';' when forCsv is set.
std::string PlainRaceName(std::string_view name, bool forCsv);

/// Appends the race's block of race editor commands ("EMD_Begin" ... "EMD_End", then an empty
/// line) that rebuilds its description when run: rules, filters, places and checkpoints, the
/// French comments in Latin-1 bytes. The check time bonus written is the one the list keeps.
void WriteRaceScript(std::string& text, const MissionInfo& race);
/// Appends the race's line of "generated_race.csv": the map zone of its start ("no zone"), its
/// name, "tlp x z" and its layout ("A to B", "Checkpoints" or "Circuit").
void WriteGeneratedRaceLine(const MissionInfo& race, const MapZoneSet* zones, std::string& text);
/// The race list as text: per race its row, the caption of its kind (text 5600 + kind, "" when
/// the table has none), its name and its timer, separated by ';'.
std::string RaceListText(const std::vector<MissionInfo>& races, const TextTable& texts);
