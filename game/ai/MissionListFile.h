#pragma once

#include "worldgen/roads/RaceDesc.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <string>
#include <string_view>
#include <vector>

/// The generated world's race descriptions and points of interest as brace-structured text, the
/// statistics file beside the race list, and the checks of a description against its scenario.

/// The mission list text: "{ Missions", a "{ Mission" block per race in list order, "}". A name
/// has its quotes, line breaks and control characters replaced by '_'.
std::string MissionListText(const RaceDescArray& races);
/// One "kind;score" line per race: the low byte of the type word and the score.
std::string MissionStatisticsText(const RaceDescArray& races);
/// "{ PointOfInterests", a "{ POI" block per point (type, an empty name, position), "}".
std::string PointsOfInterestText(const std::vector<GenWorldTerrain_Z::PointOfInterest>& points);

/// Writes the mission list as name in the output folder, then "stat.txt" beside it, each through a
/// temporary file; a file that cannot be written gets a ">?" line. True either way.
bool WriteMissionList(const RaceDescArray& races, std::string_view outputFolder, std::string_view name,
                      const char* command);
/// Writes the points of interest as name in the output folder; false when it cannot be written.
bool WritePointsOfInterest(std::string_view name, std::string_view outputFolder,
                           const std::vector<GenWorldTerrain_Z::PointOfInterest>& points);
/// Ascending by type (an exchange sort: equal types keep no particular order).
void SortPointsOfInterest(std::vector<GenWorldTerrain_Z::PointOfInterest>& points);
/// Applies the rules of the race's scenario in their order, correcting what a scenario fixes; true
/// when every rule held before its correction (scenarios 5, 9 and 10 have none; 0, 12, 14 and
/// unknown ones answer false).
bool CheckMissionList(RaceDesc& race);
