/*
 * Fills an object's square with rule-chosen meshes. Update runs a pass for each list that the
 * object's size allows. MeshGridPass looks up each cell in the context's wrapping store, has
 * ScatterMeshCell choose a rule and a spot when the slot holds another cell, and passes the stored
 * choice on to PlaceMesh, which registers a shared primitive. The choice draws its numbers from
 * the position and the context's permutation table, so a cell that was overwritten and is
 * scattered again over the same ground gives the same mesh. ReleaseInstances gives the users back.
 */
#include "engine/kernel/Log_Z.h"
#include "engine/render/WorldLayer.h"
#include "engine/render/WorldPrimitive.h"
#include "worldgen/decor/DecorKinds.h"
#include "worldgen/decor/MeshInstances.h"
#include "worldgen/decor/MeshPlacement.h"
#include "worldgen/decor/MeshRules.h"
#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/cA_FlatSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The decor settings of the mesh kind (the same in both presets).
constexpr float kSmallMeshRange = 100.0f;
constexpr float kMediumMeshRange = 400.0f;
// Update returns above this size before it runs a pass, so this must stay the largest of the
// ranges.
constexpr float kMiddleMeshRange = 400.0f;
constexpr float kMeshDetailSize = 30.0f;
constexpr float kSmallMeshFactor = 0.033f;
constexpr float kLargeMeshFactor = 0.033f;
constexpr float kSplitFactor = 2.0625f;
constexpr float kHubX = -50900.0f;
constexpr float kHubZ = -31400.0f;
constexpr float kHubReach = 500.0f;
constexpr uint16_t kMeshFormat = 23;
constexpr uint32_t kMeshPrimitiveKind = 42;
constexpr float kRoadSearch = 1000.0f;
constexpr size_t kCandidateCapacity = 128;

struct Candidate {
    int32_t rule;
    Quat rotation;
    float position[4];
    bool moved;
};

// Floor and mask take v to one of 256 table entries, negative values included: -0.5 floors to -1,
// and -1 & 255 is 255. Inputs with the same floor draw the same number, and an entry of 255 gives
// exactly 1.0, which users of the result as an index must allow for.
float Rnd01(const GenWorldContext& context, float v)
{
    const float f = std::floor(static_cast<float>(v));
    return static_cast<float>(context.Permutation()[static_cast<size_t>(static_cast<int64_t>(f) & 255)]) / 255.0f;
}

float PlainHash(float x, float z)
{
    return x * 12.317513f + z * 10.193578f;
}

bool IsNearHub(float x, float z)
{
    const float dx = x - kHubX;
    const float dz = z - kHubZ;
    return dx * dx + dz * dz < kHubReach * kHubReach;
}

// The flat kind at a point: the nearest covering flat's (0 without one).
cA_FlatSurface* FlatAt(GenWorldContext& context, const Vec3f& p)
{
    cA_FlatSurface* flats[256];
    const int32_t n = context.Flats().GatherAt(p, AGW_TerraFlat::FlatFilter::kAny, flats);
    cA_FlatSurface* best = nullptr;
    float bestDistance = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        const float dx = flats[i]->centre.x - p.x;
        const float dz = flats[i]->centre.z - p.z;
        const float d = dx * dx + dz * dz;
        // The strict comparison keeps the first gathered flat when two centres are equally near.
        if (best == nullptr || d < bestDistance) {
            best = flats[i];
            bestDistance = d;
        }
    }
    return best;
}

// The ground values that the rules' environment tests read, filled once a cell.
struct FieldSample {
    bool filled = false;
    float altitude = 0.0f;
    float population = 0.0f, stormed = 0.0f, incinerated = 0.0f, snow = 0.0f, flooded = 0.0f, sanded = 0.0f;
    float forest = 0.0f, humidity = 0.5f, roughness = 0.0f;
    Float4 stoneColour{1.0f, 1.0f, 1.0f, 1.0f};
};

// Runs once a cell, for the first rule that gets as far as its environment test. Later rules reuse
// the values, which belong to the cell's jittered point even when a rule has moved its mesh
// elsewhere.
void FillSample(GenWorldContext& context, FieldSample& sample, const Vec3f& p)
{
    if (sample.filled)
        return;
    // Set before the early return below, so without query terms the defaults stand for the whole
    // cell. The default humidity of 0.5, for one, fails kOnDesert and passes kNoDesert.
    sample.filled = true;
    sample.altitude = p.y;
    if (InstalledQueryTerms() == nullptr)
        return;
    GenCell cell;
    cell.position = {p.x, p.y, p.z, 1.0f};
    EvalContextQuery(context, cell, GenCell::kHumidity | GenCell::kSnow | GenCell::kForest);
    sample.humidity = cell.surfaceHumidity;
    sample.snow = cell.snow;
    sample.forest = cell.forestDensity;
    sample.incinerated = cell.incinerated;
    sample.roughness = cell.roughGround;
}

