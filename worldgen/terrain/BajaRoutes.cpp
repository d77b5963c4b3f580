/*
 * Picks places for baja races from a jittered grid of large areas and turns the best of them into
 * race descriptions. GenerateBajaRaces has ScoreBajaCandidates fill a list, orders it with
 * SortBajaCandidates, then walks it from the highest score down and builds a zig-zag route in each
 * area with BuildBajaRoute. The scores come from measures of height, vegetation and sand, summed
 * over an area and its quarters. One CRandom serves first the grid and then the routes, so adding,
 * dropping or reordering a draw shifts the draws that follow.
 */
#include "worldgen/terrain/BajaRoutes.h"

#include "engine/maths/CRandom.h"
#include "engine/maths/Quat.h"
#include "worldgen/roads/FormatGenerationMessage.h"
#include "worldgen/terrain/BaseGroundNormal.h"
#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/GroundQuery.h"

#include <cmath>

namespace {

constexpr int32_t kBajaMaxRaces = 50;
constexpr float kBajaAreaSize = 10000.0f;
constexpr float kBajaGridFirst = -65000.0f;
// The first row starts one column earlier than the others: its 13 columns and 12 in each of the 12
// later rows make 13 + 12 * 12 = 157 areas.
constexpr float kBajaGridLaterRowsX = -55000.0f;
constexpr float kBajaGridLast = 55000.0f;
// Areas smaller than this on either side are not measured.
constexpr float kBajaLeastSize = 1000.0f;
constexpr float kBajaRunLength = 1000.0f;
constexpr uint32_t kBajaRaceType = 7;
constexpr uint32_t kBajaRaceKind = 27;
constexpr float kBajaDuneWeight = 10.0f;

/// An area of the ground plane.
struct BajaBox {
    float x0;
    float z0;
    float x1;
    float z1;

    Vec3f Centre() const { return {(x0 + x1) * 0.5f, 0.0f, (z0 + z1) * 0.5f}; }
    Vec3f Corner(int i) const
    {
        // (x0, z0), (x1, z0), (x1, z1), (x0, z1)
        return {i == 1 || i == 2 ? x1 : x0, 0.0f, i >= 2 ? z1 : z0};
    }
};

using BajaMeasure = float (*)(BajaTerrain&, const BajaBox&);

float BajaDropMeasure(BajaTerrain& terrain, const BajaBox& box)
{
    const float centre = terrain.BaseHeight(box.Centre());
    float largest = 0.0f;
    for (int i = 0; i < 4; ++i)
        largest = std::max(largest, std::fabs(centre - terrain.BaseHeight(box.Corner(i))));
    return largest;
}

// Squares the sum of the four centre-to-corner differences, where the drop measure keeps only the
// largest: differences of 1, 2, 3 and 4 give 10 * 10 = 100 here and 4 there.
float BajaRoughnessMeasure(BajaTerrain& terrain, const BajaBox& box)
{
    const float centre = terrain.BaseHeight(box.Centre());
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i)
        sum += std::fabs(centre - terrain.BaseHeight(box.Corner(i)));
    return sum * sum;
}

float BajaVegetationMeasure(BajaTerrain& terrain, const BajaBox& box)
{
    float density = 0.0f;
    for (int i = 0; i < 4; ++i)
        density += EvalGroundFieldWithDensity(terrain.context, box.Corner(i));
    density *= 0.25f;
    // Sparse ground is rated by its mean corner density alone; denser ground is rated by the mean
    // cell noise field instead.
    if (density <= 0.2f)
        return density;
    float field = 0.0f;
    for (int i = 0; i < 4; ++i) {
        GroundQuery record;
        const Vec3f p = box.Corner(i);
        field += GenCell::EvalNoiseField(record, p.x, p.z, terrain.context.Parameters());
    }
    field *= 0.25f;
    // A small mean becomes a large penalty: 0.05 gives 20, while 0.5 is returned as it is.
    return field < 0.1f ? 1.0f / field : field;
}

float BajaDuneMeasure(BajaTerrain& terrain, const BajaBox& box)
{
    float depth = 0.0f;
    for (int i = 0; i < 4; ++i)
        depth += terrain.context.Dunes().SandDepth(box.Corner(i));
    return depth * 0.25f;
}

