#include "platform/device/HdrSampleTables.h"

#include "engine/render/FilterSamples.h"

namespace HdrSampleTables {

void WriteBoxFilter(Float4 (&table)[kEntries], uint32_t width, uint32_t height)
{
    Float4 box[kDownsampleTaps];
    BuildDownsampleOffsets(box, width, height);
    for (int i = 0; i < kDownsampleTaps; ++i)
        table[i] = box[i];
    // The programs read the table up to its first weight of 0: without it the reductions would
    // also sum the last blur's taps, left behind it from the frame before.
    table[kDownsampleTaps] = Float4{};
}

void BuildBloomTaps(BlurTap (&taps)[kEntries])
{
    Float4 offsets[kBloomKernelTaps];
    float weights[kBloomKernelTaps];
    BuildBloomKernel(offsets, weights, 1.0f);
    for (int i = 0; i < kEntries; ++i)
        taps[i] = i < kBloomKernelTaps ? BlurTap{offsets[i].x, weights[i]} : BlurTap{};
}

void WriteBlur(Float4 (&table)[kEntries], const BlurTap (&taps)[kEntries], int count, float xScale, float yScale)
{
    for (int i = 0; i < count && i < kEntries; ++i)
        table[i] = {xScale * taps[i].offset, yScale * taps[i].offset, taps[i].weight, 0.0f};
}

} // namespace HdrSampleTables
