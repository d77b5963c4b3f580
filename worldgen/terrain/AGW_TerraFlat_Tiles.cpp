/*
 * Lays automatic flats beside the roads. BuildTile walks its tile in steps of 100 units and hands
 * each point to BuildAutomaticFlat, which gives up at the first failed test or files one flat. A
 * surface id is taken only after the ground, road, probe and clash tests have passed, so giving up
 * leaves nothing to undo. The random draws depend only on the position and the context's
 * permutation table, so a tile built again draws the same values.
 */
#include "worldgen/terrain/AGW_TerraFlat.h"

#include "worldgen/roads/RoadTypes.h"
#include "worldgen/terrain/AGW_Altitude.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundFields.h"
#include "worldgen/terrain/GroundQuery.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kAutoFlatSpacing = 100.0f;
constexpr float kAutoFlatRoadReach = 50.0f;
constexpr float kAutoFlatLeastSize = 10.0f;
// Heights of the automatic flats' probes: without shaping, so flats do not see themselves.
constexpr uint32_t kAutoFlatHeightMode = 5;
constexpr float kAutoFlatStrength = 0.8f;

float AutoFlatRandom(const Permutation256& table, float value)
{
    // The low 8 bits of the floor pick the entry: 300.7 reads entry 44, and negative values wrap
    // into 0 to 255 too.
    return static_cast<float>(table[static_cast<size_t>(static_cast<int32_t>(std::floor(value)) & 255)]) / 255.0f;
}

Vec3f AutoFlatHorizontalUnit(Vec3f v)
{
    v.y = 0.0f;
    const float lengthSq = v.x * v.x + v.z * v.z;
    // A vector with almost no horizontal length comes back unscaled, which avoids a division by
    // zero.
    return lengthSq > 1e-6f ? v / std::sqrt(lengthSq) : v;
}

} // namespace

void AGW_TerraFlat::BuildTile(TileSurfaceIds& ids, int32_t tileX, int32_t tileZ, int32_t)
{
    ++tilesBuilt;
    if (Context() == nullptr || Context()->Road().roads == nullptr)
        return;
    const float size = TileWindow().TileSize();
    const float x0 = static_cast<float>(tileX) * size;
    const float z0 = static_cast<float>(tileZ) * size;
    for (float x = x0; x < x0 + size; x += kAutoFlatSpacing)
        for (float z = z0; z < z0 + size; z += kAutoFlatSpacing)
            BuildAutomaticFlat(ids, x, z);
}