bool InRange(float v, float low, float high)
{
    return v >= low && v <= high;
}

bool CheckMeshEnvironment(const MeshRule& r, const FieldSample& s)
{
    const auto on = [&](MeshRuleFlag f) { return r.Has(f); };
    if ((on(kOnForest) && s.forest < 0.5f) || (on(kNoForest) && s.forest > 0.5f))
        return false;
    if ((on(kCountryPopulation) && !InRange(s.population, 0.1f, 0.5f)) ||
        (on(kTownPopulation) && !InRange(s.population, 0.5f, 0.75f)) || (on(kCityPopulation) && s.population < 0.75f))
        return false;
    const struct { MeshRuleFlag onFlag, noFlag; float value; } pairs[] = {
        {kOnStormed, kNoStormed, s.stormed}, {kOnIncinerated, kNoIncinerated, s.incinerated},
        {kOnSnowed, kNoSnowed, s.snow},       {kOnFlooded, kNoFlooded, s.flooded},
        {kOnSanded, kNoSanded, s.sanded}};
    for (const auto& pair : pairs)
        if ((on(pair.onFlag) && pair.value < 0.5f) || (on(pair.noFlag) && pair.value > 0.5f))
            return false;
    if ((on(kOnMountain) && s.altitude < 1000.0f) || (on(kNoMountain) && s.altitude > 1000.0f))
        return false;
    if ((on(kOnDesert) && s.humidity > 0.33f) || (on(kNoDesert) && s.humidity < 0.33f))
        return false;
    if (!InRange(s.humidity, r.humidityMin, r.humidityMax) || !InRange(s.roughness, r.roughnessMin, r.roughnessMax))
        return false;
    return !((on(kOnFrozen) && s.altitude < 2000.0f) || (on(kNoFrozen) && s.altitude > 2000.0f));
}

// Height range and plane deviation of four samples at ± extent around p.
bool GroundFits(GenWorldContext& context, const Vec3f& p, float range, float deviation, float extent)
{
    AltitudeCache& heights = context.Altitude();
    const float h[4] = {heights.HeightAt(p.x - extent, p.z - extent), heights.HeightAt(p.x + extent, p.z - extent),
                        heights.HeightAt(p.x - extent, p.z + extent), heights.HeightAt(p.x + extent, p.z + extent)};
    const float low = std::min({h[0], h[1], h[2], h[3]});
    const float high = std::max({h[0], h[1], h[2], h[3]});
    // The four corners lie on one plane when the two diagonals' mean heights agree.
    const float twist = std::fabs((h[0] + h[3]) - (h[1] + h[2])) * 0.5f;
    return high - low <= range && twist <= deviation;
}

struct RoadInfo {
    // Separate from found, so that a search without a result is not repeated for each rule.
    bool computed = false;
    bool found = false;
    float distance = -1000.0f;
    Vec3f nearest;
    Vec3f direction;
    float outerHalfWidth = 0.0f;
    float halfWidth = 0.0f;
};

// Once computed, the record ignores q. One RoadInfo therefore serves one point only, and a test at
// another point needs a fresh one. When nothing is found, distance keeps its default, so callers
// look at found first.
void FindRoad(GenWorldContext& context, const Vec3f& q, RoadInfo& road)
{
    if (road.computed)
        return;
    road.computed = true;
    const cA_RoadSegment* segment = nullptr;
    Vec3f closest;
    Vec3f direction;
    const float d = context.Road().FindNearestSegment(kRoadSearch, q, &direction, &closest, &segment);
    if (segment == nullptr)
        return;
    road.found = true;
    road.distance = d;
    road.nearest = closest;
    road.direction = direction;
    road.halfWidth = d >= 0.0f ? MeshRoadHalfWidth(segment) : 0.0f;
    road.outerHalfWidth = MeshRoadOuterHalfWidth(segment);
}

