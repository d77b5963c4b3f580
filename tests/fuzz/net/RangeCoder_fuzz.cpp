// The decoder's count and sub-range steps from arbitrary states: no step may divide by zero.
#include "net/RangeCoder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kStateBytes = 6 * 4;
    // Each step takes 25 bytes, six state words and a selector byte whose low bit picks the count
    // routine, so 60 bytes give two steps and the last 10 are ignored.
    while (size >= kStateBytes + 1) {
        uint32_t words[6];
        std::memcpy(words, data, sizeof(words));
        RangeCoder coder{words[0], words[1], words[2], words[3], words[4], words[5]};
        uint32_t count = 0;
        const bool read = (data[kStateBytes] & 1) != 0 ? RangeDecoderShiftedCount(coder, count)
                                                     : RangeDecoderScaledCount(coder, count);
        // The sub-range step runs only after a count was read.
        if (read)
            RangeDecoderTakeSubrange(coder);
        data += kStateBytes + 1;
        size -= kStateBytes + 1;
    }
    return 0;
}
