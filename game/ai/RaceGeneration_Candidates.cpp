// The candidate places of the race generator: grids of places snapped onto roads, the places
// around home, and their shuffle.

#include "game/ai/RaceGeneration.h"

#include "engine/maths/ShuffleRandom.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kWorldEdge = 65000.0f;
constexpr float kSnapStep = 1000.0f;
// A ground position: x is the world's x and y is its z.
const Vec2f kHome{-50900.0f, -31400.0f};
constexpr uint8_t kGridTypes[] = {12, 11, 9, 8};
constexpr uint8_t kHomeEndTypes[] = {12, 11, 9, 8, 6};

float CandidateDistanceSq(const Vec3f& a, const Vec3f& b)
{
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return dx * dx + dz * dz;
}

// Walks the list by slot number. Slots count from 1, so a next of 0 ends the walk, and an empty
// list gives false.
bool HasCandidateWithin(const RaceCandidateList& list, const Vec3f& p, float distance)
{
    for (int32_t n = list.First(); n != 0; n = list.At(n).next) {
        if (CandidateDistanceSq(list.At(n).position, p) < distance * distance)
            return true;
    }
    return false;
}

/// The places around home: a jittered grid, kept within radius of home, snapped, spaced.
struct HomeGrid {
    float origin;
    float step;
    int32_t jitter;
    float radius;
    const uint8_t* types;
    int32_t typeCount;
    float spacing;
};

void BuildHomeCandidates(RaceGeneratorContext& context, RaceCandidateList& list, const HomeGrid& grid)
{
    list.Clear();
    // The grid mirrors its origin: an origin of -65000 with step 100 ends at 64900.
    const float last = -grid.origin - grid.step;
    bool firstRow = true;
    for (float z = grid.origin; z <= last; z += grid.step) {
        // The first row starts at the origin, every later row one step further in.
        for (float x = firstRow ? grid.origin : grid.origin + grid.step; x <= last; x += grid.step) {
            // The x and z draws stand in separate statements because the order of evaluation
            // inside one initializer or call could swap them. Both come before the radius test, so
            // a rejected place uses up as many draws as a kept one.
            Vec3f p{x + float(context.random.Next() % grid.jitter), 0.0f, 0.0f};
            p.z = z + float(context.random.Next() % grid.jitter);
            const float dx = p.x - kHome.x;
            const float dz = p.z - kHome.y;
            if (dx * dx + dz * dz > grid.radius * grid.radius)
                continue;
            // The snap moves p, so the spacing test must follow it: two grid places far enough
            // apart can land on the same stretch of road.
            if (SnapToNearestRoad(context, grid.typeCount, grid.types, p) && !HasCandidateWithin(list, p, grid.spacing))
                list.Append(p);
        }
        firstRow = false;
    }
}

} // namespace

// Searches in growing circles and moves point to the first road position found, leaving its y
// alone. On false the point is unchanged.
bool SnapToNearestRoad(const RaceGeneratorContext& context, int32_t typeCount, const uint8_t* types, Vec3f& point)
{
    const StockRoads& roads = *context.roads;
    if (roads.GetNbItems() == 0)
        return false;
    // No road lies nearer than the roads' bounds, and past their far corner every road has been
    // searched: the widening starts at the first step that can reach a road and stops there.
    const float outX = std::max({roads.MinX() - point.x, point.x - roads.MaxX(), 0.0f});
    const float outZ = std::max({roads.MinZ() - point.z, point.z - roads.MaxZ(), 0.0f});
    const float near = std::max(outX, outZ);
    const float farX = std::max(std::fabs(point.x - roads.MinX()), std::fabs(point.x - roads.MaxX()));
    const float farZ = std::max(std::fabs(point.z - roads.MinZ()), std::fabs(point.z - roads.MaxZ()));
    // The extra step makes the last circle reach the far corner: with the corner 5300 away the
    // limit is 6300, and the circle of 6000 is still tried.
    const float far = std::sqrt(farX * farX + farZ * farZ) + kSnapStep;
    // Rounded down to a whole step and never below one: 3400 outside the bounds starts at 3000,
    // inside them at 1000.
    float radius = std::max(kSnapStep, std::floor(near / kSnapStep) * kSnapStep);
    for (; radius <= far; radius += kSnapStep) {
        RoadPosition found;
        if (roads.FindNearestRoad({point.x, point.z}, found, radius, typeCount, types) >= 0.0f) {
            point.x = found.point.x;
            point.z = found.point.y;
            return true;
        }
    }
    return false;
}

// Visits the world row by row and keeps each place that finds a road. Unlike the home lists it
// makes no spacing test, so several entries may share a position.
void BuildCandidateGrid(RaceGeneratorContext& context, RaceCandidateList& list, float spacing)
{
    list.Clear();
    float x = -kWorldEdge;
    float z = -kWorldEdge;
    for (;;) {
        // The two values are dropped, but they advance the generator that the whole run shares;
        // without them every later draw would change.
        context.random.Next();
        context.random.Next();
        Vec3f p{x, 0.0f, z};
        if (SnapToNearestRoad(context, int32_t(std::size(kGridTypes)), kGridTypes, p))
            list.Append(p);
        // With spacing 1000 the last x is 64000. The next row then starts at -64000, as only the
        // first row includes the edge itself.
        if (x + spacing > kWorldEdge - spacing) {
            if (z + spacing > kWorldEdge - spacing)
                break;
            x = -kWorldEdge + spacing;
            z += spacing;
        } else {
            x += spacing;
        }
    }
}

void BuildHomeStartCandidates(RaceGeneratorContext& context, RaceCandidateList& list)
{
    BuildHomeCandidates(context, list, {-65000.0f, 100.0f, 50, 750.0f, kGridTypes, int32_t(std::size(kGridTypes)), 75.0f});
}

void BuildHomeEndCandidates(RaceGeneratorContext& context, RaceCandidateList& list)
{
    BuildHomeCandidates(context, list,
                        {-63000.0f, 50.0f, 25, 5000.0f, kHomeEndTypes, int32_t(std::size(kHomeEndTypes)), 50.0f});
}

void ShuffleCandidates(RaceCandidateList& list)
{
    const int32_t count = list.Count();
    // With fewer than two places no other slot can be drawn.
    if (count < 2)
        return;
    // A generator of its own with a fixed seed: lists of equal length are permuted alike, and the
    // run's shared generator does not move.
    ShuffleRandom random;
    random.Seed(-123456);
    for (int32_t j = 0; j < count; ++j) {
        int32_t k = j;
        // The scaled draw can come out as count itself, for example 5 of 5 places, which is no
        // valid slot; it is drawn again, as is j.
        while (k == j || k >= count)
            k = static_cast<int32_t>(std::floor(random.Next() * (float(count) + 0.9999f)));
        // Only the positions change places, so the links between the slots stay intact. The + 1
        // turns the zero-based index into a slot number.
        std::swap(list.At(j + 1).position, list.At(k + 1).position);
    }
}
