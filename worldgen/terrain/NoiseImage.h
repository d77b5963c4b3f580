#pragma once

#include "worldgen/terrain/FractalMachine.h"

#include <cstddef>
#include <cstdint>

/// A stored noise image: the data block that a world's noise object holds. Five little-endian
/// 32-bit words, width, height, row factor (f32), one unused word, height divisor (f32), then the
/// samples. The sample format is not stored: the world reads every image as format 6.
/// A view: the bytes stay with their owner.
struct NoiseImage {
    static constexpr size_t kHeaderBytes = 20;
    /// The world's rule: a noise image spans 140,000 world units.
    static constexpr float kWorldSpan = 140000.0f;

    int32_t width = 0;
    int32_t height = 0;
    float rowFactor = 0.0f;
    float heightDivisor = 1.0f;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;

    /// Reads the header. False, with one log line naming source, when the bytes are shorter than
    /// it, the sides do not fit in 31 bits, the row factor gives no row pitch, or the divisor is
    /// zero or not finite; out is then unchanged. The samples are checked by the machine's Init.
    static bool Read(const uint8_t* data, size_t size, const char* source, NoiseImage& out);

    /// Bytes per row: width x row factor, truncated.
    int32_t RowPitch() const;
    /// Samples per world unit by the world's rule: width / 140,000.
    float WorldScale() const { return static_cast<float>(width) / kWorldSpan; }

    /// Binds machine to the image as the world does, with heightScale = tableScale / divisor.
    bool Bind(FractalMachine& machine, float scale, float tableScale, uint8_t format) const;
};
