/*
 * Decides whether a plant grows at a lattice point, and which. CandidateTest answers from the
 * placement cache or shifts the point by a hash, applies a density draw for trees, asks
 * SiteAccepts about the ground and then ChooseSpecies for a species that suits it. The draws hash
 * the position through the context's permutation table, so a point draws the same numbers each
 * time. Verdicts are cached, so a change in roads, cleared spots or the predicate shows only after
 * the cached entries are dropped.
 */
#include "worldgen/terrain/cA_VegetationField.h"

#include "engine/kernel/Log_Z.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/terrain/ClearedSpotList.h"
#include "worldgen/terrain/DecorDensity.h"
#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundFields.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/VegetationHashes.h"
#include "worldgen/terrain/cA_RoadSegment.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRoadReach = 10.0f;
constexpr float kNearRoadLeastNormalY = 0.707f;
constexpr float kGraniteLimit = 0.1f;
constexpr size_t kMaxSpeciesKept = 128;
// Two lattice points closer than this (squared, per axis) are the same point.
constexpr float kSamePointSq = 0.1f;

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

int32_t CellIndex(float v)
{
    const float f = std::floor(v * cA_VegetationField::kInverseLattice);
    return f < -2.0e9f ? -2000000000 : f > 2.0e9f ? 2000000000 : static_cast<int32_t>(f);
}

} // namespace

VegetationCandidate cA_VegetationField::Answer(const PlacementResult& result) const
{
    VegetationCandidate c;
    c.accepted = result.accepted;
    c.species = result.species;
    c.position = {result.position[0], result.position[1], result.position[2]};
    // Only x and z are stored; y follows from unit length and is taken as upward: x = 0.6 and z =
    // 0 give 0.8. The max guards the root against squares that round to more than 1.
    const float y2 = 1.0f - result.normalX * result.normalX - result.normalZ * result.normalZ;
    c.normal = {result.normalX, std::sqrt(std::max(0.0f, y2)), result.normalZ};
    c.normalW = 0.0f;
    return c;
}

VegetationCandidate cA_VegetationField::CandidateTest(const Vec3f& p)
{
    if (context == nullptr)
        return {};
    const int32_t ci = CellIndex(p.x);
    const int32_t cj = CellIndex(p.z);
    // The low four bits of each index pick the entry, so cells 1 and 17 share one; the full keys
    // tell them apart, and the newcomer throws the older results out.
    PlacementEntry& entry = placement[static_cast<size_t>((cj & (kPlacementSide - 1)) * kPlacementSide +
                                                          (ci & (kPlacementSide - 1)))];
    if (entry.keyI == ci && entry.keyJ == cj) {
        for (const PlacementResult& r : entry.results) {
            const float dx = r.latticeX - p.x;
            const float dz = r.latticeZ - p.z;
            if (dx * dx <= kSamePointSq && dz * dz <= kSamePointSq)
                return Answer(r);
        }
    } else {
        entry.keyI = ci;
        entry.keyJ = cj;
        entry.results.clear();
    }
    ++candidateTests;
    // Without a species nothing can be chosen (step 6): the ground need not be asked.
    if (Species().empty()) {
        // The rejection is stored too, so species loaded later show at this point only once the
        // entry is dropped.
        PlacementResult none{};
        none.latticeX = p.x;
        none.latticeZ = p.z;
        if (entry.results.size() >= kPlacementResults)
            entry.results.back() = none;
        else
            entry.results.push_back(none);
        return {};
    }
    const Permutation256& table = context->Permutation();
    // The byte's low four bits shift x and its high four z, each by 0 to 18, which keeps the plant
    // inside its 20-unit cell: 0x5A gives 12 and 6.
    const uint8_t b = vegetationhash::Rnd(table, vegetationhash::Jitter(p.x, p.z, kind.jitterOffset));
    Vec3f q(p.x + static_cast<float>(b & 15) * 1.2f, p.y, p.z + static_cast<float>(b >> 4) * 1.2f);

    GroundQuery record;
    Vec3f n;
    context->Altitude().TerrainNormalFine(q, n);
    record.SetNormal(n, 0.0f);
    const float h = context->Altitude().GetHeightWithSample(q, record);
    bool accepted = true;
    float density = 0.0f;
    if (kind.densityTest) {
        density = EvalDecorDensity(context->Parameters(), q, record);
        // Compares a draw fixed by position with the density: 0.25 passes at 0.3 and fails at 0.2.
        accepted = vegetationhash::Rnd01(table, vegetationhash::Plain(q.x, q.z)) < density;
    }
    // SiteAccepts runs only for survivors of the draw and writes the height into q.y, which
    // ChooseSpecies then samples.
    accepted = accepted && SiteAccepts(q, n);
    q.y = accepted ? q.y : h;
    const uint16_t species = accepted ? ChooseSpecies(q) : 0;
    accepted = accepted && species != 0;

    PlacementResult result{};
    result.latticeX = p.x;
    result.latticeZ = p.z;
    result.accepted = accepted;
    if (accepted) {
        result.position[0] = q.x;
        result.position[1] = q.y;
        result.position[2] = q.z;
        result.position[3] = 1.0f;
        result.species = species;
        result.normalX = n.x;
        result.normalZ = n.z;
    }
    if (entry.results.size() >= kPlacementResults)
        entry.results.back() = result;
    else
        entry.results.push_back(result);
    VegetationCandidate c = Answer(result);
    c.normalW = accepted ? 0.0f : 1.0f;
    return c;
}

