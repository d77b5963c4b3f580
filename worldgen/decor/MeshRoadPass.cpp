/*
 * Places the meshes of the road list along the roads near an object's square. MeshRoadPass
 * collects the roads and calls PlaceAlong for the right side, the left side and the middle; that
 * walks a line offset from the road at each rule's spacing, and samples that pass the square,
 * curve, junction and chance tests go through PlaceRoadMesh to the shared PlaceMesh. Samples are
 * spaced along the road and not from the square, and the square is half-open, so squares side by
 * side do not both place one sample. The curve and road width helpers at the end also serve the
 * grid placement.
 */
#include "worldgen/decor/MeshInstances.h"
#include "worldgen/decor/MeshPlacement.h"
#include "worldgen/decor/MeshRules.h"
#include "worldgen/decor/cA_BaseDecorObject.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/RoadCentreLine.h"
#include "worldgen/terrain/RoadChain.h"
#include "worldgen/terrain/cA_RoadSegment.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kRoadSplitFactor = 2.0625f;
constexpr float kRoadDetailSize = 30.0f;
// Meshes stand beside their road, so a road outside the square can still place some inside it.
constexpr float kQueryMargin = 100.0f;
constexpr int32_t kMaxRoads = 64;
constexpr int32_t kMaxSamples = 512;
// How far a road's centre line is followed through its junctions.
constexpr float kPathExtent = 100.0f;

// The road types that carry road meshes, in the order their roads are visited, with the road
// flag that admits each.
struct AdmittedType {
    uint8_t type;
    MeshRoadFlag flag;
};
constexpr AdmittedType kAdmitted[] = {
    {4, kGoatPath},          {5, kGoatPath},        {6, kFieldRoad},       {8, kNormalDirtRoad},
    {9, kBigDirtRoad},       {11, kNormalTarmacRoad}, {10, kSmallTarmacRoad}, {12, kBigTarmacRoad},
    {18, kHighWay},          {19, kRunWay}};

bool AdmitsType(const MeshRule& rule, uint8_t type)
{
    if (type == 7)
        return rule.Has(kSmallDirtRoad);
    for (const AdmittedType& a : kAdmitted)
        if (a.type == type)
            return rule.Has(a.flag);
    return true;
}

float OuterHalfWidth(uint8_t type)
{
    const RoadTypeParams* params = GetRoadType(type);
    return params != nullptr ? params->fadeInnerEdge : 0.0f;
}

// A point on the offset line and the unit direction of the line there.
struct Sample {
    float x, z;
    float dx, dz;
};

float RoadRnd01(const GenWorldContext& context, float v)
{
    return static_cast<float>(context.Permutation()[static_cast<size_t>(static_cast<int64_t>(std::floor(v)) & 255)]) / 255.0f;
}

// Samples every f units along the usable part of the offset line, from phase on.
int32_t WalkSamples(const OffsetLine& line, float f, float phase, int32_t most, Sample* out)
{
    int32_t k = 0;
    float carry = phase;
    for (int32_t i = line.first; i < line.last && k < most; ++i) {
        const Vec2f a = line.points[static_cast<size_t>(i)];
        const Vec2f b = line.points[static_cast<size_t>(i + 1)];
        const float dx = b.x - a.x, dz = b.y - a.y;
        const float length = std::sqrt(dx * dx + dz * dz);
        // Repeated points have no direction and would divide by zero; the carry passes over them
        // unchanged.
        if (length <= 0.0f)
            continue;
        float t = carry;
        for (; t <= length && k < most; t += f)
            out[k++] = {a.x + dx * t / length, a.y + dz * t / length, dx / length, dz / length};
        carry = t - length;
    }
    return k;
}

// Unlike the grid meshes, a small object is excused only from the radius test: a view distance of
// 20 hides the mesh even at size 30, as 41.2 / 2.0625 is just under 20.
bool MeshShownOnRoad(const MeshRule& rule, float size)
{
    if (rule.Has(kNoOcclusion))
        return true;
    if (rule.viewDistance > 0.0f && (rule.viewDistance + 0.707106f * size) / kRoadSplitFactor < size)
        return false;
    if (size > kRoadDetailSize && rule.radius < size * 0.033f)
        return false;
    return true;
}

