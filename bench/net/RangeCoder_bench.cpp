#include "net/RangeCoder.h"

#include <benchmark/benchmark.h>

// A million decoder steps: a count read (every fourth one shifted, as single-symbol contexts
// read it) then the sub-range taken, the range kept above 2^15 as renormalisation keeps it.
namespace {

void BM_RangeDecoderMillionSteps(benchmark::State& state)
{
    for (auto _ : state) {
        RangeCoder coder{0, 0x12345678u, 0xFFFFFFFFu};
        uint32_t sum = 0;
        for (uint32_t i = 0; i < 1000000; ++i) {
            uint32_t count = 0;
            coder.scale = 64 + (i & 63);
            const bool read = (i & 3) == 0 ? RangeDecoderShiftedCount(coder, count) : RangeDecoderScaledCount(coder, count);
            sum += read ? count : 0;
            coder.lowCount = count % coder.scale;
            coder.highCount = coder.lowCount + 1;
            RangeDecoderTakeSubrange(coder);
            if (coder.range < (1u << 15))
                coder.range = 0xFFFFFFFFu - (coder.low & 0xFFFF);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RangeDecoderMillionSteps)->Unit(benchmark::kMillisecond);

} // namespace
