/*
 * Draws pseudo-random numbers by stepping a state, returning the table entry that the previous
 * output picks, and refilling that entry with the new state. A non-positive state marks a pending
 * seed, which the next draw expands into the table. The free functions share one generator, so
 * each call shifts the sequence for the others.
 */
#include "engine/maths/ShuffleRandom.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kMultiplier = 16807;
constexpr int64_t kModulus = 2147483647;
constexpr int64_t kQuotient = 127773;   // kModulus div kMultiplier
constexpr int64_t kRemainder = 2836;    // kModulus mod kMultiplier
constexpr int32_t kTableStride = 67108864;   // 2^31 / 32: the top 5 of 31 bits pick a table entry
constexpr int kWarmUpSteps = 8;

/// state * 16807 mod (2^31 - 1) without a 64-bit product, as the generator is defined.
int64_t Step(int64_t state)
{
    const int64_t k = state / kQuotient;
    // Both terms stay below 2^31, so one added modulus brings a negative result back into range.
    int64_t next = kMultiplier * (state - k * kQuotient) - kRemainder * k;
    if (next < 0)
        next += kModulus;
    return next;
}

} // namespace

void ShuffleRandom::Rebuild()
{
    // Negated in 64 bits: the state may be the most negative 32-bit value.
    int64_t s = -static_cast<int64_t>(state);
    // Zero would stay zero through every step.
    if (s < 1)
        s = 1;
    // The first 8 steps, j = 39 to 32, are discarded.
    for (int j = kTableSize + kWarmUpSteps - 1; j >= 0; --j) {
        s = Step(s);
        if (j < kTableSize)
            table[j] = static_cast<int32_t>(s);
    }
    state = static_cast<int32_t>(s);
    lastOutput = table[0];
}

float ShuffleRandom::Next()
{
    if (state <= 0 || lastOutput == 0)
        Rebuild();
    state = static_cast<int32_t>(Step(state));
    const int32_t j = lastOutput / kTableStride;
    lastOutput = table[j];
    table[j] = state;
    constexpr float kScale = 1.0f / 2147483648.0f;
    // Outputs near 2^31 round up to 1.0 as floats.
    return std::min(static_cast<float>(lastOutput) * kScale, kLargest);
}

int32_t ShuffleRandom::Range(int32_t low, int32_t high)
{
    // For Range(1, 6) the span is 5.9999: a draw of 0.9 gives 5.39991, hence 6.
    const float span = static_cast<float>(static_cast<int64_t>(high) - low) + 0.9999f;
    float product = Next() * span;
    if (product < 0.0f)
        product -= kLargest;
    return static_cast<int32_t>(low + static_cast<int64_t>(std::trunc(product)));
}

float ShuffleRandom::FloatRange(float a, float b)
{
    return a + Next() * (b - a);
}

void ShuffleRandom::Seed(int32_t n)
{
    // Kept negative because negating INT32_MIN would overflow.
    state = n < 0 ? n : -n;
    Next();
}

ShuffleRandom& SharedRandom()
{
    static ShuffleRandom generator;
    return generator;
}

float RandomF()
{
    return SharedRandom().Next();
}

int32_t RandomRange(int32_t low, int32_t high)
{
    return SharedRandom().Range(low, high);
}

float RandomFloatRange(float a, float b)
{
    return SharedRandom().FloatRange(a, b);
}

void InitRandomSeed(int32_t n)
{
    SharedRandom().Seed(n);
}