void PlaceRoadMesh(GenWorldContext& context, cA_BaseDecorObject& object, const MeshRule& rule, Vec3f a, Vec3f b,
                   bool midpoint)
{
    // Both ends get their ground height first, so a midpoint takes the mean of the two heights.
    a.y = context.Altitude().HeightAt(a.x, a.z);
    b.y = context.Altitude().HeightAt(b.x, b.z);
    const Vec3f c = midpoint ? (a + b) * 0.5f : a;
    cA_FlatSurface* flats[256];
    if (context.Flats().GatherAt(c, AGW_TerraFlat::FlatFilter::kAny, flats) > 0)
        return;
    if (context.placementPredicate == nullptr || !context.placementPredicate(c.x, c.y, c.z, rule.radius))
        return;
    float fx = b.x - a.x, fz = b.z - a.z;
    const float length = std::sqrt(fx * fx + fz * fz);
    // Without a direction there is no heading. A rule of radius 0 ends here unless it uses
    // kLinePosition.
    if (length <= 0.0f)
        return;
    fx /= length;
    fz /= length;
    const Quat q1 = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 1.57f);
    const Quat q2 = Quat::FromTwoVectors({0.0f, 0.0f, 1.0f}, {fx, 0.0f, fz});
    Vec3f n;
    // n is filled only for this flag, and q3 reads it under the same test.
    if (rule.Has(kGroundNormal))
        context.Altitude().ComputeCachedTerrainNormal(c, n, std::max(rule.radius, 1.0f));
    const Quat q3 = rule.Has(kGroundNormal) ? Quat::FromTwoVectors({0.0f, 1.0f, 0.0f}, n) : Quat();
    const float position[4] = {c.x, c.y, c.z, 1.0f};
    // The bounding sphere is a fixed 25 units; the rule's own radius went to the placement
    // predicate above.
    PlaceMesh(context, object, static_cast<uint16_t>(MeshRuleSet::kRoadList * 4096 + rule.index), position, 25.0f,
              Quat::Mul(q1, Quat::Mul(q2, q3)), 0xFFFFFFFFu);
}

struct RoadPass {
    GenWorldContext& context;
    const MeshRuleSet& rules;
    cA_BaseDecorObject& object;
    const StockRoads& roads;
    float box[4];   // min x, min z, max x, max z

    void PlaceAlong(int32_t road, int side);
};

void RoadPass::PlaceAlong(int32_t road, int side)
{
    const uint8_t type = roads.Road(road).Type();
    const float e0 = JunctionShoulder(roads, road, 0);
    const float e1 = JunctionShoulder(roads, road, 1);
    // Lies outside the real offsets, so the first rule that passes builds a line. Later rules with
    // the same offset reuse it, which makes neighbouring rules with equal offsets cheaper.
    float lastOffset = -1e12f;
    std::unique_ptr<RoadChain> chain;
    auto line = std::make_unique<OffsetLine>();
    std::vector<Sample> samples(kMaxSamples);
    for (int32_t i = 0; i < rules.Count(MeshRuleSet::kRoadList); ++i) {
        const MeshRule& rule = rules.Rule(MeshRuleSet::kRoadList, i);
        // A distance above 1000 switches the rule off for this side or for the middle.
        const float d = side == 0 ? rule.middleDist : rule.sideDist;
        if (d > 1000.0f || !MeshShownOnRoad(rule, object.size) || !AdmitsType(rule, type))
            continue;
        const float offset = side != 0 ? static_cast<float>(side) * (OuterHalfWidth(type) + rule.sideDist) : rule.middleDist;
        if (offset != lastOffset) {
            lastOffset = offset;
            // Built on first need, so a road that no rule accepts costs no chain.
            if (!chain) {
                chain = std::make_unique<RoadChain>(context.Road(), roads);
                BuildRoadCentreLine(*chain, road, kPathExtent);
            }
            // The offset line's left normal is (-dz, dx): a positive side is on the right.
            OffsetChainLine(*line, *chain, -offset);
        }
        const float f = rule.frequency;
        // The number of samples that reach about 100 units each way: a spacing of 30 gives 4.
        const int32_t w = static_cast<int32_t>(std::floor(100.0f / f + 0.999999f));
        const float length = line->lastArc - line->firstArc;
        const int32_t most = std::min<int32_t>(kMaxSamples, static_cast<int32_t>(std::floor(length / f + 0.999999f)) + 1);
        const int32_t k = WalkSamples(*line, f, rule.phase, most, samples.data());
        const float start = rule.crossingDist + e0;
        // The last sample lies (k - 1) * f along: with k = 11, f = 10, a crossing distance of 5
        // and a shoulder of 3, end is 92.
        const float end = static_cast<float>(k) * f - f - (rule.crossingDist + e1);
        // The first and last samples are left out because the curve test needs a neighbour on each
        // side and the line mode reads j + 1. Fewer than three samples place nothing.
        for (int32_t j = 1; j + 1 < k; ++j) {
            const Sample& s = samples[static_cast<size_t>(j)];
            if (s.x < box[0] || s.x >= box[2] || s.z < box[1] || s.z >= box[3])
                continue;
            float rho = 1e15f, c = 0.0f;
            // Takes the tightest curve over all window widths and keeps its turn in c, positive
            // for a bend to the left. Windows are cut off at the ends of the line.
            for (int32_t h = w; h >= 1; --h) {
                const Sample& a = samples[static_cast<size_t>(std::max(j - h, 0))];
                const Sample& b = samples[static_cast<size_t>(std::min(j + h, k - 1))];
                const float ux = s.x - a.x, uz = s.z - a.z, ex = b.x - s.x, ez = b.z - s.z;
                const float radius = CurveRadius(ux, uz, ex, ez);
                if (radius < rho) {
                    rho = radius;
                    c = ux * ez - uz * ex;
                }
            }
            // The right side of a left bend is outside. In the middle the product is 0, so the
            // interior limits apply.
            const bool outside = static_cast<float>(side) * c > 0.0f;
            const float low = outside ? rule.exteriorCurveMin : rule.interiorCurveMin;
            const float high = outside ? rule.exteriorCurveMax : rule.interiorCurveMax;
            // A negative low turns the rule off for this side of the curve. A high of 0 lifts both
            // limits, while a positive one also shuts out straight stretches, whose radius comes
            // out as 1e11.
            if (low < 0.0f || (high > 0.0f && !(low <= rho && rho <= high)))
                continue;
            const float running = rule.phase + static_cast<float>(j) * f;
            if (running < start || running > end)
                continue;
            // The draw depends on the position alone, so rules that share a sample share its
            // number: where a probability of 0.3 passes, 0.6 does too.
            if (RoadRnd01(context, s.x * 12.317513f + s.z * 10.193578f) > rule.probability)
                continue;
            const Sample& next = samples[static_cast<size_t>(j + 1)];
            const Vec3f here(s.x, 0.0f, s.z);
            if (rule.Has(kLinePosition)) {
                const Vec3f there(next.x, 0.0f, next.z);
                // The ends are swapped for the left side and the middle, which turns the mesh to
                // face the other way.
                PlaceRoadMesh(context, object, rule, side > 0 ? here : there, side > 0 ? there : here, true);
                continue;
            }
            const float sign = side < 0 ? -rule.radius : rule.radius;
            PlaceRoadMesh(context, object, rule, here, here + Vec3f(s.dx * sign, 0.0f, s.dz * sign), false);
        }
    }
}

} // namespace

