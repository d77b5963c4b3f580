/*
 * Computes one curve from the three settings and writes it to all three colour channels.
 */
#include "platform/device/GammaRamp.h"

#include <algorithm>
#include <cmath>

host::GfxGammaRamp BuildGammaRamp(float brightness, float contrast, float gamma)
{
    // The lower bound also keeps 1 / gamma finite.
    gamma = std::clamp(gamma, 0.5f, 6.0f);
    contrast = std::clamp(contrast, 0.5f, 2.0f);
    brightness = std::clamp(brightness, 0.0f, 0.5f);
    host::GfxGammaRamp ramp;
    for (int i = 0; i < 256; ++i) {
        // With (0, 1, 2), entry 64 is the root of 0.25, 0.5, stored as 32767.
        const float level = std::pow(static_cast<float>(i) / 256.0f, 1.0f / gamma);
        const float e = std::clamp((level - 0.5f) * contrast + 0.5f + brightness, 0.0f, 1.0f);
        const auto entry = static_cast<uint16_t>(std::trunc(e * 65535.0f));
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = entry;
    }
    return ramp;
}
