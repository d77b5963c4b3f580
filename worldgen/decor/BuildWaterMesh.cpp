/*
 * Builds the surface mesh of one kind of water over a landscape grid, using a shared build pool as
 * scratch space. A first pass gives each sample a water level, a colour and a class (dry, shore or
 * deep) in the colour's top byte. A second pass keeps the triangles that touch a wet vertex and
 * copies their vertices into the pool on first use. The pool is cleared before and after, so the
 * mesh handed to post is valid only during that call.
 */
#include "engine/render/WorldLayer.h"
#include "worldgen/decor/BuildGroundMeshes.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kWmSide = LandscapeGridSamples::kSide;
constexpr int kWmPoints = LandscapeGridSamples::kPoints;
constexpr int kWmWaterPool = 2;
constexpr float kWmWet = 0.01f;
constexpr float kWmRiverOnly = 0.99f;
constexpr float kWmPuddleSink = 0.05f;
constexpr float kWmPuddleNeighbourSink = 0.55f;
constexpr uint32_t kWmDry = 0;
constexpr uint32_t kWmShore = 10;
constexpr uint32_t kWmDeep = 40;
constexpr uint16_t kWmWaterFormat = 21;

enum class WmKind { Lake, River, Puddle };

/// The level the water lies at over a sample (its surface while the sample holds water; nothing
/// otherwise).
float WmWaterLevelOf(const LandscapeSample& s)
{
    // The very low value loses every std::max against the ground and fails the deep test, so
    // callers need no separate check for missing water.
    return s.ground.waterFlag != 0 ? landscapefield::WaterSurface(s.ground) : -1e9f;
}

float WmPuddleOf(const LandscapeSample& s)
{
    // Depths are stored in 64ths: 32 gives 0.5.
    return float(landscapefield::PuddleDepth(s.ground)) / 64.0f;
}

// Averages the three low bytes separately, so no carry runs into the next channel, and leaves the
// top byte 0 for the class: 0xFF and 0x00 give 0x7F.
uint32_t WmAverage(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((a >> shift & 0xFFu) + (b >> shift & 0xFFu)) / 2u) << shift;
    return out;
}

float WmLevelAt(const LandscapeGridSamples& grid, int i, int j, WmKind kind)
{
    const LandscapeSample& s = grid.samples[size_t(j * kWmSide + i)];
    const float h = s.position[1];
    // A puddle surface starts 0.05 below the ground, so a sample with no depth stays just under
    // it. Depth 32 on ground 10 gives 10 + 0.5 - 0.05 = 10.45.
    float level = kind == WmKind::Puddle ? h + WmPuddleOf(s) - kWmPuddleSink : std::max(h, WmWaterLevelOf(s));
    // Rivers take no level from their neighbours, and a sample that is already wet keeps its own.
    if (kind == WmKind::River || level > h + kWmWet)
        return level;
    // A dry point beside water takes the water's level, so the surface reaches the shore. Only a
    // neighbour that holds water counts: a dry one higher up the slope would otherwise lift every
    // dry point below it to its ground, and the whole slope would be drawn as shore.
    for (int dj : {-1, 1})
        for (int di : {-1, 1}) {
            const int ni = i + di;
            const int nj = j + dj;
            if (ni < 0 || ni >= kWmSide || nj < 0 || nj >= kWmSide)
                continue;
            const LandscapeSample& n = grid.samples[size_t(nj * kWmSide + ni)];
            if (kind == WmKind::Lake ? n.ground.waterFlag == 0 : WmPuddleOf(n) <= kWmWet)
                continue;
            // Puddles reach a neighbour only when deep enough. On level ground at 10, a depth of
            // 48 gives 0.75 + 10 - 0.55 = 10.2 and lifts the dry point, while 32 gives 9.95 and
            // does not.
            const float w = kind == WmKind::Lake ? std::max(n.position[1], WmWaterLevelOf(n))
                                               : WmPuddleOf(n) + n.position[1] - kWmPuddleNeighbourSink;
            // The test is against the ground and not the level found so far, so the last neighbour
            // that passes sets the level.
            if (w > h + kWmWet)
                level = w;
        }
    return level;
}

} // namespace

