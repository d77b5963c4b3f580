/*
 * Turns one grid of landscape samples into ground meshes and hands each to a poster.
 * BuildGroundMeshes scans for water first, because the base level found there goes into the
 * vertices, then fills vertices, point cover and triangle materials, and builds the meshes planned
 * for the cell size. Meshes are written into the context's build pools and posted by pointer; a
 * pool is refilled or cleared afterwards, so the poster must be done with it when it returns.
 * Vertices carry a fine and a coarse look side by side, together with fade values. Water meshes
 * follow, as the scan decides.
 */
#include "worldgen/decor/BuildGroundMeshes.h"

#include "engine/render/WorldLayer.h"
#include "worldgen/decor/GroundBands.h"
#include "worldgen/decor/GroundTriangles.h"
#include "worldgen/decor/ShiftMeshUVs.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kGmSide = LandscapeGridSamples::kSide;
constexpr int kGmPoints = LandscapeGridSamples::kPoints;
// Cells below this size tell lakes, rivers and puddles apart; from this size on only lakes are
// looked for.
constexpr float kGmSmallCellBelow = 160.0f;
constexpr float kGmWet = 0.01f;
constexpr float kGmRiverOnly = 0.99f;
constexpr float kGmLakeRiverShare = 0.5f;
constexpr float kGmFloatGap = 0.5f;
// This and the next constant are indices into the context's parameter values, not sizes
// themselves.
constexpr int kGmTreeSizeLimit = 10;
constexpr int kGmSplitFactor = 9;
// Detail texture repeats of the ground meshes per world unit (near, far and very far).
constexpr float kGmNearTextureScale = 0.25f;
constexpr float kGmFarTextureScale = 0.0625f;
constexpr float kGmVeryFarTextureScale = 0.015625f;
// The far meshes' fixed texture triple: steppe, rock, plain.
constexpr uint8_t kGmFarTextures[3] = {17, 20, 21};
constexpr float kGmVertexW = 1.0f;

using groundbands::Mesh;
using groundtriangles::Triangle;

float GmClamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// Fixed point with 64 as one: 32 gives 0.5, and bytes above 64 give more than 1, as nothing is
// clamped here.
float GmByte01(uint8_t b)
{
    return float(b) / 64.0f;
}

// Replaces the top byte and keeps the other 24 bits. The value is clamped, then rounded to the
// nearest step: 0.5 gives floor(127.5 + 0.5) = 128.
uint32_t GmWithAlphaByte(uint32_t colour, float value)
{
    const auto byte = static_cast<uint32_t>(std::floor(GmClamp01(value) * 255.0f + 0.5f));
    return (colour & 0x00FFFFFFu) | byte << 24;
}

float GmAlphaOf(uint32_t colour)
{
    return float(colour >> 24) / 255.0f;
}

/// The vertex as its coarse half takes it: coarse normal, coarse height and coarse light.
struct GmCoarseLook {
    float position[4];
    float normal[4];
    float light;
    float alpha;
    float presence;
    float water[2];
    float uv[2];
    uint32_t colour;
};

// Writes the coarse look into the vertex slots beside the fine ones: one entry after the fine
// value for light, alpha and presence, two after for the pair of water values. The light is stored
// twice, in axis2[3] and in params.
void GmCopyCoarse(const GmCoarseLook& c, FullVertex& v)
{
    using namespace groundvertex;
    std::memcpy(v.axis1, c.position, sizeof v.axis1);
    std::memcpy(v.axis2, c.normal, sizeof v.axis2);
    v.axis2[3] = c.light;
    v.params[kLight + 1] = c.light;
    v.params[kAlpha + 1] = c.alpha;
    v.params[kPresence + 1] = c.presence;
    v.params[kWater + 2] = c.water[0];
    v.params[kWater + 3] = c.water[1];
    v.uv1[0] = c.uv[0];
    v.uv1[1] = c.uv[1];
    v.colour2 = c.colour;
}