// Unit vector from q toward the road, across it; false when it cannot be normalised.
bool TowardRoad(const RoadInfo& road, const Vec3f& q, Vec3f& p)
{
    const float vx = q.x - road.nearest.x;
    const float vz = q.z - road.nearest.z;
    const float tx = road.direction.x, tz = road.direction.z;
    // (v × T) × T in the horizontal plane is -(v minus its part along T).
    const float along = vx * tx + vz * tz;
    float px = -(vx - along * tx);
    float pz = -(vz - along * tz);
    const float length = std::sqrt(px * px + pz * pz);
    // q lies on the road's line here, so there is no side to point to.
    if (length < 1e-6f)
        return false;
    p = {px / length, 0.0f, pz / length};
    return true;
}

Quat YawRotation(float yaw)
{
    return Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, yaw);
}

// Packs w into the top byte, then x, y and z. Values are clamped before rounding so that none
// spills into its neighbour: (1, 0.5, 0, 1) becomes 0xFFFF8000.
uint32_t PackColour(const Float4& c)
{
    const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (byte(c.w) << 24) | (byte(c.x) << 16) | (byte(c.y) << 8) | byte(c.z);
}

} // namespace

void ScatterMeshCell(GenWorldContext& context, const MeshRuleSet& rules, int list, MeshCell& slot, int32_t ix,
                     int32_t iz, float step)
{
    // Cleared first, so that each early return leaves an empty cell. The caller has already stored
    // the keys, so the empty result is remembered too. The other fields may keep old values; they
    // count only with a rule index of 0 or more.
    slot.ruleIndex = -1;
    const Vec3f P(static_cast<float>(ix) * step, 0.0f, static_cast<float>(iz) * step);
    float r = Rnd01(context, PlainHash(P.x, P.z));
    float m = 0.0f;
    int kind = 0;
    cA_FlatSurface* flat = nullptr;
    if (list == MeshRuleSet::kMiddleList) {
        flat = context.Flats().NearestFlatInRect(Vec3f(P.x + step, 0.0f, P.z + step), P);
        if (flat == nullptr)
            return;
    } else {
        flat = FlatAt(context, P);
    }
    if (flat != nullptr) {
        kind = flat->kind;
        // The smaller half extent less the falloff, which the middle rules compare with middleMin
        // and middleMax.
        m = std::min(flat->hU, flat->hV) - flat->FalloffWidth();
    }
    // The middle list takes only flats of kind 1, and the other lists take everything but that
    // kind; 5 and 6 stay empty for all lists.
    if (kind == 5 || kind == 6 || (list == MeshRuleSet::kMiddleList) != (kind == 1))
        return;
    // The low four bits shift x and the high four shift z, each by 0 to 15 units: 0x5A gives x +
    // 10 and z + 5. A step above 15 keeps the point inside its cell.
    const uint8_t b = context.Permutation()[static_cast<size_t>(static_cast<int64_t>(std::floor(PlainHash(P.x, P.z) + 37.8999f)) & 255)];
    Vec3f Q(P.x + static_cast<float>(b & 15), 0.0f, P.z + static_cast<float>(b >> 4));
    Q.y = context.Altitude().HeightAt(Q.x, Q.z);
    const bool hub = IsNearHub(Q.x, Q.z);
    FieldSample sample;
    RoadInfo road;
    std::vector<Candidate> candidates;
    // Long lists never overflow the candidates: a cell keeps its first 128.
    candidates.reserve(kCandidateCapacity);
    const int32_t count = rules.Count(list);
    for (int32_t i = 0; i < count && candidates.size() < kCandidateCapacity; ++i) {
        const MeshRule& R = rules.Rule(list, i);
        // Each draw feeds on the one before, also when the rule is then rejected. Adding, removing
        // or reordering rules therefore changes the draws of the rules after them in the list.
        r = Rnd01(context, (R.seed * 931.9283f + Q.x + r) * 12.317513f + Q.z * 10.193578f);
        if (r > R.probability)
            continue;
        // Only a shortcut: every path that adds a candidate makes the same test later. It must
        // come after the draw, or the chain of draws would depend on it.
        if (sample.filled && !CheckMeshEnvironment(R, sample))
            continue;
        Vec3f M = Q;
        bool moved = false;
        if ((R.Has(kNoHub) && hub) || (R.Has(kOnHub) && !hub))
            continue;
        // The angle comes from a side draw that leaves r alone, so the flag does not disturb later
        // rules.
        const float rr = Rnd01(context, (r * 931.9283f + Q.x) * 12.317513f + Q.z * 10.193578f);
        float yaw = R.Has(kAtTheWind) ? 0.0f : rr * 6.28f;
        const auto environmentPasses = [&] {
            FillSample(context, sample, Q);
            return CheckMeshEnvironment(R, sample);
        };
        bool accept = false;
        if (kind == 1) {
            if (R.Has(kOnATVPark) || !(0.0f < R.middleMax && m <= R.middleMax && m >= R.middleMin))
                continue;
            M = flat->centre;
            // The rectangle search can return a flat centred in another cell. Only the cell that
            // holds the centre goes on, so neighbouring cells do not each place a mesh on it.
            if (static_cast<int32_t>(std::floor(M.x / step)) != ix || static_cast<int32_t>(std::floor(M.z / step)) != iz)
                continue;
            M.y = context.Altitude().HeightAt(M.x, M.z);
            moved = true;
            yaw = std::atan2(flat->axisU.x, flat->axisU.z);
            if (!environmentPasses())
                continue;
            accept = true;
        } else if (kind == 2 || kind == 3) {
            if (R.Has(kOnATVPark) || !R.Has(kOnTerra) || R.middleMax > 0.0f)
                continue;
            FindRoad(context, Q, road);
            Vec3f p;
            if (!road.found || road.distance < 1.0f || !TowardRoad(road, Q, p))
                continue;
            // p points from Q to the road, so the mesh lands on the far side, with its circle
            // touching the outer edge: an outer half width of 6 and a radius of 2 put it 8 units
            // from the nearest point.
            M = road.nearest + p * (road.outerHalfWidth + R.radius);
            M.y = context.Altitude().HeightAt(M.x, M.z);
            moved = true;
            if (!environmentPasses())
                continue;
            accept = true;
        } else if ((kind == 4 && !R.Has(kOnATVPark)) || (kind == 0 && R.Has(kOnTerra))) {
            continue;
        }
        // Meshes put on a flat's centre or beside a road by the branches above skip the road,
        // field, water, gulch and ground tests below.
        if (!accept) {
            if (R.Has(kRoadMiddle)) {
                FindRoad(context, Q, road);
                Vec3f p;
                if (!road.found || road.distance >= 25.0f || !TowardRoad(road, Q, p))
                    continue;
                // A half width of 4 puts the mesh 2 units past the nearest point, on the side away
                // from Q.
                M = road.nearest + p * (road.halfWidth * 0.5f);
                M.y = context.Altitude().HeightAt(M.x, M.z);
                moved = true;
            } else if (R.minDistToRoad > 0.0f || R.maxDistToRoad < 100000000.0f) {
                FindRoad(context, Q, road);
                // Having no road counts as being very far from one: it satisfies a minimum
                // distance and fails a maximum below 100000000.
                const float d = road.found ? road.distance : 100000000.0f;
                if (d < R.minDistToRoad || d > R.maxDistToRoad)
                    continue;
            }
            if (R.Has(kInDeepWater) || R.Has(kInShallowWater) || R.Has(kOnLakeBeach))
                continue;
            if (!environmentPasses())
                continue;
            if ((!R.Has(kRoadMiddle) && !R.Has(kOnTerra)) || R.Has(kCloseToRoad) || R.Has(kFarFromRoad)) {
                // Measured again because M may have moved away from Q, for which road was filled.
                RoadInfo atM;
                FindRoad(context, M, atM);
                // The gap between the road's edge and the mesh's circle: distance 12, half width 4
                // and radius 3 leave 5.
                const float G = (atM.found ? atM.distance - atM.halfWidth : 1000.0f) - R.radius;
                if (!R.Has(kRoadMiddle) && !R.Has(kOnTerra) && G < 1.0f)
                    continue;
                if ((R.Has(kCloseToRoad) && G > 50.0f) || (R.Has(kFarFromRoad) && G < 50.0f))
                    continue;
            }
            if (InstalledQueryTerms() != nullptr) {
                GenCell cell;
                cell.position = {M.x, M.y, M.z, 1.0f};
                EvalContextQuery(context, cell, GenCell::kFields);
                // Works both ways: rules with the flag need a field, and rules without it must
                // stay off fields.
                if (R.Has(kCultivatedField) != (cell.fieldKind != GenCell::kNoField))
                    continue;
            } else if (R.Has(kCultivatedField)) {
                continue;
            }
            if (context.BigLake().IsUnderWater(M))
                continue;
            if (R.Has(kGulchSide) || context.Gulches().IsInGulch(M))
                continue;
            // Both limits grow with the radius, and the four samples span a square of four radii a
            // side around M.
            if (!GroundFits(context, M, R.groundMaxPente * R.radius, R.groundMaxTrou * R.radius, 2.0f * R.radius))
                continue;
        }
        Candidate c{};
        // This index is later used to look the rule up in the same list, so it must equal the
        // rule's position there.
        c.rule = R.index;
        Quat rotation = YawRotation(yaw);
        if (R.Has(kGroundNormal)) {
            Vec3f normal;
            context.Altitude().ComputeCachedTerrainNormal(M, normal, 2.0f);
            rotation = Quat::Mul(Quat::FromTwoVectors({0.0f, 1.0f, 0.0f}, normal), rotation);
        }
        c.rotation = rotation;
        c.position[0] = M.x;
        c.position[1] = M.y;
        c.position[2] = M.z;
        c.position[3] = 1.0f;
        c.moved = moved;
        candidates.push_back(c);
    }
    if (candidates.empty())
        return;
    const Candidate& first = candidates.front();
    // The factor 0.999 keeps a draw of 1.0 inside the list: with 3 candidates, 2.997 floors to 2.
    // The first candidate's position seeds the draw.
    const size_t pick = static_cast<size_t>(
        std::floor(Rnd01(context, PlainHash(first.position[0], first.position[2])) * 0.999f * static_cast<float>(candidates.size())));
    const Candidate& c = candidates[std::min(pick, candidates.size() - 1)];
    const MeshRule& R = rules.Rule(list, c.rule);
    // A moved mesh may have landed on another kind of flat than the one its rule was tested for.
    // The cell then stays empty; no other candidate is tried.
    if (c.moved) {
        cA_FlatSurface* at = FlatAt(context, Vec3f(c.position[0], c.position[1], c.position[2]));
        if ((at != nullptr ? at->kind : 0) != kind)
            return;
    }
    // Without a predicate nothing is placed. The slot is written only after this last test.
    if (context.placementPredicate == nullptr ||
        !context.placementPredicate(c.position[0], c.position[1], c.position[2], R.radius))
        return;
    slot.ruleIndex = static_cast<int16_t>(c.rule);
    std::memcpy(slot.position, c.position, sizeof slot.position);
    slot.rotation = c.rotation;
    slot.colour = 0xFFFFFFFFu;
    if (R.Has(kTakeStoneColor) && InstalledQueryTerms() != nullptr) {
        GenCell cell;
        cell.position = {c.position[0], c.position[1], c.position[2], 1.0f};
        EvalContextQuery(context, cell, GenCell::kRockColours);
        const Float4& s = cell.stonesColour;
        // The doubled channels are clamped while packing, so a stone channel of 0.3 gives 153 and
        // anything from 0.5 up gives 255.
        slot.colour = PackColour({s.x * 2.0f, s.y * 2.0f, s.z * 2.0f, 1.0f});
    }
}

