#pragma once

#include "engine/collision/RayHit.h"

#include <cstdint>

class Node_Z;
class Object_Z;

/// The movers' hit record: the nearest contact of a ray or sweep through the spatial grid with
/// what the answering object says about its surface. Objects that answer a grid test overwrite
/// it only with a contact no farther than the stored one (ray.distance), so after the last
/// candidate it holds the nearest. Main thread.
struct MoveHit {
    RayHit ray;
    uint32_t surfaceLow = 0;    ///< low surface flags (bit 1 steady ground, 3 and 4 curved surface)
    uint32_t surfaceHigh = 0;   ///< high surface flags (bit 11 counts as a wall)
    int32_t faceIndex = -1;     ///< face of a curved surface, -1 elsewhere
    uint32_t extraWord = 0;
    Node_Z* node = nullptr;     ///< the node that answered
    Object_Z* object = nullptr; ///< its object
    uint8_t valid = 0;

    /// Empty, accepting contacts up to distance.
    void Reset(float distance = 1e10f)
    {
        *this = MoveHit();
        ray.distance = distance;
    }
};

/// The one process-wide hit record that the movers' steps fill, read and clear. Probes that
/// must not disturb it use a record of their own.
extern MoveHit SharedRayHit;
