/*
 * Serialises a sound sample and synthesises sine tones as 16-bit little-endian mono data. Write
 * emits the 14-byte header in the order in which Sound_Z::ReadKey takes it, then the sample bytes.
 */
#include "platform/resources/SoundRecord.h"

#include "engine/kernel/ByteWriter.h"

#include <cmath>
#include <numbers>

void SoundRecord::Write(ByteWriter& out) const
{
    out.WriteU32(nameKey);
    out.WriteU32(sampleRate);
    out.WriteU32(static_cast<uint32_t>(samples.size()));
    out.WriteU8(formatFlags);
    out.WriteU8(0);
    out.WriteBytes(samples.data(), samples.size());
}

std::vector<uint8_t> MakeToneSamples(uint32_t sampleRate, float frequency, float seconds, float amplitude)
{
    // Rounded to whole frames: 0.5 s at 22050 Hz gives 11025 frames, or 22050 bytes.
    const auto frames = static_cast<uint32_t>(std::lround(static_cast<double>(seconds) * sampleRate));
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(frames) * 2);
    const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
    for (uint32_t i = 0; i < frames; ++i) {
        // The amplitude is in sample units, so it must stay within 32767 to fit the cast.
        const auto value = static_cast<int16_t>(std::lround(amplitude * std::sin(step * i)));
        const auto bits = static_cast<uint16_t>(value);
        bytes.push_back(static_cast<uint8_t>(bits));
        bytes.push_back(static_cast<uint8_t>(bits >> 8));
    }
    return bytes;
}
