#pragma once

#include "engine/kernel/Time40_Z.h"
#include "worldgen/roads/RoadLoop.h"

#include <cstdint>

/// A road circuit that traffic drives and the clock that places its vehicles: the loop of roads
/// (a cell's or a hub item's), the driving speed and the period of one lap, and the circuit's own
/// time stamp with its catch-up state. The circuit's vehicles stand where its clock puts them, so
/// holding the clock holds every vehicle of the circuit. Owned by the traffic manager; main
/// thread. Units per second, seconds.
struct TrafficCircuit {
    static constexpr float kSpeed = 17.0f;
    /// The fastest catch-up rate: 27 units per second over the driving speed.
    static constexpr float kMostCatchUpRate = 27.0f / 17.0f;
    /// Out of sight a circuit catches up at three times its speed.
    static constexpr float kUnseenRate = 3.0f;

    enum class CatchUp : int32_t { InStep = 0, Held = 1, CatchingUp = 2, CatchingUpUnseen = 3 };

    RoadLoop loop;
    float speed = kSpeed;
    float inverseSpeed = 1.0f / kSpeed;
    /// Seconds per lap: the loop's length / speed.
    float period = 0.0f;
    CatchUp catchUp = CatchUp::InStep;
    /// The clock's rate while catching up.
    float rate = 1.0f;
    Time40_Z clock;

    /// Takes the loop as this circuit, in step with its speed.
    void Start(const RoadLoop& found);
    /// One frame of dt seconds against the game clock: in step the circuit takes the game clock;
    /// held it keeps its time; catching up it runs faster (up to 27/17, or three times out of
    /// sight) until it lags less than 0.1 units, then is in step again.
    void AdvanceClock(const Time40_Z& game, float dt);
    /// How far the circuit lags the game clock, in units along it (negative when ahead).
    float Lag(const Time40_Z& game) const { return clock.DiffSeconds(game) * speed; }
};