bool MeshShownAtSize(const MeshRule& R, float size)
{
    if (R.Has(kNoOcclusion) || size <= kMeshDetailSize)
        return true;
    // With a view distance of 100, size 50 passes (135.4 / 2.0625 = 65.6) and size 100 does not
    // (170.7 / 2.0625 = 82.8).
    if (R.viewDistance > 0.0f && (R.viewDistance + 0.707106f * size) / kSplitFactor < size)
        return false;
    // Size 100 asks for a radius of at least 3.3. The split at 5 matters only once the two factors
    // differ.
    if (R.radius < 5.0f ? R.radius < size * kSmallMeshFactor : R.radius < size * kLargeMeshFactor)
        return false;
    return true;
}

uint16_t PlaceMesh(GenWorldContext& context, cA_BaseDecorObject& object, uint16_t meshId, const float* position,
                   float radius, const Quat& rotation, uint32_t colour)
{
    MeshCellStore* store = MeshCellsOf(context);
    if (store == nullptr)
        return 0;
    WorldPrimitive primitive;
    // Zeroing has to come before Reset, or it would wipe the values that Reset sets.
    std::memset(static_cast<void*>(&primitive), 0, sizeof primitive);
    primitive.Reset();
    primitive.ownerWords[0] = kMeshPrimitiveKind;
    primitive.ownerWords[1] = colour;
    primitive.sphere[0] = position[0];
    primitive.sphere[1] = position[1];
    primitive.sphere[2] = position[2];
    primitive.sphere[3] = radius;
    primitive.transform = BuildMat4x4FromQuatScaleTrans(rotation, Vec3f(1.0f, 1.0f, 1.0f), Vec3f(position[0], position[1], position[2]));
    primitive.layer = static_cast<uint16_t>(WorldLayer::Meshes);
    primitive.vertexFormat = kMeshFormat;
    primitive.param = meshId;
    // Register matches records by mesh id and sphere centre, so param and sphere must be set by
    // now.
    return store->Register(context, primitive, object);
}

