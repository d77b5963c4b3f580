/*
 * Turns a rectangle of the world into a row-major array of packed colour pixels or scaled terrain
 * heights, and gives the area and file name of a numbered map tile. Both exports run through one
 * block visitor, which asks the source for ground and then hands each pixel's index and world
 * position to a callback. The callbacks read the source and write straight to the pixel's slot, so
 * visiting order does not affect the layout.
 */
#include "game/commands/GenWorldMapExport.h"

#include "engine/render/Float4.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kWaterColour[4] = {0.3333f, 0.4706f, 0.5882f, 1.0f};
constexpr int32_t kTileSide = 512;
constexpr int32_t kTilesPerRow = 16;
constexpr float kTileUnits = 8750.0f;
constexpr float kMapHeightScale = 0.0001f;

// Clamping comes before rounding so the result stays within 0 to 255 and cannot spill into a
// neighbouring byte when MapPixelOf shifts it.
uint32_t MapChannel(float value)
{
    return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Visits the blocks of the area two by two in each direction (the even rows and columns of blocks
// first, then the odd ones), so the generation moves across the map in long strides, asking for
// the ground around a block only when it is far enough from the last request.
template <class Fill>
void VisitMapBlocks(const GenWorldMapArea& area, const GenWorldMapSource& source, Fill fill)
{
    const int32_t side = area.BlockSide();
    // Rounds up so a partial block at the edge is still visited: a 512-pixel tile with blocks of
    // 60 gives 9, the last one 32 pixels wide.
    const int32_t blocksX = (area.width + side - 1) / side;
    const int32_t blocksZ = (area.height + side - 1) / side;
    bool requested = false;
    Vec3f last;
    // The four phase pairs split the blocks by even and odd row and column, so each pixel is
    // filled exactly once.
    for (int32_t phaseZ = 0; phaseZ < 2; ++phaseZ)
        for (int32_t phaseX = 0; phaseX < 2; ++phaseX)
            for (int32_t bz = phaseZ; bz < blocksZ; bz += 2)
                for (int32_t bx = phaseX; bx < blocksX; bx += 2) {
                    const int32_t i0 = bx * side;
                    const int32_t j0 = bz * side;
                    const int32_t i1 = std::min(i0 + side, area.width);
                    const int32_t j1 = std::min(j0 + side, area.height);
                    const Vec3f centre{area.x0 + 0.5f * static_cast<float>(i0 + i1) * area.stepX, 0.0f,
                                       area.z0 + 0.5f * static_cast<float>(j0 + j1) * area.stepZ};
                    const float dx = centre.x - last.x;
                    const float dz = centre.z - last.z;
                    // Compares squared distances. At the default step, blocks are 960 units wide
                    // and a stride is 1920, under the 2000 limit, so along a row every second
                    // visited block asks.
                    if (!requested || dx * dx + dz * dz > GenWorldMapArea::kRequestSpacing * GenWorldMapArea::kRequestSpacing) {
                        if (source.requestAround)
                            source.requestAround(centre);
                        // Moves only when a request is due, so short strides add up until they
                        // pass the limit.
                        last = centre;
                        requested = true;
                    }
                    for (int32_t j = j0; j < j1; ++j)
                        for (int32_t i = i0; i < i1; ++i)
                            fill(i, j, area.x0 + static_cast<float>(i) * area.stepX,
                                 area.z0 + static_cast<float>(j) * area.stepZ);
                }
}

} // namespace

int32_t GenWorldMapArea::BlockSide() const
{
    // The default step of 15 gives 68, cut to 64; a map tile's step of about 17.09 gives 60.
    const float side = std::round(1024.0f / stepX);
    return static_cast<int32_t>(std::clamp(side, 1.0f, 64.0f));
}

uint32_t MapPixelOf(const Float4& colour, float water)
{
    const float w = std::max(water, 0.0f);
    const float ground[4] = {colour.x, colour.y, colour.z, colour.w};
    float mixed[4];
    for (int c = 0; c < 4; ++c)
        mixed[c] = w > 1.0f ? kWaterColour[c] : ground[c] * (1.0f - w) + kWaterColour[c] * w;
    // Full water gives 0xFF557896.
    return MapChannel(mixed[3]) << 24 | MapChannel(mixed[0]) << 16 | MapChannel(mixed[1]) << 8 | MapChannel(mixed[2]);
}

std::vector<uint32_t> ComputeGenWorldMap(const GenWorldMapArea& area, const GenWorldMapSource& source)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
    VisitMapBlocks(area, source, [&](int32_t i, int32_t j, float x, float z) {
        // Set afresh for each pixel; without a sampler the map comes out opaque black.
        Float4 colour{0.0f, 0.0f, 0.0f, 1.0f};
        float water = 0.0f;
        if (source.sample)
            source.sample(x, z, colour, water);
        pixels[static_cast<size_t>(j) * static_cast<size_t>(area.width) + static_cast<size_t>(i)] =
            MapPixelOf(colour, water);
    });
    return pixels;
}

std::vector<float> ComputeGenWorldHeightMap(const GenWorldMapArea& area, const GenWorldMapSource& source)
{
    std::vector<float> heights(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
    VisitMapBlocks(area, source, [&](int32_t i, int32_t j, float x, float z) {
        const float h = source.height ? source.height(x, z) : 0.0f;
        heights[static_cast<size_t>(j) * static_cast<size_t>(area.width) + static_cast<size_t>(i)] =
            h * kMapHeightScale;
    });
    return heights;
}

GenWorldMapArea MapTileArea(int32_t tile)
{
    GenWorldMapArea area;
    area.width = kTileSide;
    area.height = kTileSide;
    area.stepX = kTileUnits / static_cast<float>(kTileSide);
    area.stepZ = area.stepX;
    // Tile 17 is column 1, row 1, so both corners are -61250.
    area.x0 = static_cast<float>(tile % kTilesPerRow) * kTileUnits - 70000.0f;
    area.z0 = static_cast<float>(tile / kTilesPerRow) * kTileUnits - 70000.0f;
    return area;
}

std::string MapTileName(int32_t tile)
{
    char name[48];
    std::snprintf(name, sizeof(name), "YURN_LOD4_Tile_%d.tga", tile);
    return name;
}
