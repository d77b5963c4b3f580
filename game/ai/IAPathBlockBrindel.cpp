/*
 * Lays out cross-country stretches over a terrain grid search, and pairs such a stretch with a
 * road block that hands over to it when the road is too roundabout. BuildPath takes a search slot
 * and gives it weights, start and goal; Advance reads grid points from that search, or walks the
 * straight block when it yields none; ReleasePath gives the slot back. The hybrid copies its
 * geometry into two member blocks, picks one through mode while building, and forwards cursor
 * calls to the picked one.
 */
#include "game/ai/IAPathBlock.h"

#include "game/ai/IAPathBlockManager.h"
#include "game/ai/PATH_ATV_MANAGER.h"

#include <algorithm>
#include <cmath>

namespace {

// Most grid points one Advance reads.
constexpr int32_t kMostGridPoints = 128;
// A road route counts as a detour when both its ends lie farther than this from the road.
constexpr float kDetourReach = 20.0f;
// Part of the route length that is added to the two approach distances in the hybrid's detour
// test.
constexpr float kDetourShare = 0.2f;

Vec3f Ground(const Vec2f& p)
{
    return {p.x, 0.0f, p.y};
}

} // namespace

PATH_ATV_FINDER* IAPathBlockBrindel::Finder() const
{
    // The search is looked up by id at each use, so no finder pointer outlives the grid manager.
    PATH_ATV_MANAGER* grid = services.Grid();
    return grid != nullptr ? grid->Search(finderId) : nullptr;
}

void IAPathBlockBrindel::ReleasePath()
{
    if (PATH_ATV_MANAGER* grid = services.Grid(); grid != nullptr && finderId >= 0)
        grid->ReleaseSearch(finderId);
    // Cleared even when the manager is gone, so a second release, as from the destructor, does
    // nothing.
    finderId = -1;
}

bool IAPathBlockBrindel::BuildPath(PathChain& chain)
{
    // A long stretch leaves before a search slot is taken; without a finder, Advance then walks
    // the straight line.
    if (Length() >= kLongest)
        return true;
    services = chain.services;
    PATH_ATV_MANAGER* grid = services.Grid();
    if (grid == nullptr)
        return true;
    // Building again reuses the slot already held instead of taking a second one.
    if (finderId < 0)
        finderId = grid->NewSearch();
    PATH_ATV_FINDER* finder = grid->Search(finderId);
    if (finder == nullptr)
        return true;
    finder->SetWeights(chain.options.gridWeightA, chain.options.gridWeightB);
    finder->SetStart(Ground(start));
    finder->SetGoal(Ground(end));
    return true;
}

int32_t IAPathBlockBrindel::Advance(PathCursor& cursor, PathBlockPosition& at, float& budget, float spacing,
                                    Vec2f* points, float (*widths)[2], int32_t room)
{
    PATH_ATV_FINDER* finder = Finder();
    // Counts points 10 apart, rounding nearly up: a budget of 95 gives 10, 94 gives 9. Below 24.5
    // fewer than 3 remain and the straight walk is used.
    const int32_t n = std::min(static_cast<int32_t>(std::trunc((budget + 5.5f) * 0.1f)), std::min(room, kMostGridPoints));
    if (finder != nullptr && n >= 3) {
        Vec3f path[kMostGridPoints];
        // The finder is shared by the chain's cursors, so its start moves to this cursor only for
        // the query and is then put back to the block's start.
        finder->SetStart(Ground(at.position));
        const int32_t m = finder->GetPath(path, n);
        finder->SetStart(Ground(start));
        if (m >= 1) {
            for (int32_t i = 0; i < m; ++i) {
                points[i] = {path[i].x, path[i].z};
                widths[i][0] = widths[i][1] = width;
            }
            // Charges 10 per point plus the straight rest to the block's end: 5 points, the last
            // 30 short of the end, cost 80.
            budget -= 10.0f * static_cast<float>(m);
            budget -= (end - points[m - 1]).Length();
            return m;
        }
    }
    return IAPathBlock::Advance(cursor, at, budget, spacing, points, widths, room);
}

void IAPathBlockHybrid::ReleasePath()
{
    road.ReleasePath();
    crossCountry.ReleasePath();
}

bool IAPathBlockHybrid::BuildPath(PathChain& chain)
{
    for (IAPathBlock* part : {static_cast<IAPathBlock*>(&road), static_cast<IAPathBlock*>(&crossCountry)}) {
        part->start = start;
        part->end = end;
        part->width = width;
    }
    mode = 1;
    if (!road.BuildPath(chain)) {
        mode = 2;
        return crossCountry.BuildPath(chain);
    }
    const RoadRoute& route = *road.Route();
    const float u = (route.startPoint - start).Length();
    const float v = (end - route.destinationPoint).Length();
    // With approaches of 30 and 40 and a route of 200, the road side is 30 + 40 + 40 = 110, so a
    // block 100 long goes cross-country; a route of 100 gives 90 and keeps the road.
    if (u > kDetourReach && v > kDetourReach && Length() < u + v + kDetourShare * road.routeLength) {
        mode = 2;
        return crossCountry.BuildPath(chain);
    }
    return true;
}

// Null while mode is 0, before BuildPath; Track, Advance and DistanceToEnd then answer 0.
IAPathBlock* IAPathBlockHybrid::Active()
{
    return mode == 1 ? static_cast<IAPathBlock*>(&road) : mode == 2 ? &crossCountry : nullptr;
}

const IAPathBlock* IAPathBlockHybrid::Active() const
{
    return const_cast<IAPathBlockHybrid*>(this)->Active();
}

int32_t IAPathBlockHybrid::Track(PathCursor& cursor, PathBlockPosition& at, const Vec2f& point, float& travel)
{
    IAPathBlock* active = Active();
    return active != nullptr ? active->Track(cursor, at, point, travel) : 0;
}

int32_t IAPathBlockHybrid::Advance(PathCursor& cursor, PathBlockPosition& at, float& budget, float spacing,
                                   Vec2f* points, float (*widths)[2], int32_t room)
{
    IAPathBlock* active = Active();
    return active != nullptr ? active->Advance(cursor, at, budget, spacing, points, widths, room) : 0;
}

float IAPathBlockHybrid::DistanceToEnd(const PathBlockPosition& at) const
{
    const IAPathBlock* active = Active();
    return active != nullptr ? active->DistanceToEnd(at) : 0.0f;
}
