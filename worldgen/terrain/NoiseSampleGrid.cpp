/*
 * Decodes noise samples of six storage formats to floats, one at a time or as 4 x 4 windows. Check
 * comes first: the readers test no bounds and rely on what it proved about the pitch, the table
 * and the pattern numbers. For packed blocks, Unpack may then decode the whole grid once into a
 * 16-bit plane; from there on Window and PrefetchWindow use the plane, while At keeps decoding
 * from the bytes. Both routes give the same values.
 */
#include "worldgen/terrain/NoiseSampleGrid.h"

#include "worldgen/terrain/NoiseBlocks.h"

#include <cstring>

namespace {

// Assembled byte by byte, so the result is little-endian on any host and p needs no alignment.
uint32_t LoadU32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

} // namespace

NoiseSampleGrid::NoiseSampleGrid(const uint8_t* data, size_t size, int32_t rowPitch, int32_t width,
                                 int32_t height, uint8_t format)
    : data(data), size(size), rowPitch(rowPitch), width(width), height(height), format(format)
{
}

const char* NoiseSampleGrid::Check() const
{
    if (format < 1 || format > 6)
        return "unknown sample format";
    // Tested before the format's own check, which then can rely on positive sides: CheckRows casts
    // the width to size_t and computes height - 1.
    if (width < kMinSide || height < kMinSide)
        return "grid smaller than 5 x 5 samples";
    if (!data)
        return "no samples";
    return format == 6 ? CheckBlocks() : CheckRows();
}

size_t NoiseSampleGrid::RowBytes() const { return RowBytes(static_cast<size_t>(width)); }

size_t NoiseSampleGrid::RowBytes(size_t w) const
{
    switch (format) {
    case 1: return w;
    // For 5 samples this gives 2 * 3 + 2 = 8 bytes: two full pairs take bytes 0 to 5, and sample 4
    // has its low 8 bits in byte 6 and its high 4 bits in byte 7.
    case 2: return w / 2 * 3 + (w % 2 ? 2 : 0);   // an odd last sample needs two bytes of its pair
    case 3: return w * 2;
    default: return w * 4;
    }
}

const char* NoiseSampleGrid::CheckRows() const
{
    if (rowPitch < 0 || static_cast<size_t>(rowPitch) < RowBytes())
        return "row pitch shorter than a row";
    // The last row needs only its samples, not a full pitch, so trailing padding may be absent.
    // With 5 rows, pitch 16 and rows of 10 bytes, 4 * 16 + 10 = 74 bytes are enough. The 64-bit
    // product cannot overflow for int32 sides and pitches.
    const uint64_t needed = uint64_t(height - 1) * uint64_t(rowPitch) + RowBytes();
    if (needed > size)
        return "samples shorter than the grid";
    return nullptr;
}

const char* NoiseSampleGrid::CheckBlocks() const
{
    using namespace noiseblocks;
    if (width % kBlockSide != 0 || height % kBlockSide != 0)
        return "block grid side not a multiple of 4";
    if (size < kHeaderBytes)
        return "block grid shorter than its header";
    const uint64_t nibblePatterns = LoadU32(data);
    const uint64_t table = TableOffset(LoadU32(data + 4));
    // Computed in 64 bits, since the pattern count is an arbitrary stored word whose product with
    // 8 could wrap in 32. The test below also keeps the later subtraction table -
    // bytePatternsStart from going below zero.
    const uint64_t bytePatternsStart = kHeaderBytes + kNibblePatternBytes * nibblePatterns;
    if (bytePatternsStart > table)
        return "delta patterns overlap the block table";
    const uint64_t blocks = uint64_t(width / kBlockSide) * uint64_t(height / kBlockSide);
    // The order matters: size - table is unsigned and is only evaluated once table <= size is
    // known.
    if (table > size || blocks * 4 > size - table)
        return "block table shorter than the grid";
    // The 8-bit patterns have no stored count; it follows from the gap before the table. With 10
    // nibble patterns they start at byte 88, and a table at byte 124 leaves 36 bytes, so 2 whole
    // patterns and numbers 0 to 11 are valid. A remainder under 16 bytes adds no pattern.
    const uint64_t patterns = nibblePatterns + (table - bytePatternsStart) / kBytePatternBytes;
    // Every descriptor is tested here, once, so that BlockSample and Window can index the patterns
    // straight from the descriptor.
    for (uint64_t b = 0; b < blocks; ++b) {
        if ((LoadU32(data + table + 4 * b) >> kPatternShift) >= patterns)
            return "block pattern number beyond the stored patterns";
    }
    return nullptr;
}