// Zeroes the presence of neighbouring wet points whose water values lie more than kGmFloatGap
// apart. Values of 10.0 and 10.6 differ by 0.6, so both points lose their presence. The coarse
// presence, copied into the vertex earlier, is not changed.
void GmClearFloatingPresences(FullVertex* vertices)
{
    using namespace groundvertex;
    const auto wet = [&](int k) { return vertices[k].params[kPresence] > kGmWet; };
    const auto differ = [&](int a, int b) {
        return std::fabs(vertices[a].params[kWater] - vertices[b].params[kWater]) > kGmFloatGap ||
               std::fabs(vertices[a].params[kWater + 1] - vertices[b].params[kWater + 1]) > kGmFloatGap;
    };
    // Points are only marked during the scan and zeroed afterwards. Zeroing at once would make a
    // point count as dry for its remaining neighbours, and the result would depend on the scan
    // order.
    std::vector<uint8_t> clear(kGmPoints, 0);
    for (int j = 0; j < kGmSide; ++j)
        for (int i = 0; i < kGmSide; ++i) {
            const int k = j * kGmSide + i;
            if (!wet(k))
                continue;
            const int around[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
            for (const auto& n : around) {
                if (n[0] < 0 || n[0] >= kGmSide || n[1] < 0 || n[1] >= kGmSide)
                    continue;
                const int m = n[1] * kGmSide + n[0];
                if (wet(m) && differ(k, m))
                    clear[size_t(k)] = clear[size_t(m)] = 1;
            }
        }
    for (int k = 0; k < kGmPoints; ++k)
        if (clear[size_t(k)] != 0)
            vertices[k].params[kPresence] = 0.0f;
}

/// Fills pool with the vertices that triangles use (all of them when every is set), in point order;
/// map receives each point's slot.
void GmCopyVertices(BuildMesh& pool, const FullVertex* vertices, const std::vector<uint8_t>& used, uint16_t* map)
{
    pool.vertices.Clear(false);
    pool.triangles.Clear(false);
    // One more than the points, because slot 0 means none and never holds a vertex.
    pool.vertices.Reserve(kGmPoints + 1);
    for (int k = 0; k < kGmPoints; ++k) {
        // A 0 in map says that the point has no vertex in this pool; Splats relies on it to skip
        // points.
        map[k] = 0;
        if (used[size_t(k)] == 0)
            continue;
        const uint16_t slot = pool.vertices.TakeUnlinked();
        if (slot == 0)
            continue;
        pool.vertices.LinkBack(slot);
        // Copying the whole vertex would also overwrite the pool's list links, so they are saved
        // here and put back after the copy. Without that the list walked by
        // GmStoreCoarseCoordinates would break.
        const uint16_t next = pool.vertices[slot].poolNext;
        const uint16_t prev = pool.vertices[slot].poolPrev;
        pool.vertices[slot] = vertices[k];
        pool.vertices[slot].poolNext = next;
        pool.vertices[slot].poolPrev = prev;
        map[k] = slot;
    }
}

void GmSetTriangles(BuildMesh& pool, const std::array<Triangle, groundtriangles::kTriangles>& triangles,
                  const std::vector<uint16_t>& list, const uint16_t* map)
{
    pool.triangles.Clear(false);
    // Slot 0 again stands for none, hence the extra place.
    pool.triangles.Reserve(uint32_t(list.size()) + 1);
    for (uint16_t t : list) {
        const uint16_t slot = pool.triangles.TakeUnlinked();
        if (slot == 0)
            return;
        pool.triangles.LinkBack(slot);
        // The grid runs from +x +z toward -x -z: its corners taken backwards face up for the ground
        // layers' back-face culling, so ground above the eye is not seen from below.
        for (int c = 0; c < 3; ++c)
            pool.triangles[slot].index[c] = map[triangles[t].corners[2 - c]];
    }
}

/// Copies the coarse coordinates into their packed fields once the coordinates are final.
void GmStoreCoarseCoordinates(BuildMesh& pool)
{
    // Has to run after ShiftMeshUVs, or the packed fields would hold the coordinates from before
    // the shift.
    for (uint16_t i = pool.vertices.GetHead(); i != 0; i = pool.vertices.Next(i)) {
        FullVertex& v = pool.vertices[i];
        v.params[groundvertex::kCoarseUv] = v.uv1[0];
        v.params[groundvertex::kCoarseUv + 1] = v.uv1[1];
    }
}

// The working state of one grid. The vertices stay untouched while meshes are built, since each
// mesh edits its own copy in a pool, so a later mesh starts from the same data as the first.
struct GmGroundBuild {
    GenWorldContext& context;
    const LandscapeGridSamples& grid;
    const GroundPoster& post;
    std::vector<FullVertex> vertices;
    std::vector<groundtriangles::PointCover> cover;
    std::array<Triangle, groundtriangles::kTriangles> triangles;

    void Post(BuildMesh& pool, Mesh mesh, uint16_t material, const uint8_t* textures) const
    {
        // Format and layer depend on the mesh kind, the cell size and whether the triangles have a
        // decal material. The textures must point to at least three entries.
        const groundbands::Target target = groundbands::TargetOf(mesh, grid.size, material != groundtriangles::kNoDecal);
        GroundPrimitive p;
        p.mesh = &pool;
        p.format = target.format;
        p.layer = static_cast<uint16_t>(target.layer);
        p.material = material;
        std::copy(textures, textures + 3, p.textures);
        post(p);
    }

    /// Far, far-fade and very far meshes: steepness and the soft-ground rest in the alpha bytes.
    void FarFamily(Mesh mesh, BuildMesh& pool)
    {
        const bool veryFar = mesh == Mesh::VeryFar;
        std::vector<uint8_t> all(kGmPoints, 1);
        uint16_t map[kGmPoints];
        GmCopyVertices(pool, vertices.data(), all, map);
        for (int k = 0; k < kGmPoints; ++k) {
            FullVertex& v = pool.vertices[map[k]];
            // Steepness from the normal's y through a smooth curve: 1 (flat) gives kk 1 and m 0;
            // 0.75 gives kk 0 and m 0.5; 0.5 or less gives kk -1 and m 1.
            const float kk = 2.0f * GmClamp01(2.0f * v.normal[1] - 1.0f) - 1.0f;
            const float m = 1.0f - (kk * (2.0f - std::fabs(kk)) * 0.5f + 0.5f);
            // A soft-ground cover of 0.25 or more already gives full softness. What remains after
            // taking off the steepness goes into the second alpha, so the two shares do not add up
            // to more than 1, rounding aside.
            const float soft = veryFar ? 1.0f : GmClamp01(GetSoftGroundCover(grid.samples[size_t(k)].ground) + 0.75f);
            v.colour = GmWithAlphaByte(v.colour, m);
            v.colour2 = GmWithAlphaByte(v.colour2, GmClamp01(soft - m));
        }
        ShiftMeshUVs(pool, veryFar ? kGmVeryFarTextureScale : kGmFarTextureScale);
        GmStoreCoarseCoordinates(pool);
        if (veryFar) {
            // The very far mesh is a single post with every triangle and no decal, whatever the
            // materials are; the other far meshes are split by material.
            std::vector<uint16_t> list(groundtriangles::kTriangles);
            for (size_t t = 0; t < list.size(); ++t)
                list[t] = uint16_t(t);
            GmSetTriangles(pool, triangles, list, map);
            Post(pool, mesh, groundtriangles::kNoDecal, kGmFarTextures);
            return;
        }
        for (const groundtriangles::Group& g : groundtriangles::GroupByMaterial(triangles)) {
            GmSetTriangles(pool, triangles, g.triangles, map);
            Post(pool, mesh, g.material, kGmFarTextures);
        }
    }

    void Splats(int threshold, BuildMesh& pool)
    {
        // The types must be set on all triangles before grouping, as the groups are formed from
        // them.
        for (Triangle& t : triangles)
            groundtriangles::SplatTypesOf(t, cover.data(), threshold, t.types);
        for (const groundtriangles::Group& g : groundtriangles::GroupByMaterialAndTypes(triangles)) {
            // Only corners of this group are copied. A point on the border between groups is
            // copied into each of them, because its blend weights depend on the three types of the
            // group.
            std::vector<uint8_t> used(kGmPoints, 0);
            for (uint16_t t : g.triangles)
                for (uint16_t c : triangles[t].corners)
                    used[c] = 1;
            uint16_t map[kGmPoints];
            GmCopyVertices(pool, vertices.data(), used, map);
            for (int k = 0; k < kGmPoints; ++k) {
                if (map[k] == 0)
                    continue;
                FullVertex& v = pool.vertices[map[k]];
                const auto weight = [&](int n) {
                    // An empty type slot counts as weight 0, so it takes no share when the three
                    // weights are normalised.
                    return g.types[n] == groundtriangles::kNoType ? 0 : groundtriangles::WeightOf(cover[size_t(k)], g.types[n]);
                };
                const groundtriangles::SplatBlend b = groundtriangles::NormalizeSplatWeights(weight(0), weight(1), weight(2));
                // Either alpha byte is replaced only when the blend has that part; otherwise the
                // one from the vertex colour stays.
                if (b.hasFine)
                    v.colour = (v.colour & 0x00FFFFFFu) | uint32_t(b.fine) << 24;
                if (b.hasCoarse)
                    v.colour2 = (v.colour2 & 0x00FFFFFFu) | uint32_t(b.coarse) << 24;
            }
            ShiftMeshUVs(pool, kGmNearTextureScale);
            GmStoreCoarseCoordinates(pool);
            GmSetTriangles(pool, triangles, g.triangles, map);
            Post(pool, Mesh::Splat, g.material, g.types);
        }
    }
};

} // namespace

