#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "game/ai/RacerProgress.h"

#include <cstdint>

struct MissionInfo;
struct RaceContext;

/// One helicopter racer of a scenario-11 race: it flies from checkpoint to checkpoint a fixed
/// height above the ground, at a speed planned to reach the course's end in its target time, with
/// a slow sway, banking into turns; its racer record (kind 2, "helico") is ranked with the others.
/// One of the AI manager's 32 simple records; main thread; metres, seconds.
struct SimpleAIDriver {
    /// Flight height above the ground and the target's height above the finish's ground.
    static constexpr float kFlightHeight = 28.0f;
    static constexpr float kStartLift = 3.0f;
    /// Without explicit grid places the helicopters start this far along the start's z axis.
    static constexpr float kStartAhead = 100.0f;
    /// A target nearer than this is left for the next checkpoint.
    static constexpr float kTargetReach = 40.0f;

    SimpleAIDriver() = default;
    SimpleAIDriver(const SimpleAIDriver&) = delete;
    SimpleAIDriver& operator=(const SimpleAIDriver&) = delete;

    /// At the creation of a scenario-11 race: placed by the course, its record set up and put on
    /// the race's chain, where it measures the distance to the end.
    void Setup(const MissionInfo& course, const RaceContext& context);
    /// The time to fly the course in: the time left, and the speeds the chain distance over it.
    void SetTargetTime(float seconds);
    /// Its racer record's Reset.
    void Reset() { progress.Reset(); }

    Vec3f target;
    Vec3f directionToTarget;
    float setupSpeed = 0.0f;
    float previousSpeed = 0.0f;
    float plannedSpeed = 0.0f;
    float timeLeft = 0.0f;
    Vec3f velocity;
    float targetHeight = 0.0f;
    float spare[2] = {};
    float damping = 0.5f;
    float swayPhase = 0.0f;
    /// The flight path's point before the sway.
    Vec3f base;
    const MissionInfo* course = nullptr;
    /// base plus the sway.
    Vec3f position;
    Quat orientation;
    /// Bank and pitch, damped.
    float bank[2] = {};
    /// The chain distance from its start to the end, measured at the set-up.
    float chainDistance = 0.0f;
    RacerProgress progress;
};