int32_t NoiseSampleGrid::RowSamples() const
{
    switch (format) {
    case 1: return rowPitch;
    // Two samples take three bytes, so a pitch of 6 holds 4 samples. The product is widened
    // because twice a large int32 pitch would overflow.
    case 2: return static_cast<int32_t>(int64_t{rowPitch} * 2 / 3);
    case 3: return rowPitch / 2;
    case 6: return width / noiseblocks::kBlockSide;
    default: return rowPitch / 4;
    }
}

float NoiseSampleGrid::At(int32_t x, int32_t z) const
{
    if (format == 6)
        return BlockSample(x, z);
    const uint8_t* row = data + static_cast<size_t>(z) * static_cast<size_t>(rowPitch);
    const size_t column = static_cast<size_t>(x);
    switch (format) {
    case 1:
        return row[column];
    case 2: {
        // Samples 2n and 2n + 1 share the three bytes at 3n. Bytes 0x34, 0xA2, 0x5B decode to
        // 0x234 = 564 for the even column (low nibble of the middle byte on top) and 0x5BA = 1466
        // for the odd one (high nibble of the middle byte at the bottom).
        const uint8_t* pair = row + column / 2 * 3;
        if (column % 2 == 0)
            return static_cast<float>(pair[0] + 256 * (pair[1] & 15));
        return static_cast<float>((pair[1] >> 4) + 16 * pair[2]);
    }
    case 3:
        return static_cast<float>(row[2 * column] | row[2 * column + 1] << 8);
    case 4:
        // A float holds 24 significant bits, so values above 16,777,216 may be rounded.
        return static_cast<float>(LoadU32(row + 4 * column));
    default: {
        float value;
        // Copied rather than read through a float pointer, because the row may start at any
        // address. The bytes are taken in the host's order.
        std::memcpy(&value, row + 4 * column, sizeof value);
        return value;
    }
    }
}

void NoiseSampleGrid::Unpack()
{
    // Clearing first matters: Window takes a non-empty plane as its source whatever the format, so
    // a stale one would hide the bytes.
    unpacked.clear();
    if (format != 6)
        return;
    // 16 bits are enough: the largest sample is 4095 + 255 = 4350.
    unpacked.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t z = 0; z < height; ++z) {
        for (int32_t x = 0; x < width; ++x)
            unpacked[static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<uint16_t>(BlockSample(x, z));
    }
}

// Three routes give the same values: the unpacked plane, At for formats 1 to 5, and a direct
// decode of packed blocks. The caller keeps x0 within 0 to width - 4 and z0 within 0 to height -
// 4; nothing here tests it.
void NoiseSampleGrid::Window(int32_t x0, int32_t z0, float (&out)[4][4]) const
{
    if (!unpacked.empty()) {
        for (int r = 0; r < 4; ++r) {
            const uint16_t* row = unpacked.data() + static_cast<size_t>(z0 + r) * static_cast<size_t>(width) +
                                  static_cast<size_t>(x0);
            for (int c = 0; c < 4; ++c)
                out[r][c] = static_cast<float>(row[c]);
        }
        return;
    }
    if (format != 6) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c)
                out[r][c] = At(x0 + c, z0 + r);
        }
        return;
    }
    using namespace noiseblocks;
    // A window meets at most two blocks a side. Each window row reads one row of four deltas from
    // each block it meets as one word: two bytes of a 4-bit pattern (delta c at bit 12 - 4 c) or
    // four of an 8-bit one (delta c at bit 8 c).
    const uint32_t nibblePatterns = NibblePatterns();
    const uint8_t* descriptors = data + TableOffset(LoadU32(data + 4));
    const uint8_t* bytePatterns = data + kHeaderBytes + uint64_t{kNibblePatternBytes} * nibblePatterns;
    const uint64_t blocksPerRow = uint64_t(width / kBlockSide);
    const int32_t firstColumn = x0 % kBlockSide;
    // An aligned window lies in one block across. Reading a second descriptor regardless would run
    // past the table for the last block of the grid.
    const int blocks = firstColumn == 0 ? 1 : 2;
    for (int r = 0; r < 4; ++r) {
        const int32_t z = z0 + r;
        const uint32_t blockRow = static_cast<uint32_t>(z % kBlockSide);
        // Recomputed for each row, since a window with z0 not a multiple of 4 passes into the next
        // block row partway down.
        const uint8_t* descriptor =
            descriptors + 4 * (uint64_t(z / kBlockSide) * blocksPerRow + uint64_t(x0 / kBlockSide));
        uint32_t base[2] = {};
        uint32_t deltas[2] = {};
        int32_t firstShift[2] = {};
        int32_t shiftStep[2] = {};
        uint32_t deltaMask[2] = {};
        for (int b = 0; b < blocks; ++b) {
            const uint32_t word = LoadU32(descriptor + 4 * b);
            const uint32_t pattern = word >> kPatternShift;
            base[b] = word & kBaseMask;
            if (pattern < nibblePatterns) {
                const uint8_t* packed = data + kHeaderBytes + uint64_t{kNibblePatternBytes} * pattern + 2 * blockRow;
                deltas[b] = uint32_t{packed[0]} << 8 | packed[1];
                firstShift[b] = 12;
                shiftStep[b] = -4;
                deltaMask[b] = kMaxNibbleDelta;
            } else {
                deltas[b] = LoadU32(bytePatterns + uint64_t{kBytePatternBytes} * (pattern - nibblePatterns) +
                                    kBlockSide * blockRow);
                firstShift[b] = 0;
                shiftStep[b] = 8;
                deltaMask[b] = kMaxByteDelta;
            }
        }
        for (int c = 0; c < 4; ++c) {
            const int32_t column = firstColumn + c;
            const int b = column / kBlockSide;
            // With x0 = 6, firstColumn is 2: c = 0 reads column 2 of the first block, c = 2 reads
            // column 0 of the second. In a 4-bit pattern those are shifts 12 - 8 = 4 and 12; in an
            // 8-bit one, 16 and 0.
            const int32_t shift = firstShift[b] + shiftStep[b] * (column % kBlockSide);
            out[r][c] = static_cast<float>(base[b] + ((deltas[b] >> shift) & deltaMask[b]));
        }
    }
}