// Decides which water meshes the grid needs and finds the base level, the floor of the lowest
// waterA among points with a road id and noticeable presence. A lowest value of 12.7 gives 12;
// without such a point it is 0.
WaterScan ScanWater(const LandscapeGridSamples& grid)
{
    WaterScan scan;
    float least = 1e9f;
    bool any = false;
    for (const LandscapeSample& s : grid.samples) {
        const CoarseCellSample& g = s.ground;
        if (g.roadId != groundtriangles::kNoDecal && GmByte01(landscapefield::Presence(g)) > 0.001f) {
            least = std::min(least, g.waterA);
            any = true;
        }
        // Depth of the water surface above the ground point; without the water flag it counts as
        // dry.
        const float d = g.waterFlag != 0 ? landscapefield::WaterSurface(g) - s.position[1] : 0.0f;
        const float river = GmByte01(landscapefield::RiverShare(g));
        // In a small cell a wet point is river only above a river share of 0.99, otherwise lake,
        // and a puddle is looked for only where the point is not wet. In larger cells a point with
        // a share of 0.5 or more sets nothing.
        if (grid.size < kGmSmallCellBelow) {
            if (d > kGmWet) {
                (river <= kGmRiverOnly ? scan.lake : scan.river) = true;
            } else if (GmByte01(landscapefield::PuddleDepth(g)) > kGmWet) {
                scan.puddle = true;
            }
        } else if (d > kGmWet && river < kGmLakeRiverShare) {
            scan.lake = true;
        }
    }
    scan.baseLevel = any ? std::floor(least) : 0.0f;
    return scan;
}

