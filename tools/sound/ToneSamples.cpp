/*
 * Computes a sine tone sample by sample, starting at phase 0, and stores each value low byte
 * first.
 */
#include "tools/sound/ToneSamples.h"

#include <cmath>
#include <numbers>

std::vector<uint8_t> MakeToneSamples(uint32_t sampleRate, float frequency, float seconds, float amplitude)
{
    const auto frames = static_cast<uint32_t>(std::lround(static_cast<double>(seconds) * sampleRate));
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(frames) * 2);
    const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
    for (uint32_t i = 0; i < frames; ++i) {
        // The rounded value must fit 16 bits, so the amplitude has to stay within 32767.
        const auto value = static_cast<int16_t>(std::lround(amplitude * std::sin(step * i)));
        const auto bits = static_cast<uint16_t>(value);
        bytes.push_back(static_cast<uint8_t>(bits));
        bytes.push_back(static_cast<uint8_t>(bits >> 8));
    }
    return bytes;
}
