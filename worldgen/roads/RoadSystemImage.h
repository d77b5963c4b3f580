#pragma once

#include "engine/maths/Vec2f.h"

#include <cstdint>
#include <string>
#include <vector>

class StockRoads;

/// The road network drawn as a picture for debugging: one pixel per (140,000 / size) units of the
/// 140,000-unit square centred on the world origin, coloured by the most important road type that
/// passes near it. Nothing reads the picture back.
namespace roadimage {

constexpr float kWorldSide = 140000.0f;
/// The full-detail picture: 9336 x 9336 pixels (348,643,584 bytes), only on an explicit request.
constexpr int32_t kFullSize = 9336;
constexpr const char* kFileName = "RoadSystem.tga";
constexpr uint32_t kGreen = 0xff80c040u;    ///< types 0 to 7
constexpr uint32_t kYellow = 0xffc0a000u;   ///< types 8 to 10
constexpr uint32_t kOrange = 0xffc04000u;   ///< types 11 and above

/// The highest type of the roads shown in the picture whose centre line passes within
/// 4 x coreHalfWidth of the point; roads of one point and hidden roads are ignored. -1 when none.
/// scratch holds the candidate roads between calls.
int32_t RoadTypeAt(const StockRoads& roads, const Vec2f& point, std::vector<int32_t>& scratch);

/// The pixel colour of a road type (0 for none).
uint32_t ColourOfType(int32_t type);

/// Fills size x size ARGB pixels, row 0 at the top (lowest z).
void DrawRoadSystem(const StockRoads& roads, int32_t size, std::vector<uint32_t>& pixels);

/// Draws the picture and writes it as a 32-bit TGA to path (through a temporary file renamed into
/// place). False, with a ">?" log line, for a size outside 1 .. 9336 or a failed write.
bool WriteRoadSystemImage(const StockRoads& roads, int32_t size, const std::string& path);

/// The program's switch for the picture, off until RequestRoadSystemImage: the road form's first
/// tile build after a request writes it once, at the requested size, into the output folder.
/// Any thread.
void RequestRoadSystemImage(int32_t size, const std::string& outputFolder);
/// Writes the requested picture of roads and clears the request; false when none was pending or
/// the picture could not be written.
bool WriteRequestedRoadSystemImage(const StockRoads& roads);

} // namespace roadimage