void PlaceCellMesh(GenWorldContext& context, const MeshRuleSet& rules, cA_BaseDecorObject& object, int list,
                   const MeshCell& slot)
{
    if (slot.ruleIndex < 0 || slot.ruleIndex >= rules.Count(list))
        return;
    const MeshRule& R = rules.Rule(list, slot.ruleIndex);
    if (!MeshShownAtSize(R, object.size))
        return;
    // Gives each list 4096 ids: list 2, rule 7 is 8199. The records keep ids as int16_t, so list
    // numbers must stay below 8.
    PlaceMesh(context, object, static_cast<uint16_t>(list * 4096 + slot.ruleIndex), slot.position, R.radius,
              slot.rotation, slot.colour);
}

void MeshGridPass(GenWorldContext& context, const MeshRuleSet& rules, cA_BaseDecorObject& object, int list, float step)
{
    MeshCellStore* store = MeshCellsOf(context);
    if (store == nullptr)
        return;
    // The half unit absorbs corners that fall just short of a cell border: 99.9 with step 20 still
    // gives cell 5. The upper bounds are exclusive, so squares side by side do not both place a
    // border cell, and an object with both corners in one column places nothing.
    const int32_t x0 = static_cast<int32_t>(std::floor((object.cornerC[0] + 0.5f) / step));
    const int32_t x1 = static_cast<int32_t>(std::floor((object.cornerA[0] + 0.5f) / step));
    const int32_t z0 = static_cast<int32_t>(std::floor((object.cornerC[2] + 0.5f) / step));
    const int32_t z1 = static_cast<int32_t>(std::floor((object.cornerA[2] + 0.5f) / step));
    for (int32_t iz = z0; iz < z1; ++iz) {
        for (int32_t ix = x0; ix < x1; ++ix) {
            MeshCell& slot = store->Slot(list, ix, iz);
            // Cells 64 apart share a slot, such as 6 and 70, and the keys tell them apart. They do
            // not record the step, so a list must always be passed with the same one. A match
            // keeps the stored choice even if rules or ground have changed since.
            if (slot.keyX != static_cast<int16_t>(ix) || slot.keyZ != static_cast<int16_t>(iz)) {
                slot.keyX = static_cast<int16_t>(ix);
                slot.keyZ = static_cast<int16_t>(iz);
                ScatterMeshCell(context, rules, list, slot, ix, iz, step);
            }
            PlaceCellMesh(context, rules, object, list, slot);
        }
    }
}