// Fills kGmPoints vertices, row by row, with i running fastest. baseLevel must come from ScanWater
// on the same grid, as it is taken off waterA here.
void BuildGroundVertices(const GenWorldContext& constContext, const LandscapeGridSamples& grid, float baseLevel,
                         FullVertex* vertices)
{
    using namespace groundvertex;
    GenWorldContext& context = const_cast<GenWorldContext&>(constContext);
    const float size = grid.size;
    const float fadeStart = groundbands::FadeStart(size, context.Params().values[kGmSplitFactor]);
    const float fadeWidth = groundbands::FadeInverseWidth(size);
    const float grassLimit = context.grassSizeLimit;
    const float treeLimit = context.Params().values[kGmTreeSizeLimit];
    // One entry for every second column, kept from row to row: odd rows reuse what the even row
    // before them stored.
    GmCoarseLook coarse[(kGmSide + 1) / 2] = {};
    bool anyWater = false;
    for (int j = 0; j < kGmSide; ++j)
        for (int i = 0; i < kGmSide; ++i) {
            const int k = j * kGmSide + i;
            const LandscapeSample& s = grid.samples[size_t(k)];
            const CoarseCellSample& g = s.ground;
            FullVertex& v = vertices[k];
            v = FullVertex{};
            std::memcpy(v.position, s.position, sizeof v.position);
            v.position[3] = kGmVertexW;
            std::memcpy(v.normal, s.normal, sizeof v.normal);
            v.params[kFadeStart] = fadeStart;
            v.params[kFadeInverseWidth] = fadeWidth;
            v.params[kPresence] = GmByte01(landscapefield::Presence(g));
            anyWater = anyWater || v.params[kPresence] > kGmWet;
            v.params[kWater] = g.waterB;
            v.params[kWater + 1] = g.waterA - baseLevel;
            const float x = s.position[0];
            const float z = s.position[2];
            // Bends the texture coordinates with slow sine waves of the other axis, which shifts
            // them by up to 7 units. Since they depend on world position alone, points at the same
            // place in neighbouring grids get the same coordinates.
            v.uv0[0] = std::sin(0.02f * z) * 5.0f + std::sin(0.2f * z) * 2.0f + x;
            v.uv0[1] = std::sin(0.02f * x) * 5.0f + std::sin(0.2f * x) * 2.0f + z;
            // A light value of 0 gives 0.2, and 64 gives 64 * 0.0125 + 0.2 = 1; larger values are
            // clamped.
            const float light = GmClamp01(float(landscapefield::OcclusionLight(g)) * 0.0125f + 0.2f);
            v.normal[3] = light;
            v.params[kLight] = light;
            // The coarse look: the colour the parent cell shows.
            uint32_t look = landscapefield::FarColour(g);
            float lookAlpha = GmAlphaOf(landscapefield::GroundColour(g));
            // Halving the limit equals asking whether a cell of twice the size would pass. With a
            // grass limit of 160, a cell of size 100 shows its near colour itself, but its coarse
            // look does not, because 200 is over the limit.
            if (size < 0.5f * grassLimit)
                look = landscapefield::NearColour(g), lookAlpha = GmAlphaOf(look);
            else if (size < 0.5f * treeLimit)
                look = landscapefield::GroundColour(g), lookAlpha = GmAlphaOf(look);
            lookAlpha *= 0.25f;
            v.colour = look;
            v.params[kAlpha] = lookAlpha;
            // Only points with even i and j exist in the coarser grid, so they alone refresh the
            // entry. On the top level each point does, and so takes its own values as its coarse
            // look.
            if (grid.topLevel || (i % 2 == 0 && j % 2 == 0)) {
                GmCoarseLook& c = coarse[i / 2];
                std::memcpy(c.position, v.position, sizeof c.position);
                c.position[1] = s.coarseHeight;
                std::memcpy(c.normal, s.coarseNormal, sizeof c.normal);
                c.light = GmClamp01(s.coarseLight * 0.8f + 0.2f);
                c.alpha = lookAlpha;
                c.presence = v.params[kPresence];
                c.water[0] = v.params[kWater];
                c.water[1] = v.params[kWater + 1];
                c.uv[0] = v.uv0[0];
                c.uv[1] = v.uv0[1];
                c.colour = look;
            }
            if (size < grassLimit)
                v.colour = landscapefield::NearColour(g), v.params[kAlpha] = GmAlphaOf(v.colour);
            else if (size < treeLimit)
                v.colour = landscapefield::GroundColour(g), v.params[kAlpha] = GmAlphaOf(v.colour);
            v.params[kAlpha] *= 0.25f;
            // Vertex (5, 3) takes the look stored by (4, 2). The row-major order guarantees that
            // this point was visited before.
            GmCopyCoarse(coarse[i / 2], v);
        }
    // Needs the presence of all points, so it runs after the loop, and is skipped when no point is
    // above the wet limit.
    if (anyWater)
        GmClearFloatingPresences(vertices);
}

