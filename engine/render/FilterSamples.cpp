#include "engine/render/FilterSamples.h"

#include "engine/maths/ScalarMath.h"

#include <cmath>

namespace {

// A Gaussian of standard deviation 3: 2 sigma^2 = 18.
constexpr float kTwoSigmaSq = 18.0f;
// The bloom target is 128 pixels wide; taps sit 1.5 texels off to sample between pixels.
constexpr float kBloomTexel = 1.0f / 128.0f;
constexpr float kBloomTapShift = 1.5f;

} // namespace

void BuildBloomKernel(Float4 (&offsets)[kBloomKernelTaps], float (&weights)[kBloomKernelTaps], float scale)
{
    const float norm = scale / std::sqrt(kTwoSigmaSq * kPiF);
    float sum = 0.0f;
    for (int i = 0; i < kBloomKernelTaps; ++i) {
        const float k = static_cast<float>(i - kBloomKernelTaps / 2);
        offsets[i] = {(k - kBloomTapShift) * kBloomTexel, 0.0f, 0.0f, 0.0f};
        weights[i] = norm * std::exp(-k * k / kTwoSigmaSq);
        sum += weights[i];
    }
    // A zero scale leaves nothing to normalise; the weights stay 0 rather than NaN.
    if (sum != 0.0f)
        for (float& w : weights)
            w /= sum;
}

void BuildDownsampleOffsets(Float4 (&samples)[kDownsampleTaps], uint32_t width, uint32_t height)
{
    const float du = 0.5f / static_cast<float>(width);
    const float dv = 0.5f / static_cast<float>(height);
    samples[0] = {-du, -dv, 0.25f, 0.0f};
    samples[1] = {du, -dv, 0.25f, 0.0f};
    samples[2] = {-du, dv, 0.25f, 0.0f};
    samples[3] = {du, dv, 0.25f, 0.0f};
}

void BuildStarWeights(Float4 (&samples)[kStarTaps], float decay)
{
    float weights[kStarTaps];
    float power = 1.0f;
    float sum = 0.0f;
    for (float& w : weights) {
        w = power;
        sum += power;
        power *= decay;
    }
    // A decay of -1 sums to 0: the weights then stay 0 rather than infinite.
    const float inverse = sum != 0.0f ? 1.0f / sum : 0.0f;
    for (int i = 0; i < kStarTaps; ++i)
        samples[i] = {0.0f, 0.0f, weights[i] * inverse, 0.0f};
}
