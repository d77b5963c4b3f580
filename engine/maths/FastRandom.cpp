/*
 * Draws floats by scrambling the previous result, and builds integer and float ranges on that
 * draw. The free functions advance the one shared generator, so each caller shifts the sequence
 * the others see.
 */
#include "engine/maths/FastRandom.h"

#include <bit>
#include <cmath>

namespace {

constexpr uint32_t kMantissaMask = 0x007FFFFFu;
constexpr uint32_t kExponentOfOne = 0x3F800000u;

} // namespace

float FastRandom::Next()
{
    const float mixed = (state * 8.214545f + seed) * 1.4154547f;
    // The mantissa of the mixed value under the exponent of 1.0 is a value in [1, 2).
    const uint32_t bits = (std::bit_cast<uint32_t>(mixed) & kMantissaMask) | kExponentOfOne;
    // The first draw mixes to about 8.6446 = 8 × 1.0806, so it returns about 0.0806.
    state = std::bit_cast<float>(bits) - 1.0f;
    return state;
}

int32_t FastRandom::Range(int32_t low, int32_t high)
{
    // Subtracted in 64 bits because high - low can overflow 32.
    const float span = static_cast<float>(static_cast<int64_t>(high) - low + 1);
    return static_cast<int32_t>(low + static_cast<int64_t>(std::trunc(Next() * span)));
}

float FastRandom::FloatRange(float a, float b)
{
    return a + Next() * (b - a);
}

FastRandom& SharedFastRandom()
{
    static FastRandom generator;
    return generator;
}

float FastRandomF()
{
    return SharedFastRandom().Next();
}

int32_t FastRandomRange(int32_t low, int32_t high)
{
    return SharedFastRandom().Range(low, high);
}

float FastRandomFloatRange(float a, float b)
{
    return SharedFastRandom().FloatRange(a, b);
}