// Heron's formula: p is sixteen times the squared area. Legs of 3 and 4 at a right angle give p =
// 576 and 60 / 24 = 2.5. Points in a line or on top of each other bring p to about zero, and
// rounding can take it below, so that is caught before the root.
float CurveRadius(float ux, float uz, float ex, float ez)
{
    const float a = std::sqrt(ux * ux + uz * uz);
    const float b = std::sqrt(ex * ex + ez * ez);
    const float c = std::sqrt((ux + ex) * (ux + ex) + (uz + ez) * (uz + ez));
    const float p = (a + b + c) * (-a + b + c) * (a - b + c) * (a + b - c);
    if (p <= 0.0f || std::sqrt(p) < 1e-6f)
        return 1e11f;
    return a * b * c / std::sqrt(p);
}

// A null segment or a type without parameters counts as having no width.
float MeshRoadHalfWidth(const cA_RoadSegment* segment)
{
    const RoadTypeParams* params = segment != nullptr ? GetRoadType(segment->type) : nullptr;
    return params != nullptr ? params->coreHalfWidth : 0.0f;
}

float MeshRoadOuterHalfWidth(const cA_RoadSegment* segment)
{
    return segment != nullptr ? OuterHalfWidth(segment->type) : 0.0f;
}

void MeshRoadPass(GenWorldContext& context, const MeshRuleSet& rules, cA_BaseDecorObject& object)
{
    const StockRoads* roads = context.Road().roads;
    if (roads == nullptr || rules.Count(MeshRuleSet::kRoadList) == 0 || MeshCellsOf(context) == nullptr)
        return;
    const float half = object.size * 0.5f;
    RoadPass pass{context, rules, object, *roads,
                  {object.position[0] - half, object.position[2] - half, object.position[0] + half,
                   object.position[2] + half}};
    int32_t found[kMaxRoads];
    const int32_t n = roads->RoadsTouchingBox(Vec2f(pass.box[0] - kQueryMargin, pass.box[1] - kQueryMargin),
                                              Vec2f(pass.box[2] + kQueryMargin, pass.box[3] + kQueryMargin), 0, found,
                                              kMaxRoads);
    std::vector<int32_t> listed;
    // Repeats the types and order of kAdmitted, so a type added to that table must be added here
    // too or its roads are not visited.
    for (uint8_t type : {4, 5, 6, 8, 9, 11, 10, 12, 18, 19})
        for (int32_t i = 0; i < n; ++i)
            if (roads->Road(found[i]).Type() == type)
                listed.push_back(found[i]);
    for (int side : {1, -1, 0})
        for (int32_t road : listed)
            pass.PlaceAlong(road, side);
}
