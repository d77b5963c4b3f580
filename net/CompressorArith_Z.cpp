/*
 * Frames each packet behind a two-byte length and picks its form by that length alone, so the
 * decoder needs no flag to tell raw from coded. Compress and Decompress share one model, and both
 * must give it the same memory size and order, or the coded bytes would not decode.
 */
#include "net/CompressorArith_Z.h"

#include "net/PpmdModel.h"

#include <cstring>

namespace {

// The one model of the process (see the class comment).
PpmdModel& SharedModel()
{
    static PpmdModel model;
    return model;
}

} // namespace

unsigned CompressorArith_Z::Compress(uint8_t* output, size_t capacity, const uint8_t* input, size_t size)
{
    if (size == 0 || size > kMaxInput || input == nullptr || output == nullptr || capacity < 2)
        return 0;
    // Size 300 is stored as 44, then 1, and read back as 44 + 256.
    output[0] = static_cast<uint8_t>(size & 0xFF);
    output[1] = static_cast<uint8_t>(size >> 8);
    if (size < kRawLimit) {
        if (size + 2 > capacity)
            return 0;
        std::memcpy(output + 2, input, size);
        return static_cast<unsigned>(size + 2);
    }
    const size_t coded = SharedModel().Encode(output + 2, capacity - 2, input, size, kModelMemory, kMaxOrder);
    return coded == 0 ? 0 : static_cast<unsigned>(coded + 2);
}

unsigned CompressorArith_Z::Decompress(uint8_t* output, size_t capacity, const uint8_t* input, size_t size)
{
    if (input == nullptr || output == nullptr || size < 2)
        return 0;
    const size_t stated = input[0] | (static_cast<size_t>(input[1]) << 8);
    if (stated == 0 || stated > capacity)
        return 0;
    if (stated < kRawLimit) {
        // Bytes after the stated length are ignored in the raw form.
        if (size - 2 < stated)
            return 0;
        std::memcpy(output, input + 2, stated);
        return static_cast<unsigned>(stated);
    }
    if (!SharedModel().Decode(output, stated, input + 2, size - 2, kModelMemory, kMaxOrder))
        return 0;
    return static_cast<unsigned>(stated);
}
