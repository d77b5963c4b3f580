/*
 * Keeps a bounded list of discs and tests points against it. The mutex is not recursive, so no
 * method may call another while holding it.
 */
#include "worldgen/terrain/ClearedSpotList.h"

void ClearedSpotList::Add(const Spot& spot)
{
    const std::lock_guard<std::mutex> held(lock);
    spots.push_back(spot);
    // One erase for each added spot is enough to hold the limit.
    if (static_cast<int32_t>(spots.size()) > kMaxSpots)
        spots.erase(spots.begin());
}

bool ClearedSpotList::Covers(float x, float z) const
{
    const std::lock_guard<std::mutex> held(lock);
    for (const Spot& s : spots) {
        const float dx = x - s.x;
        const float dz = z - s.z;
        // Strict, so a spot of radius 0 covers nothing, not even its own centre.
        if (dx * dx + dz * dz < s.radius * s.radius)
            return true;
    }
    return false;
}

int32_t ClearedSpotList::Count() const
{
    const std::lock_guard<std::mutex> held(lock);
    return static_cast<int32_t>(spots.size());
}

std::vector<ClearedSpotList::Spot> ClearedSpotList::Copy() const
{
    const std::lock_guard<std::mutex> held(lock);
    return spots;
}

void ClearedSpotList::Clear()
{
    const std::lock_guard<std::mutex> held(lock);
    spots.clear();
}
