#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Float4;

/// What a map export samples: a generation request around a point (the generation builds the
/// ground there before it is read) and the ground colour and water amount at a point.
struct GenWorldMapSource {
    std::function<void(const Vec3f& centre)> requestAround;
    std::function<void(float x, float z, Float4& colour, float& water)> sample;
    /// The terrain height at a point (height map exports).
    std::function<float(float x, float z)> height;
};

/// The area of a map export: width x height pixels, pixel (i, j) at x0 + i stepX, z0 + j stepZ.
struct GenWorldMapArea {
    static constexpr int32_t kDefaultSide = 9336;
    static constexpr float kDefaultCorner = -70000.0f;
    static constexpr float kDefaultStep = 15.0f;
    /// Requests closer than this to the last one are not made again.
    static constexpr float kRequestSpacing = 2000.0f;
    /// The most pixel bytes one export may hold (four bytes a pixel): the full default map.
    static constexpr uint64_t kMostPixelBytes = 4ull * kDefaultSide * kDefaultSide;

    int32_t width = kDefaultSide;
    int32_t height = kDefaultSide;
    float x0 = kDefaultCorner;
    float z0 = kDefaultCorner;
    float stepX = kDefaultStep;
    float stepZ = kDefaultStep;

    /// The side of the square blocks the area is computed in: 1024 / stepX rounded, 1 to 64.
    int32_t BlockSide() const;
};

/// The pixel of a ground colour with its water amount w: the colour mixed toward the water colour
/// (0.3333, 0.4706, 0.5882, 1.0) by w (below 0 counts as 0, above 1 gives the water colour),
/// each channel times 255 rounded, packed as blue, green, red, alpha in memory.
uint32_t MapPixelOf(const Float4& colour, float water);

/// The colour pixels of the area, row 0 first, computed block by block (blocks visited two by two
/// in each direction); before each block a generation request at its centre when that centre lies
/// more than 2000 units from the last request (the first block always asks).
std::vector<uint32_t> ComputeGenWorldMap(const GenWorldMapArea& area, const GenWorldMapSource& source);

/// The terrain heights times 0.0001 over the area, rows of constant z, block by block as above.
std::vector<float> ComputeGenWorldHeightMap(const GenWorldMapArea& area, const GenWorldMapSource& source);

/// The corner of map tile t: 16 tiles of 8750 units a row from -70000.
GenWorldMapArea MapTileArea(int32_t tile);
/// "YURN_LOD4_Tile_%d.tga".
std::string MapTileName(int32_t tile);
