#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// An 8-bit grey picture for the world tool's images of fields: levels from the least value
/// (black) to the greatest (white), written as binary PGM or as PNG.
struct GreyPicture {
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<uint8_t> levels;   ///< row by row

    /// Scales values (columns x rows, row by row) from low..high to 0..255.
    static GreyPicture FromValues(const std::vector<float>& values, int32_t columns, int32_t rows, float low,
                                  float high);

    std::vector<uint8_t> Pgm() const;
    /// A grey 8-bit PNG with uncompressed deflate blocks.
    std::vector<uint8_t> Png() const;
    /// Png() when path ends in ".png" (any case), else Pgm().
    std::vector<uint8_t> Encode(const std::string& path) const;
};

/// A PNG of 8-bit samples (channels 1 grey or 3 red, green, blue; columns x rows, row by row)
/// with uncompressed deflate blocks.
std::vector<uint8_t> EncodePng(int32_t columns, int32_t rows, int channels, const std::vector<uint8_t>& samples);
