/*
 * Steps a 16-word generator and turns its words into floats by placing 23 random bits under a
 * fixed exponent. RandomUnit and its neighbours draw from one shared generator, so each call moves
 * the sequence on for the others.
 */
#include "engine/maths/WellRandom.h"

#include <bit>

namespace {

constexpr uint32_t kLow23Bits = 0x007FFFFFu;
constexpr uint32_t kWellExponentOfOne = 0x3F800000u;
constexpr uint32_t kExponentOfTwo = 0x40000000u;

float UnderExponent(uint32_t word, uint32_t exponentBits)
{
    return std::bit_cast<float>((word & kLow23Bits) | exponentBits);
}

} // namespace

uint32_t WellRandom::Next()
{
    uint32_t a = state[index];
    uint32_t c = state[(index + 13) & 15];
    const uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = state[(index + 9) & 15];
    c ^= c >> 11;
    a = state[index] = b ^ c;
    const uint32_t d = a ^ ((a << 5) & 0xDA442D24u);
    // Adding 15 modulo 16 steps the index back by one: from 0 the new word goes into state[15].
    index = (index + 15) & 15;
    a = state[index];
    state[index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return state[index];
}

float WellRandom::Unit()
{
    return UnderExponent(Next(), kWellExponentOfOne) - 1.0f;
}

float WellRandom::Signed()
{
    // The float lies in [2, 4) before the subtraction: fraction bits 0x400000 make 3.0 and so
    // return 0.
    return UnderExponent(Next(), kExponentOfTwo) - 3.0f;
}

WellRandom& SharedWellRandom()
{
    static WellRandom generator;
    return generator;
}

int32_t NextWellRandom()
{
    return static_cast<int32_t>(SharedWellRandom().Next());
}

float RandomUnit()
{
    return SharedWellRandom().Unit();
}

float RandomSigned()
{
    return SharedWellRandom().Signed();
}

float RandomBetween(float a, float b)
{
    return a + (b - a) * RandomUnit();
}
