#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// The samples of a noise image in one of its six sample formats, read by grid position.
/// A view over bytes that stay with their owner. Check() proves that every position inside the
/// grid reads inside the bytes; At() then reads without tests.
///
/// Formats (samples unsigned unless stated): 1 = 8 bits; 2 = 12 bits, two samples in three bytes;
/// 3 = 16 bits; 4 = 32 bits; 5 = 32-bit float; 6 = packed 4 x 4 blocks (NoiseBlocks.h).
/// Formats 1 to 5 start each row at rowPitch x row bytes; format 6 ignores rowPitch.
class NoiseSampleGrid {
public:
    /// Least samples a side: with fewer the lower and upper reflection bounds of a patch cell meet.
    static constexpr int32_t kMinSide = 5;

    NoiseSampleGrid() = default;
    NoiseSampleGrid(const uint8_t* data, size_t size, int32_t rowPitch, int32_t width, int32_t height,
                    uint8_t format);

    /// Null when the bytes hold the whole grid, else what is wrong, for the caller's log line.
    const char* Check() const;

    /// Format 6, on a checked grid: unpacks every sample into a plane of 16-bit values (row by
    /// row, width a row), which Window then reads: four neighbouring samples of four rows rather
    /// than each block's descriptor and then its pattern, scattered over the bytes.
    void Unpack();

    /// The sample at column x, row z (0 <= x < width, 0 <= z < height) of a checked grid.
    float At(int32_t x, int32_t z) const;
    /// The 4 x 4 samples from column x0, row z0 on (out[row][column]), every one inside a checked
    /// grid: At's values, with the packed blocks' descriptors read once a block.
    void Window(int32_t x0, int32_t z0, float (&out)[4][4]) const;
    /// Asks the processor to start loading the bytes that Window(x0, z0) reads (the unpacked plane
    /// or the rows of formats 1 to 5; nothing for packed blocks). Reads and changes nothing.
    void PrefetchWindow(int32_t x0, int32_t z0) const;

    /// Format 6: the descriptor word of the block that holds sample (x, z), and the number of
    /// 4-bit patterns (pattern numbers below it are 4-bit patterns).
    uint32_t BlockDescriptor(int32_t x, int32_t z) const;
    uint32_t NibblePatterns() const;

    /// Samples per row as the format counts them (format 6: 4 x 4 blocks per row).
    int32_t RowSamples() const;

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    uint8_t Format() const { return format; }
    const uint8_t* Data() const { return data; }

private:
    size_t RowBytes() const;
    /// The bytes of a row's first w samples (formats 1 to 5).
    size_t RowBytes(size_t w) const;
    const char* CheckRows() const;
    const char* CheckBlocks() const;
    float BlockSample(int32_t x, int32_t z) const;

    std::vector<uint16_t> unpacked;   ///< empty unless Unpack ran
    const uint8_t* data = nullptr;
    size_t size = 0;
    int32_t rowPitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t format = 0;
};
