#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// How a noise image is stored: its size, sample format (1 to 6), row factor and height divisor.
struct NoiseImageLayout {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t format = 6;
    float rowFactor = 0.0f;       ///< 0: the least that holds a row of the format
    float heightDivisor = 1.0f;
};

/// Writes noise images (header and samples, see NoiseImage) from one value per sample, row by row.
/// Integer formats store floor(value + 0.5); format 5 stores the float as it is; format 6 packs
/// 4 x 4 blocks (NoiseBlockPacker). A value the format cannot hold is an error, not clamped.
class NoiseImageWriter {
public:
    /// Appends the image to out; false with a message in error (out then unchanged).
    static bool Write(const NoiseImageLayout& layout, const std::vector<float>& values, std::vector<uint8_t>& out,
                      std::string& error);

    /// The largest sample of a format (format 5: none, infinity).
    static double MaxSample(uint8_t format);

    /// The row factor that the writer stores for a layout.
    static float RowFactorOf(const NoiseImageLayout& layout);
};