bool cA_VegetationField::SiteAccepts(Vec3f& q, const Vec3f& n)
{
    GenWorldContext& c = *context;
    bool nearRoad = false;
    Vec3f closest;
    const cA_RoadSegment* road = nullptr;
    c.Road().FindNearestSegment(kRoadReach, q, nullptr, &closest, &road);
    if (road != nullptr) {
        const float dx = closest.x - q.x;
        const float dz = closest.z - q.z;
        const float a = std::sqrt(dx * dx + dz * dz);
        // A road of unknown type is ignored. Otherwise nothing grows closer than treeClearance,
        // and a site closer than vegetationNear must also pass the slope test at the end.
        if (const RoadTypeParams* type = GetRoadType(road->type)) {
            if (a < type->treeClearance)
                return false;
            nearRoad = a < type->vegetationNear;
        }
    }
    q.y = c.Altitude().HeightAt(q.x, q.z);
    if (q.y > kHighestSite)
        return false;
    cA_FlatSurface* flats[256];
    if (c.Gulches().IsInGulch(q) || c.Bumps().IsOnBump(q) || c.BigLake().IsUnderWater(q) ||
        c.Flats().GatherAt(q, AGW_TerraFlat::FlatFilter::kAny, flats) > 0)
        return false;
    // For a unit normal y is the cosine of the slope, so 0.866 rejects ground steeper than about
    // 30 degrees.
    if (n.y < kLeastNormalY)
        return false;
    // Without the decor's query terms there is no ground to read: nothing grows.
    if (InstalledQueryTerms() == nullptr)
        return false;
    GenCell cell;
    cell.position = {q.x, q.y, q.z, 1.0f};
    EvalContextQuery(c, cell, GenCell::kFields);
    if (cell.fieldKind != GenCell::kNoField)
        return false;
    EvalContextQuery(c, cell, GenCell::kGranite);
    if (cell.granite > kGraniteLimit)
        return false;
    if (c.placementPredicate == nullptr) {
        if (!predicateMissingLogged)
            LogF(kLogChannel, 0, ">! decor: no placement predicate in this world: no %s grow",
                 kind.trees ? "trees" : "bushes");
        // The flag outlives Reset, so each field logs this once at most.
        predicateMissingLogged = true;
        return false;
    }
    if (!c.placementPredicate(q.x, q.y, q.z, kPredicateRadius))
        return false;
    if (c.clearedSpots != nullptr && c.clearedSpots->Covers(q.x, q.z))
        return false;
    if (nearRoad) {
        Vec3f projected;
        // This second slope test uses the cached terrain normal and allows about 45 degrees; it
        // runs last, for sites near a road that passed the rest.
        c.Altitude().ComputeCachedTerrainNormal(q, projected, 1.0f);
        if (projected.y < kNearRoadLeastNormalY)
            return false;
    }
    return true;
}

