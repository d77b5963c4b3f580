#include "game/gps/DecorRaceGates.h"

#include "game/gps/RaceGateGrid.h"

#include <utility>

void DecorRaceGates::Publish(std::shared_ptr<const RaceGateGrid> grid)
{
    std::shared_ptr<const RaceGateGrid> dropped;
    const std::lock_guard<std::mutex> guard(lock);
    // The grid let go is destroyed after the lock, should this be its last reference.
    dropped = std::exchange(published, std::move(grid));
}

bool DecorRaceGates::IsClear(float x, float z, float radius) const
{
    std::shared_ptr<const RaceGateGrid> grid;
    {
        const std::lock_guard<std::mutex> guard(lock);
        grid = published;
    }
    return grid == nullptr || grid->IsClear(x, z, radius);
}
