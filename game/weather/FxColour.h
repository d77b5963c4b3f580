#pragma once

#include "engine/render/Float4.h"

/// Hexcone colour conversions of the effects (hue in [0, 6), saturation and value in [0, 1]);
/// x, y, z hold r, g, b or h, s, v and w (alpha) passes through unchanged.
Float4 RgbToHsv(const Float4& rgb);
Float4 HsvToRgb(const Float4& hsv);
