#pragma once

#include <cstdint>

/// Stand-in for the C library's rand/srand: the classic 15-bit linear congruential generator, so
/// that content generated from it is the same on every machine. Not thread-safe. Code that shared
/// the C library's one generator shares SharedCRandom(); tests build their own.
class CRandom {
public:
    static constexpr int32_t kMax = 0x7FFF;

    /// As srand: restarts the sequence from seed (1 is the sequence of a fresh generator).
    void Seed(uint32_t seed) { state = seed; }

    /// As rand: the next value in [0, kMax].
    int32_t Next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & kMax);
    }

private:
    uint32_t state = 1;
};

/// The process-wide stand-in for the C library's generator.
CRandom& SharedCRandom();