void NoiseSampleGrid::PrefetchWindow(int32_t x0, int32_t z0) const
{
    // A window row may end on the next cache line: bytes near both of its ends are asked for.
    if (!unpacked.empty()) {
        for (int r = 0; r < 4; ++r) {
            const uint16_t* row = unpacked.data() + static_cast<size_t>(z0 + r) * static_cast<size_t>(width) +
                                  static_cast<size_t>(x0);
            __builtin_prefetch(row);
            __builtin_prefetch(row + 3);
        }
        return;
    }
    if (format == 6)
        return;
    // The bytes of the first x0 samples serve as the offset of sample x0. For 12-bit samples and
    // x0 = 4 this asks for bytes 6 and 11, the ends of the two pairs read.
    const size_t first = RowBytes(static_cast<size_t>(x0));
    const size_t last = RowBytes(static_cast<size_t>(x0) + 4) - 1;
    for (int r = 0; r < 4; ++r) {
        const uint8_t* row = data + static_cast<size_t>(z0 + r) * static_cast<size_t>(rowPitch);
        __builtin_prefetch(row + first);
        __builtin_prefetch(row + last);
    }
}

uint32_t NoiseSampleGrid::NibblePatterns() const { return LoadU32(data); }

uint32_t NoiseSampleGrid::BlockDescriptor(int32_t x, int32_t z) const
{
    using namespace noiseblocks;
    const uint64_t table = TableOffset(LoadU32(data + 4));
    // Blocks are numbered row by row: at width 16, sample (6, 9) is in block 2 * 4 + 1 = 9, whose
    // descriptor is 36 bytes into the table.
    const uint64_t block = uint64_t(z / kBlockSide) * uint64_t(width / kBlockSide) + uint64_t(x / kBlockSide);
    return LoadU32(data + table + 4 * block);
}

float NoiseSampleGrid::BlockSample(int32_t x, int32_t z) const
{
    using namespace noiseblocks;
    const uint32_t nibblePatterns = NibblePatterns();
    const uint32_t descriptor = BlockDescriptor(x, z);
    const uint32_t base = descriptor & kBaseMask;
    const uint32_t pattern = descriptor >> kPatternShift;
    // Position inside the block, 0 to 15. Sample (6, 9) gives 4 * 1 + 2 = 6, which in a 4-bit
    // pattern is the high nibble of byte 3.
    const uint32_t k = static_cast<uint32_t>(kBlockSide * (z % kBlockSide) + x % kBlockSide);
    uint32_t delta;
    if (pattern < nibblePatterns) {
        const uint8_t packed = data[kHeaderBytes + uint64_t{kNibblePatternBytes} * pattern + k / 2];
        delta = k % 2 == 0 ? packed >> 4 : packed & 15u;
    } else {
        const uint64_t start = kHeaderBytes + uint64_t{kNibblePatternBytes} * nibblePatterns;
        delta = data[start + uint64_t{kBytePatternBytes} * (pattern - nibblePatterns) + k];
    }
    return static_cast<float>(base + delta);
}
