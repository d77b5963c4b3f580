#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec2f.h"
#include "worldgen/roads/RouteCursor.h"

#include <cstdint>

class IAPathBlock;

/// A gate of a course on the ground plane (x = world x, y = world z): its position, its heading
/// as stored (unit for an upright gate), its width, and the points behind it (back distance along
/// the unit heading) and one unit ahead of it.
struct PathGate {
    Vec2f position;
    Vec2f heading;
    float width = 0.0f;
    Vec2f back;
    Vec2f front;

    /// A gate at position with heading and width; back lies backDistance behind it.
    static PathGate Make(const Vec2f& position, const Vec2f& heading, float width, float backDistance);
};

/// The options that decide which chain a cursor stands on: gaps without a road link straight (1)
/// or across country (0), the two grid weights of the cross-country search, and the GPS cost
/// profile (row 0 to 6, column 0 or 1) of the road links. Equal options share a chain (floats
/// compared exactly).
struct PathChainOptions {
    uint8_t straightGaps = 0;
    float gridWeightA = 0.5f;
    float gridWeightB = 1.0f;
    int32_t profileRow = 6;
    int32_t profileColumn = 0;

    bool operator==(const PathChainOptions& o) const
    {
        return straightGaps == o.straightGaps && gridWeightA == o.gridWeightA && gridWeightB == o.gridWeightB
               && profileRow == o.profileRow && profileColumn == o.profileColumn;
    }
};

/// A place on one lane of a spline course: whether the lane runs its segment first-to-last in the
/// race's direction (1) or last-to-first (0), the segment (-1: none), the sub-span (0 to 7) and
/// the ground-plane point.
struct SplineLanePlace {
    uint8_t direction = 1;
    int32_t segment = -1;
    int32_t span = 0;
    Vec2f point;
};

/// Where a cursor stands on its chain: the block, the point on the course, the racer point last
/// given, the usable widths to each side, its places on a spline block's lanes 32, 16 and 8 (unset
/// while the first has no segment) and its place on a road block's route (route null when unset).
/// Copied whole by the queries, which work on copies.
struct PathBlockPosition {
    IAPathBlock* block = nullptr;
    Vec2f position;
    Vec2f query;
    float widths[2] = {};
    SplineLanePlace lanes[3];
    RouteCursor road;

    void Reset() { *this = PathBlockPosition(); }
    /// Onto block: at its start going forward, at its end going back; the road place unset.
    void StepOnto(IAPathBlock* next, bool forward);
};

/// A racer's place on the chain of its race: the chain options, the course's gates, the gate and
/// finish rules, and the block position. Owned by the racer; the chain only points to it.
struct PathCursor {
    PathCursor() = default;
    PathCursor(const PathCursor&) = delete;
    PathCursor& operator=(const PathCursor&) = delete;

    PathChainOptions options;
    DynArray_Z<PathGate, 8> gates;
    /// 1: the gates stay where they are, with run-up and finish blocks; 0: the checkpoint blocks
    /// move onto the ends of the road routes, without either.
    uint8_t fixedGates = 1;
    /// Set when the cursor moves past a checkpoint block of another index; the racer clears it.
    uint8_t gatePassed = 0;
    /// With holdAtPoint set the cursor does not pass the checkpoint whose gate lies within 10 of
    /// holdPoint.
    uint8_t holdAtPoint = 0;
    int32_t lastCheckpoint = -1;
    Vec2f holdPoint;
    /// -1 aims at the finish line's centre, an even lane 6 off it on the side of the heading turned
    /// by +90 degrees ((x, y) to (-y, x)), an odd lane 6 off on the other side.
    int32_t finishLane = 1;
    float finishRunOut = 50.0f;
    uint8_t finishReached = 0;
    /// The race's spline network (the spline object under the race's world object), or none.
    Handle_Z splineNetwork;
    PathBlockPosition position;

    /// Whether the hold applies to a gate point (within 10 of the hold point).
    bool HoldsAt(const Vec2f& gate) const { return holdAtPoint != 0 && (gate - holdPoint).LengthSq() < 100.0f; }
    /// Gate passed 0, last checkpoint -1, no gates.
    void ResetGates();
};