uint16_t cA_VegetationField::ChooseSpecies(const Vec3f& q)
{
    const PreloadArray& table = Species();
    if (table.empty() || speciesCells.empty() || context == nullptr)
        return 0;
    const auto keyX = static_cast<int16_t>(CellIndex(q.x));
    const auto keyZ = static_cast<int16_t>(CellIndex(q.z));
    // Works as a modulo only while speciesSide is a power of two, and holds for negative keys:
    // with side 32, -1 maps to 31.
    const int32_t mask = speciesSide - 1;
    SpeciesCell& memo = speciesCells[static_cast<size_t>((keyZ & mask) * speciesSide + (keyX & mask))];
    // The first point asked in a 20-unit cell settles the species for the whole cell, 0 included,
    // until another cell takes its slot.
    if (memo.keyX == keyX && memo.keyZ == keyZ)
        return memo.species;

    GenWorldContext& c = *context;
    DecorObjectParameters& block = c.Parameters();
    GroundQuery record;
    Vec3f n;
    c.Altitude().TerrainNormalFine(q, n);
    record.SetNormal(n, 0.0f);
    const float h = c.Altitude().GetHeightWithSample(q, record);
    GenCell cell;
    cell.position = {q.x, q.y, q.z, 1.0f};
    EvalContextQuery(c, cell, GenCell::kHumidity);
    const float samples[8] = {
        Clamp01(cell.surfaceHumidity),
        Clamp01(0.01f * Clamp01(40.0f + (2500.0f - h) / 150.0f)),
        Clamp01(EvalDecorDensity(block, q, record)),
        Clamp01(groundfields::Stormed(q, block)),
        Clamp01(groundfields::Incinerated(q, block)),
        Clamp01(groundfields::Sanded(q, block)),
        Clamp01(groundfields::Flooded(q, block)),
        Clamp01(AltitudeSlopeRamp(n, q)),
    };
    // When CandidateTest calls for a tree, this repeats the draw of the density test, so r already
    // lies below the density there.
    float r = vegetationhash::Rnd01(c.Permutation(), vegetationhash::Plain(q.x, q.z));
    uint16_t kept[kMaxSpeciesKept];
    size_t keptCount = 0;
    float total = 0.0f;
    // Once 128 species fit, later ones in the table are not considered.
    for (size_t k = 0; k < table.size() && keptCount < kMaxSpeciesKept; ++k) {
        const cA_DecorPreLoadTree::cA_PropertyData& p = table[k]->properties;
        if (p.humidity.Holds(samples[0]) && p.altitude.Holds(samples[1]) && p.density.Holds(samples[2]) &&
            p.stormed.Holds(samples[3]) && p.incinerated.Holds(samples[4]) && p.sanded.Holds(samples[5]) &&
            p.flooded.Holds(samples[6]) && p.altitudeSlope.Holds(samples[7])) {
            kept[keptCount++] = static_cast<uint16_t>(k + 1);
            total += p.selectionWeight;
        }
    }
    uint16_t chosen = 0;
    if (keptCount != 0) {
        // Weights summing to more than 1 stretch r over their total: 0.5 and 1.5 turn r = 0.6 into
        // 1.2 and pick the second. At 1 or less r stays as drawn, and the remainder means no
        // plant: 0.2 and 0.3 with r = 0.7 pick none.
        if (total > 1.0f)
            r *= total;
        float sum = 0.0f;
        for (size_t k = 0; k < keptCount && chosen == 0; ++k) {
            sum += table[kept[k] - 1u]->properties.selectionWeight;
            if (r <= sum)
                chosen = kept[k];
        }
    }
    memo = {keyX, keyZ, chosen};
    return chosen;
}