// The passes add up as objects get smaller: size 300 runs the medium and middle lists, 150 adds
// the roads and 50 adds the small list. The comparisons are strict, so exactly 400 places nothing.
void cA_MeshObject::Update(const Vec3f&)
{
    if (context == nullptr || size > kMiddleMeshRange)
        return;
    const MeshRuleSet& rules = GlobalMeshRules();
    if (size < kSmallMeshRange)
        MeshGridPass(*context, rules, *this, MeshRuleSet::kSmallList, 20.0f);
    if (size < kMediumMeshRange)
        MeshGridPass(*context, rules, *this, MeshRuleSet::kMediumList, 50.0f);
    if (size < kMiddleMeshRange)
        MeshGridPass(*context, rules, *this, MeshRuleSet::kMiddleList, 50.0f);
    if (size < kRoadMeshRange)
        MeshRoadPass(*context, rules, *this);
}

void cA_MeshObject::ReleaseInstances()
{
    if (context != nullptr) {
        // Each listed id gives back a user in the store, so this loop has to run before ForgetIds.
        if (MeshCellStore* store = MeshCellsOf(*context))
            for (uint32_t i = 0; i < PrimitiveIdCount(); ++i)
                store->Release(*context, PrimitiveId(i));
    }
    ForgetIds();
    cA_BaseDecorObject::ReleaseInstances();
}
