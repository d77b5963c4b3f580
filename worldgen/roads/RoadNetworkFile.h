#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class StockRoads;

/// The road network text file: the generation bounds and every visible road as a list of points,
/// written on request and never read back.
///   TimeToGenerate 0h 0m 1s / GenRoadNb n / GenRoadMin x z / GenRoadMax x z
///   per visible road: "Road code count", then "x z " per point on one line / END
/// Numbers print with six significant digits ("%g"); hidden roads are neither counted nor written.
namespace roadnetworkfile {

/// The file type code of a road type (0 for types the file has no code for).
int32_t FileTypeCode(uint8_t type);

/// The whole text of the file for a store; the store is left as it was.
std::string RoadNetworkText(const StockRoads& roads);

} // namespace roadnetworkfile

/// Writes the file under name in the output folder through a temporary file renamed into place.
/// Names with folders, ".." or absolute names are refused. False, with a ">?" log line, when the
/// name is refused or the file cannot be written; the store's flags are left as they were.
bool WriteRoadNetworkFile(std::string_view name, std::string_view outputFolder, const StockRoads& roads);