// Builds and posts everything for one grid and returns the water scan to the caller. It uses the
// context's build pools as scratch space, so nothing else may be using them during the call.
WaterScan BuildGroundMeshes(GenWorldContext& context, const LandscapeGridSamples& grid, const GroundPoster& post)
{
    for (int p = 0; p < GenWorldContext::kBuildPools; ++p) {
        context.BuildPool(p).vertices.Clear(false);
        context.BuildPool(p).triangles.Clear(false);
        context.BuildPool(p).vertices.Reserve(kGmPoints + 1);
        context.BuildPool(p).triangles.Reserve(groundtriangles::kTriangles + 1);
    }
    const WaterScan scan = ScanWater(grid);
    GmGroundBuild build{context, grid, post, std::vector<FullVertex>(kGmPoints), std::vector<groundtriangles::PointCover>(kGmPoints),
                      groundtriangles::SplitQuads()};
    BuildGroundVertices(context, grid, scan.baseLevel, build.vertices.data());
    for (int k = 0; k < kGmPoints; ++k) {
        const CoarseCellSample& g = grid.samples[size_t(k)].ground;
        groundtriangles::PointCover& c = build.cover[size_t(k)];
        c.material = g.roadId;
        for (int n = 0; n < CoarseCellSample::kMaterialSlots; ++n) {
            // Ids outside the known ground types become kNoType, so later steps deal with one
            // marker for unusable slots.
            c.types[n] = g.materialIds[n] < groundtriangles::kGroundTypes ? g.materialIds[n] : groundtriangles::kNoType;
            c.weights[n] = g.materialWeights[n];
        }
    }
    // Reads the cover of the corners, so the loop above must have filled it for all points.
    for (Triangle& t : build.triangles)
        t.material = groundtriangles::MaterialOf(t, build.cover.data());
    const groundbands::Plan plan = groundbands::PlanOf(grid.size);
    for (int m = 0; m < plan.count; ++m) {
        // The first of two meshes works on a copy of the pool, so the second starts clean.
        BuildMesh& pool = context.BuildPool(plan.firstOnCopy && m == 0 ? 1 : 0);
        if (plan.meshes[m] == Mesh::Splat)
            build.Splats(plan.splatThreshold, pool);
        else
            build.FarFamily(plan.meshes[m], pool);
    }
    if (scan.lake)
        BuildWaterMesh(context, grid, uint16_t(WorldLayer::WaterLake), post);
    if (scan.river)
        BuildWaterMesh(context, grid, uint16_t(WorldLayer::WaterRiver), post);
    if (scan.puddle)
        BuildWaterMesh(context, grid, uint16_t(WorldLayer::WaterPuddle), post);
    // The pools are left empty; meshes that the poster received are no longer valid after this.
    for (int p = 0; p < GenWorldContext::kBuildPools; ++p) {
        context.BuildPool(p).vertices.Clear(false);
        context.BuildPool(p).triangles.Clear(false);
    }
    return scan;
}
