#pragma once

#include <cstdint>

/// The engine's careful pseudo-random generator: the minimal standard multiplicative generator
/// (16807 modulo 2^31 - 1, Schrage's method) behind a 32-entry shuffle table. Deterministic from
/// its seed. Not thread-safe: main thread only. The process-wide one is SharedRandom(); tests
/// build their own.
class ShuffleRandom {
public:
    static constexpr int32_t kInitialState = 1605359547;
    static constexpr float kLargest = 0.99999988f;

    /// A positive initialState behaves as state 1 at the first draw.
    explicit ShuffleRandom(int32_t initialState = kInitialState) : state(initialState) {}

    /// Next value in [0, 0.99999988].
    float Next();

    /// low + trunc(Next() * (high - low + 0.9999)), rounding a negative product down: in
    /// [low, high] whenever low <= high.
    int32_t Range(int32_t low, int32_t high);

    /// a + Next() * (b - a).
    float FloatRange(float a, float b);

    /// Seeds n and -n alike (0 as 1), then draws and drops one value, which rebuilds the table.
    void Seed(int32_t n);

private:
    static constexpr int kTableSize = 32;

    void Rebuild();

    int32_t state;
    int32_t lastOutput = 0;
    int32_t table[kTableSize] = {};
};

/// The process-wide careful generator, reseeded by InitRandomSeed.
ShuffleRandom& SharedRandom();

/// Next value of the process-wide careful generator, in [0, 0.99999988].
float RandomF();

/// An integer in [low, high] from the process-wide careful generator (see ShuffleRandom::Range).
int32_t RandomRange(int32_t low, int32_t high);

/// A float between a and b from the process-wide careful generator.
float RandomFloatRange(float a, float b);

/// Reseeds the process-wide careful generator (see ShuffleRandom::Seed).
void InitRandomSeed(int32_t n);