/// The measure of the box plus that of its quarters, down to the least size.
float BajaSumOverQuarters(BajaTerrain& terrain, const BajaBox& box, BajaMeasure measure)
{
    // A 10000-unit area is measured at sides of 10000, 5000, 2500 and 1250, and the 625-unit
    // quarters end the recursion. That makes 1 + 4 + 16 + 64 = 85 boxes for each measure.
    if (box.x1 - box.x0 <= kBajaLeastSize || box.z1 - box.z0 <= kBajaLeastSize)
        return 0.0f;
    const float mx = (box.x0 + box.x1) * 0.5f;
    const float mz = (box.z0 + box.z1) * 0.5f;
    return measure(terrain, box) + BajaSumOverQuarters(terrain, {box.x0, box.z0, mx, mz}, measure)
           + BajaSumOverQuarters(terrain, {mx, box.z0, box.x1, mz}, measure)
           + BajaSumOverQuarters(terrain, {box.x0, mz, mx, box.z1}, measure)
           + BajaSumOverQuarters(terrain, {mx, mz, box.x1, box.z1}, measure);
}

// Sand depth and large drops raise the score, vegetation and roughness lower it. The terms are
// sums, not averages, so the least size also affects their magnitude.
float ScoreBajaArea(BajaTerrain& terrain, const BajaBox& area)
{
    return kBajaDuneWeight * BajaSumOverQuarters(terrain, area, &BajaDuneMeasure)
           - (BajaSumOverQuarters(terrain, area, &BajaVegetationMeasure)
              + BajaSumOverQuarters(terrain, area, &BajaRoughnessMeasure))
           + BajaSumOverQuarters(terrain, area, &BajaDropMeasure);
}

/// The sort key of a candidate: its score plus the distance from its centre to the nearest centre
/// of the candidate list. The list holds the candidate itself, so that distance is always 0 and
/// the key is the score; no spacing between chosen areas is enforced here.
float BajaSortKey(const BajaCandidate& candidate, const DynArray_Z<BajaCandidate, 8>& candidates)
{
    float nearest = 1000000.0f;
    const float cx = (candidate.x0 + candidate.x1) * 0.5f;
    const float cz = (candidate.z0 + candidate.z1) * 0.5f;
    for (const BajaCandidate& other : candidates) {
        const float dx = (other.x0 + other.x1) * 0.5f - cx;
        const float dz = (other.z0 + other.z1) * 0.5f - cz;
        nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
    }
    return candidate.score + nearest;
}

/// The candidates in descending order of their sort keys; equal keys keep their order.
void SortBajaCandidates(const DynArray_Z<BajaCandidate, 8>& candidates, DynArray_Z<BajaCandidate, 8>& sorted)
{
    // The keys run parallel to sorted, so sorted has to be empty on entry for a place in one list
    // to match the other.
    DynArray_Z<float, 8> keys;
    for (const BajaCandidate& candidate : candidates) {
        const float key = BajaSortKey(candidate, candidates);
        uint32_t place = 0;
        // Passing over equal keys keeps ties in grid order: with keys 7 and 5 held, another 5 goes
        // to place 2, behind the first.
        while (place < keys.GetCount() && !(keys[place] < key))
            ++place;
        keys.Insert(key, place);
        sorted.Insert(candidate, place);
    }
}

} // namespace

float BajaTerrain::BaseHeight(const Vec3f& p) const
{
    return world != nullptr ? world->GetBaseFractal(p) : 0.0f;
}

Vec3f BajaDirections::Take()
{
    static constexpr Vec3f kDirections[4] = {{0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f},
                                             {1.0f, 0.0f, 0.0f}};
    const Vec3f direction = kDirections[next & 3];
    next = (next + 1) & 3;
    return direction;
}

BajaDirections& SharedBajaDirections()
{
    static BajaDirections directions;
    return directions;
}

void ScoreBajaCandidates(BajaTerrain& terrain, CRandom& random, DynArray_Z<BajaCandidate, 8>& candidates)
{
    bool firstRow = true;
    for (float z = kBajaGridFirst; z <= kBajaGridLast; z += kBajaAreaSize) {
        for (float x = firstRow ? kBajaGridFirst : kBajaGridLaterRowsX; x <= kBajaGridLast; x += kBajaAreaSize) {
            const float ax = x + static_cast<float>(random.Next() % 1000) - 500.0f;
            const float az = z + static_cast<float>(random.Next() % 1000) - 500.0f;
            const BajaBox area{ax, az, ax + kBajaAreaSize, az + kBajaAreaSize};
            candidates.Add({area.x0, area.z0, area.x1, area.z1, ScoreBajaArea(terrain, area)});
        }
        firstRow = false;
    }
}

