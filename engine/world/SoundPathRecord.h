#pragma once

#include <cstdint>

/// The fields of the sound manager's per-sound record that a sound path query through an occluder
/// zone reads or writes. Distances in world units.
struct SoundPathRecord {
    /// Written by the caller before the query.
    float straightDistance = 0.0f;
    /// Written only when a query fails.
    int32_t firstIndex = -1;
    int32_t goalPolygon = -1;
    int32_t startPolygon = -1;
    /// Length of the way through the portals over the straight distance; at least 1.
    float distanceFactor = 1.0f;
};
