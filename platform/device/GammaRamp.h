#pragma once

#include "platform/host/gfx/GfxTypes.h"

/// The display ramp of the options pages' brightness, contrast and gamma. The values are clamped
/// for the ramp only (gamma 0.5 to 6, contrast 0.5 to 2, brightness 0 to 0.5); entry i of each
/// channel is ((i / 256) ^ (1 / gamma) - 0.5) * contrast + 0.5 + brightness, clamped to 0..1,
/// times 65535 truncated. So (0, 1, 1) gives the straight ramp i * 256, which never reaches 65535.
host::GfxGammaRamp BuildGammaRamp(float brightness, float contrast, float gamma);
