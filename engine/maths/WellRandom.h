#pragma once

#include <array>
#include <cstdint>

/// The effects' pseudo-random generator: WELL512a, 16 words of state and a 4-bit index. It starts
/// from fixed words and is never reseeded, so every run draws the same sequence. Not thread-safe:
/// main thread only. The process-wide one is SharedWellRandom(); tests build their own.
class WellRandom {
public:
    /// The first 512 fraction bits of pi: fixed, non-zero and free of any pattern.
    static constexpr std::array<uint32_t, 16> kInitialState = {
        0x243F6A88u, 0x85A308D3u, 0x13198A2Eu, 0x03707344u, 0xA4093822u, 0x299F31D0u,
        0x082EFA98u, 0xEC4E6C89u, 0x452821E6u, 0x38D01377u, 0xBE5466CFu, 0x34E90C6Cu,
        0xC0AC29B7u, 0xC97C50DDu, 0x3F84D5B5u, 0xB5470917u,
    };

    /// The next 32-bit word.
    uint32_t Next();

    /// [0, 1): the low 23 bits of the next word under the exponent of 1.0, minus 1.
    float Unit();

    /// [-1, 1): the low 23 bits of the next word under the exponent of 2.0, minus 3.
    float Signed();

private:
    std::array<uint32_t, 16> state = kInitialState;
    uint32_t index = 0;
};

/// The process-wide effects generator.
WellRandom& SharedWellRandom();

/// The next word of the process-wide effects generator, as the signed 32-bit number the effects use.
int32_t NextWellRandom();

/// [0, 1) from the process-wide effects generator.
float RandomUnit();

/// [-1, 1) from the process-wide effects generator.
float RandomSigned();

/// a + (b - a) * RandomUnit().
float RandomBetween(float a, float b);
