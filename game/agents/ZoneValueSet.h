#pragma once

#include <cstdint>

/// One amount per zone of a body (ten zones, each kept in [0, 1] by the operations below) and the
/// running total of every amount added, not clamped. The vehicle agent keeps three side by side
/// for its damage and dirt; an array of sets is a run of these 11-float records. Plain value.
struct ZoneValueSet {
    static constexpr int32_t kZoneCount = 10;
    float zones[kZoneCount] = {};
    float total = 0.0f;
};
static_assert(sizeof(ZoneValueSet) == 11 * sizeof(float), "a set is 11 consecutive floats");

/// The largest amount, 0 when all are below 0.
float GetMaxDamageValue(const ZoneValueSet& set);
/// Every amount += x, each clamped to [0, 1]; the total += x once.
void AddDamageValues(ZoneValueSet& set, float x);
/// Every amount above floor: −= step, capped at 1 and raised to floor when below it; the total
/// is unchanged.
void ReduceDamageValues(ZoneValueSet& set, float step, float floor);
/// On set k of the array: amount i += x, clamped to [0, 1]; the total += x. Nothing for a zone
/// outside 0 to 9.
void AddDamageValue(ZoneValueSet* sets, int32_t k, int32_t zone, float x);