void BuildWaterMesh(GenWorldContext& context, const LandscapeGridSamples& grid, uint16_t layer, const GroundPoster& post)
{
    // A layer that is neither river nor puddle is meshed as a lake.
    const WmKind kind = layer == uint16_t(WorldLayer::WaterRiver)    ? WmKind::River
                      : layer == uint16_t(WorldLayer::WaterPuddle) ? WmKind::Puddle
                                                                   : WmKind::Lake;
    BuildMesh& pool = context.BuildPool(kWmWaterPool);
    pool.vertices.Clear(false);
    pool.triangles.Clear(false);
    std::vector<FullVertex> vertices(kWmPoints);
    std::vector<uint8_t> wet(kWmPoints, 0);
    for (int j = 0; j < kWmSide; ++j)
        for (int i = 0; i < kWmSide; ++i) {
            const int k = j * kWmSide + i;
            const LandscapeSample& s = grid.samples[size_t(k)];
            const CoarseCellSample& g = s.ground;
            const float h = s.position[1];
            const float level = WmLevelAt(grid, i, j, kind);
            FullVertex& v = vertices[size_t(k)];
            v.position[0] = s.position[0];
            v.position[1] = level;
            v.position[2] = s.position[2];
            v.position[3] = 1.0f;
            uint32_t cls = kWmShore;
            uint32_t colour = landscapefield::WaterColour(g);
            // Deep means the sample's own water surface stands above its ground; shore is wet for
            // another reason, a level borrowed from a neighbour or a puddle. With ground at 10,
            // own water at 12 is deep, and a dry sample raised to 12 is shore.
            if (level - h < kWmWet) {
                cls = kWmDry;
            } else if (WmWaterLevelOf(s) > h + kWmWet) {
                cls = kWmDeep;
                colour = WmAverage(landscapefield::WaterColour(g), landscapefield::GroundColour(g));
            }
            v.colour = (colour & 0x00FFFFFFu) | cls << 24;
            wet[size_t(k)] = cls != kWmDry ? 1 : 0;
            // Two zero river coordinates mean no flow, and the texture is then laid out by world x
            // and z.
            const bool flows = g.riverCoordinates[0] != 0.0f || g.riverCoordinates[1] != 0.0f;
            v.uv0[0] = flows ? g.riverCoordinates[0] : s.position[0];
            v.uv0[1] = flows ? g.riverCoordinates[1] : s.position[2];
            v.uv1[0] = v.uv0[0];
            v.uv1[1] = v.uv0[1];
            std::memcpy(v.axis1, v.position, sizeof v.axis1);
        }
    // In 64ths only a full share passes: 63 gives 0.984, 64 gives 1.
    const auto river = [&](int k) { return float(landscapefield::RiverShare(grid.samples[size_t(k)].ground)) / 64.0f > kWmRiverOnly; };
    std::vector<uint16_t> map(kWmPoints, 0);
    // Gives the pool slot of a grid vertex, copying it on first use so that neighbouring triangles
    // share it. A map entry of 0 means not copied yet.
    const auto slotOf = [&](int k) {
        if (map[size_t(k)] == 0) {
            const uint16_t slot = pool.vertices.TakeUnlinked();
            if (slot == 0)
                return uint16_t{0};
            pool.vertices.LinkBack(slot);
            FullVertex& v = pool.vertices[slot];
            // Assigning the whole vertex also overwrites its pool links, so they are saved and put
            // back; otherwise the list just linked would break.
            const uint16_t next = v.poolNext;
            const uint16_t prev = v.poolPrev;
            v = vertices[size_t(k)];
            v.poolNext = next;
            v.poolPrev = prev;
            map[size_t(k)] = slot;
        }
        return map[size_t(k)];
    };
    for (int j = 0; j + 1 < kWmSide; ++j)
        for (int i = 0; i + 1 < kWmSide; ++i) {
            const int k = j * kWmSide + i;
            // The other diagonal than the ground's, so the shore line follows the wet corners.
            const int tris[2][3] = {{k, k + 1, k + kWmSide + 1}, {k, k + kWmSide + 1, k + kWmSide}};
            for (const auto& t : tris) {
                // One wet corner is enough. The dry corners keep their level at or close to the
                // ground, which closes the surface at its edge.
                if (!wet[size_t(t[0])] && !wet[size_t(t[1])] && !wet[size_t(t[2])])
                    continue;
                // Rivers also need a corner with a full river share, so lake water in the same
                // grid is not drawn again on the river layer.
                if (kind == WmKind::River && !river(t[0]) && !river(t[1]) && !river(t[2]))
                    continue;
                const uint16_t slot = pool.triangles.TakeUnlinked();
                if (slot == 0)
                    break;
                pool.triangles.LinkBack(slot);
                for (int c = 0; c < 3; ++c)
                    pool.triangles[slot].index[c] = slotOf(t[c]);
            }
        }
    if (pool.triangles.GetUsedCount() != 0) {
        GroundPrimitive p;
        p.mesh = &pool;
        p.format = kWmWaterFormat;
        p.layer = layer;
        p.material = 0;
        post(p);
    }
    pool.vertices.Clear(false);
    pool.triangles.Clear(false);
}
