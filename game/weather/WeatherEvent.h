#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec3f.h"
#include "game/items/PathReference.h"

#include <cstdint>

class SpecialEffectsSandTank_G;

/// A local weather phenomenon that a level places with a volume: a storm front or a sand storm
/// living in the volume's first box and, given a path, travelling along it over its duration. An
/// element of the weather manager's event list; the sand tank lends a sand event one storm slot.
/// Main thread; seconds.
struct WeatherEvent {
    static constexpr float kDefaultDuration = 120.0f;

    uint32_t sand = 0;
    int32_t stormSlot = -1;
    uint8_t finished = 0;
    /// Rows 0 to 2: the box axes with the box centre in the fourth column; row 3 is (1, 1, 1, 1).
    float box[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 1, 1, 1}};
    float elapsed = 0.0f;
    float duration = kDefaultDuration;
    Handle_Z volume;
    PathReference path;
    Vec3f position;

    /// Sets the record up for the volume node: the duration from the path's "TIME" (120 without
    /// one; a "TIME" of 0 or less puts the event at its path's end at once), "SAND", the node's
    /// flags, the box of its collision volume and, for a sand event, a storm slot of sand.
    void Setup(const PathReference& pathReference, Handle_Z volumeNode, SpecialEffectsSandTank_G* sandTank);
    /// Ages the event; a hidden volume finishes it; otherwise it moves along its path and a sand
    /// event keeps its storm in the box.
    void Update(float dt, SpecialEffectsSandTank_G* sandTank);
    /// Gives a sand event's storm slot back.
    void Release(SpecialEffectsSandTank_G* sandTank);
    /// The box with its centre at the current position; false for a finished event.
    bool GetMatrix(float (&out)[4][4]) const;
    Vec3f BoxCentre() const { return {box[0][3], box[1][3], box[2][3]}; }
};
