#pragma once

#include "engine/kernel/Time40_Z.h"
#include "worldgen/roads/RoadLoop.h"

#include <cstdint>

class RoadGraph;

/// The road circuit of a box with the clock that drives the traffic vehicles along it: they keep
/// 17 units per second and their places follow from the circuit clock, which follows the game
/// clock while in step, waits while one of its vehicles is held off the road and catches up
/// afterwards. Owned by its cell slot or hub item; main thread; units and seconds.
struct TrafficCircuit {
    enum CatchUp : int32_t { kInStep = 0, kHeld = 1, kCatchingUp = 2, kCatchingUpUnseen = 3 };
    static constexpr float kSpeed = 17.0f;
    /// The fastest catching-up rate: 27 units per second.
    static constexpr float kMaxRate = 27.0f / 17.0f;
    static constexpr float kUnseenRate = 3.0f;

    RoadLoop loop;
    float speed = kSpeed;
    float inverseSpeed = 1.0f / kSpeed;
    /// Seconds per lap.
    float period = 0.0f;
    int32_t catchUp = kInStep;
    float rate = 1.0f;
    Time40_Z clock;

    /// Asks the road graph for the circuit of the box and starts it in step; false (the circuit
    /// unusable) when the box holds none.
    bool Build(RoadGraph& graph, float x0, float z0, float x1, float z1);
    float Length() const { return loop.length; }
    /// One frame of dt seconds against the game clock.
    void Advance(const Time40_Z& gameClock, float dt);
    /// The distance along the loop reached at the circuit clock, shifted by phase x period:
    /// ((clock + phase x period) modulo the period) x 17, less the length when beyond it.
    float DistanceAt(float phase) const;
};