void BuildBajaRoute(const Vec3f& start, const Vec3f& end, CRandom& random, DynArray_Z<Vec3f, 32>& points,
                    DynArray_Z<RaceOrientation, 32>& orientations)
{
    points.Clear();
    orientations.Clear();
    Vec3f d = end - start;
    const float length = d.Length();
    if (length > 0.0f)
        d /= length;
    const Vec3f side(-d.z, 0.0f, d.x);
    // One to nine legs give zero to eight checkpoints, as only the joints between legs get one;
    // start and end are not stored.
    const int32_t legs = random.Next() % 9 + 1;
    const float step = (end - start).LengthXZ() / static_cast<float>(legs);
    Vec3f p = start;
    for (int32_t k = 0; k + 1 < legs; ++k) {
        // Checkpoints lie 200, 300 or 400 units off the line on alternating sides. On level
        // ground, a 1000-unit run along +z in 4 legs has steps of 250; offsets drawn as 200, 300
        // and 200 give (x, z) positions of (-200, 250), (300, 500) and (-200, 750) from the start.
        float offset = static_cast<float>((random.Next() % 3 + 2) * 100);
        if (k % 2 == 1)
            offset = -offset;
        const Vec3f q = p;
        // p itself stays on the straight line; the offset goes only into the stored point, so it
        // does not add up from leg to leg.
        p += d * step;
        points.Add(p + side * offset);
        // The orientation takes the previous position as a direction from the world's origin, not
        // the direction of travel; the race that reads it decides what it means.
        const Quat turn = Quat::FromTwoVectors({0.0f, 0.0f, -1.0f}, q);
        orientations.Add({Quat::ToRotationVector(turn), 1.0f});
    }
}

bool GenerateBajaRaces(RaceDescArray& races, BajaTerrain& terrain, CRandom& random, BajaDirections& directions)
{
    DynArray_Z<BajaCandidate, 8> candidates;
    ScoreBajaCandidates(terrain, random, candidates);
    DynArray_Z<BajaCandidate, 8> sorted;
    SortBajaCandidates(candidates, sorted);
    const int32_t available = static_cast<int32_t>(sorted.GetCount());
    // This counts areas to visit, not races: with 157 candidates, two areas without checkpoints
    // raise it from 50 to 52, and 50 races still result.
    int32_t n = std::min(available, kBajaMaxRaces);
    DynArray_Z<Vec3f, 32> points;
    DynArray_Z<RaceOrientation, 32> orientations;
    for (int32_t i = 0; i < n; ++i) {
        FormatGenerationMessage("Generate baja %d/%d", i, n);
        const BajaCandidate& area = sorted[static_cast<uint32_t>(i)];
        Vec3f start((area.x0 + area.x1) * 0.5f, 0.0f, area.z0);
        // A direction is used up even when the area then gets no checkpoint, so the cycle follows
        // the areas tried, not the races made.
        Vec3f end = start + directions.Take() * kBajaRunLength;
        start.y = terrain.BaseHeight(start);
        end.y = terrain.BaseHeight(end);
        BuildBajaRoute(start, end, random, points, orientations);
        if (points.GetCount() == 0) {
            // This area's run has no checkpoint: the next area of the list takes its turn.
            n = std::min(n + 1, available);
            continue;
        }
        RaceDesc& race = races[AppendNewRaceDesc(races)];
        race.type = kBajaRaceType;
        // The low byte takes the baja kind while bits 8 to 15 keep their value: 0x1203 would
        // become 0x121B.
        race.kind = (race.kind & 0xFF00u) | kBajaRaceKind;
        race.startPosition = start;
        race.endPosition = end;
        CopyVec3DynArray(race.checkpoints, points);
        CopyVec4DynArray(race.orientations, orientations);
        race.needsCheckpoints = 0;
        race.orientationFlag = 0;
    }
    return true;
}