void AGW_TerraFlat::BuildAutomaticFlat(TileSurfaceIds& ids, float x, float z)
{
    GenWorldContext& context = *Context();
    AGW_Altitude& heights = context.Altitude().Source();
    auto height = [&](const Vec3f& p) { return heights.ComputeTerrainAltitude(p, kAutoFlatHeightMode); };
    Vec3f P(x, 0.0f, z);
    GroundQuery fresh;
    const float v = std::clamp(GroundFieldB::Evaluate(P, context.Parameters(), fresh), 0.0f, 1.0f);
    if (AGW_Altitude::SampleTerrainMask(P, context.Parameters()) > 0.5f)
        return;
    P.y = height(P);
    const Permutation256& table = context.Permutation();
    const float r1 = AutoFlatRandom(table, z * 10.193578f + x * 12.317513f);
    // Low v thins the flats: at v 0.3 draws above 0.75 are dropped, at v 0.05 those above 0.5, and
    // from v 0.5 on none.
    if (v < 0.5f && (r1 > 0.75f || (v < 0.1f && r1 > 0.5f)))
        return;
    const cA_RoadSegment* road = nullptr;
    context.Road().FindNearestForBumps(P, &road);
    if (road == nullptr || !(road->Distance(P) < kAutoFlatRoadReach))
        return;
    Vec3f Q = P;
    road->ClosestPoint(Q);
    Vec3f T(road->dirX, 0.0f, road->dirZ);
    const Vec3f N = AutoFlatHorizontalUnit(Q - P);
    Vec3f W = AutoFlatHorizontalUnit(Vec3f::Cross(T, Vec3f(0.0f, 1.0f, 0.0f)));
    // W has to point from P towards the road, so that subtracting it below leads back to P's side.
    if (Vec3f::Dot(N, W) < 0.0f)
        W = -W;
    Q.y = height(Q);
    const float r2 = AutoFlatRandom(table, (r1 * 931.9283f + x) * 12.317513f + z * 10.193578f);
    const float t = v > 0.75f ? 0.8f : (v > 0.5f ? 0.2f : 0.1f);
    // With v 0.8, t is 0.8: an r2 of 0.8 or more starts at 30, one from 0.08 at 50, a smaller one
    // at 100.
    const float start = r2 >= t ? 30.0f : (r2 >= 0.1f * t ? 50.0f : 100.0f);
    float L1 = start;
    float L2 = start;
    float M = 0.0f;
    // Each probe shrinks the size it tests by how far the ground there strays from the road.
    auto probe = [&](const Vec3f& X, float& size) {
        // A height difference of 10 makes k about 0.5, so 30 shrinks to 15 and passes; 20 leaves
        // 7.5 and fails. M cannot pass 5.
        const float h = std::fabs(Q.y - height(X));
        const float k = std::min(1.0f, 5.0f / (h + 0.0001f));
        M = std::max(M, k * h);
        size *= k;
        return size > kAutoFlatLeastSize;
    };
    const Vec3f X1 = Q - T * L1;
    if (!probe(X1, L1))
        return;
    const Vec3f X2 = Q + T * L1;
    if (!probe(X2, L1))
        return;
    if (!probe(Q - T * L1 - W * (2.0f * L2), L2))
        return;
    if (!probe(Q + T * L1 - W * (2.0f * L2), L2))
        return;
    if (v < r2 && L2 > 19.0f)
        L2 = 19.0f;
    // L1 and L2 are above 10 here and 2 * M is at most 10, so f stays between 5 and 10.
    const float f = std::max(5.0f, std::min({L1, L2, 2.0f * M}));
    const RoadTypeParams* type = GetRoadType(road->type);
    // The edge nearest the road ends f + 2 inside the road's half-width: with L2 30, half-width 4
    // and f 5, the centre lies 27 from the road's line.
    const float l = L2 + (type != nullptr ? type->halfWidth : 0.0f) - f - 2.0f;
    const Vec3f C(Q.x - l * W.x, Q.y, Q.z - l * W.z);
    Vec3f closest;
    const cA_RoadSegment* near = nullptr;
    context.Road().FindNearestSegment(l, C, nullptr, &closest, &near);
    // The flat's own road lies about l away, so the 1% margin keeps it from rejecting the flat
    // while a closer road does.
    if (near != nullptr && std::sqrt((closest.x - C.x) * (closest.x - C.x) + (closest.z - C.z) * (closest.z - C.z)) <=
                               0.99f * l)
        return;
    const float extent = std::max(L1, L2);
    if (context.Gulches().IsNear(C, extent) || HasPlacedFlatNear(C, extent))
        return;
    const uint16_t id = NewSurface();
    if (id == 0) {
        LogNoSurfaceIdOnce();
        return;
    }
    cA_FlatSurface& flat = surfaces[id];
    T = AutoFlatHorizontalUnit(T);
    flat.SetShape(C, T / L1, W / L2, f);
    flat.strength = kAutoFlatStrength;
    // A tilted plane through the road's line, lying across towards the probes.
    Vec3f tilted = Vec3f::Cross(W, X2 - X1);
    if (tilted.LengthSq() > 0.0f)
        tilted.Normalize();
    if (tilted.y < 0.0f)
        tilted = -tilted;
    // An L2 capped at 19 above always lands here. Kind 3 is left for L2 above 25 with v at most
    // 0.9 and L1 at most 20.
    if (L2 <= 25.0f) {
        flat.kind = 2;
        flat.planeNormal = tilted;
    } else if (v > 0.9f || L1 > 20.0f) {
        flat.kind = 1;
        flat.planeNormal = Vec3f(0.0f, 1.0f, 0.0f);
        flat.strength = 1.0f;
        flat.detailNoise = 0;
    } else {
        flat.kind = 3;
        flat.planeNormal = tilted;
    }
    CellGrid().Insert(id);
    ids.Add(id);
    flat.placed = 1;
    QueueMirrorCreate(flat, 0, prototype);
}
