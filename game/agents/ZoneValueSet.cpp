/*
 * Clamps each zone as amounts are added, while the total takes the unclamped step: adding 0.5 to a
 * zone at 0.8 leaves the zone at 1.0 and still raises the total by 0.5.
 */
#include "game/agents/ZoneValueSet.h"

#include <algorithm>

float GetMaxDamageValue(const ZoneValueSet& set)
{
    float largest = 0.0f;
    for (float z : set.zones)
        largest = std::max(largest, z);
    return largest;
}

void AddDamageValues(ZoneValueSet& set, float x)
{
    for (float& z : set.zones)
        z = std::clamp(z + x, 0.0f, 1.0f);
    set.total += x;
}

void ReduceDamageValues(ZoneValueSet& set, float step, float floor)
{
    // Without the test, the max would lift a zone at 0.1 up to a floor of 0.3.
    for (float& z : set.zones)
        if (z > floor)
            z = std::max(std::min(z - step, 1.0f), floor);
}

void AddDamageValue(ZoneValueSet* sets, int32_t k, int32_t zone, float x)
{
    if (zone < 0 || zone >= ZoneValueSet::kZoneCount)
        return;
    ZoneValueSet& set = sets[k];
    set.zones[zone] = std::clamp(set.zones[zone] + x, 0.0f, 1.0f);
    set.total += x;
}
