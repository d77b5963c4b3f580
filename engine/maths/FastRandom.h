#pragma once

#include <cstdint>

/// The engine's cheap pseudo-random generator, all float arithmetic, for in-line use by the HUD,
/// menus, map markers and AI drivers. Never reseeded, so every run draws the same sequence.
/// Not thread-safe: main thread only. The process-wide one is SharedFastRandom(); tests build
/// their own.
class FastRandom {
public:
    static constexpr float kInitialSeed = 2.0f;
    static constexpr float kInitialState = 0.5f;

    /// Next value in [0, 1); it is also the new state.
    float Next();

    /// low + trunc(Next() * (high - low + 1)).
    int32_t Range(int32_t low, int32_t high);

    /// a + Next() * (b - a).
    float FloatRange(float a, float b);

private:
    float seed = kInitialSeed;
    float state = kInitialState;
};

/// The process-wide cheap generator.
FastRandom& SharedFastRandom();

/// Next value of the process-wide cheap generator, in [0, 1).
float FastRandomF();

/// An integer from the process-wide cheap generator (see FastRandom::Range).
int32_t FastRandomRange(int32_t low, int32_t high);

/// A float between a and b from the process-wide cheap generator.
float FastRandomFloatRange(float a, float b);
