/*
 * Files a copy of a point list by index in a bucket grid and answers which points lie near a
 * place. Rebuild replaces cells and positions under one hold of the lock, and every question takes
 * the same lock, so an index read from a cell always belongs to the positions kept beside it.
 * DecorDiscoveryPoints passes its questions on to whichever grid was published last.
 */
#include "game/gps/DiscoveryPointGrid.h"

void DiscoveryPointGrid::Rebuild(const std::vector<Position>& points)
{
    const std::lock_guard<std::mutex> hold(lock);
    grid.Release();
    grid.Init(-kExtent, -kExtent, kExtent, kExtent, kCellSize);
    positions = points;
    for (size_t i = 0; i < positions.size(); ++i)
        grid.Insert(static_cast<int32_t>(i), positions[i].x, positions[i].z);
}

int32_t DiscoveryPointGrid::QueryPoints(float x, float z, int32_t (&out)[kMaxQuery]) const
{
    const std::lock_guard<std::mutex> hold(lock);
    int32_t count = 0;
    // The query's cursor lives in the grid itself, so BeginQuery and its run of Next calls must
    // stay under one hold of the lock, even though this method is const.
    grid.BeginQuery(x, z, kCellSize);
    int32_t index = 0;
    while (grid.Next(index)) {
        if (count < kMaxQuery)
            out[count++] = index;
        else
            out[kMaxQuery - 1] = index;
    }
    return count;
}

std::vector<int32_t> DiscoveryPointGrid::Query(float x, float z, float radius) const
{
    const std::lock_guard<std::mutex> hold(lock);
    std::vector<int32_t> found;
    grid.BeginQuery(x, z, radius);
    int32_t index = 0;
    while (grid.Next(index))
        found.push_back(index);
    return found;
}

bool DiscoveryPointGrid::IsClearOfPoints(float x, float, float z, float r) const
{
    const std::lock_guard<std::mutex> hold(lock);
    // With r 5 the reach is 900: a point 29 away (841) refuses the place, one exactly 30 away does
    // not.
    const float reach = (r + kClearance) * (r + kClearance);
    grid.BeginQuery(x, z, r);
    int32_t index = 0;
    while (grid.Next(index)) {
        if (index < 0 || static_cast<size_t>(index) >= positions.size())
            continue;
        const float dx = positions[index].x - x;
        const float dz = positions[index].z - z;
        if (dx * dx + dz * dz < reach)
            return false;
    }
    return true;
}

int32_t DiscoveryPointGrid::Count() const
{
    const std::lock_guard<std::mutex> hold(lock);
    return static_cast<int32_t>(positions.size());
}

void DecorDiscoveryPoints::Publish(std::shared_ptr<const DiscoveryPointGrid> grid)
{
    const std::lock_guard<std::mutex> hold(lock);
    published = std::move(grid);
}

bool DecorDiscoveryPoints::IsClear(float x, float y, float z, float radius) const
{
    std::shared_ptr<const DiscoveryPointGrid> grid;
    {
        // Held just long enough to copy the reference; the question itself runs under the grid's
        // own lock.
        const std::lock_guard<std::mutex> hold(lock);
        grid = published;
    }
    return grid == nullptr || grid->IsClearOfPoints(x, y, z, radius);
}
