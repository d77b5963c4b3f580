// The decompressor on any bytes (two capacities), and the compressor's round trip of the same bytes.
#include "net/CompressorArith_Z.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CompressorArith_Z compressor;
    std::vector<uint8_t> out(65535);
    compressor.Decompress(out.data(), out.size(), data, size);
    // The first byte plus one gives a capacity of 1 to 256, never zero: a first byte of 9 allows
    // 10 bytes.
    if (size > 0)
        compressor.Decompress(out.data(), data[0] + 1u, data, size);

    if (size == 0 || size > 4096)
        return 0;
    std::vector<uint8_t> packed(2 * size + 64);
    const unsigned packedSize = compressor.Compress(packed.data(), packed.size(), data, size);
    // A packed size of zero means there is nothing to restore, and does not count as a failure.
    if (packedSize == 0)
        return 0;
    std::vector<uint8_t> restored(size);
    // The capacity is exactly the original size, so the round trip must fill it completely.
    if (compressor.Decompress(restored.data(), restored.size(), packed.data(), packedSize) != size ||
        std::memcmp(restored.data(), data, size) != 0)
        std::abort();
    return 0;
}
