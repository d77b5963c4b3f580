#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"

#include <cstdint>

// Small helpers of the wheel emitters' per-frame tuning. Main thread.

/// Entry n of the game parameter table; 0 without a table.
float WheelParameter(int32_t n);
/// a + (b - a) t.
inline float WheelLerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
/// x within [low, high], low winning when the two cross.
float WheelClamp(float x, float low, float high);
/// The ground colour as hue (0 to 6), saturation, value and alpha.
Float4 WheelGroundHsv(const Float4& rgb);
/// The colour of the ground's hue at a saturation factor, value and alpha.
Float4 WheelGroundColour(const Float4& hsv, float saturationFactor, float value, float alpha);
/// The drag of a birth velocity u: -2 k u with k = (1 - P[keep]) / P[life], plus (0, lift, 0); no
/// drag when P[life] is not positive.
Vec3f WheelDrag(const Vec3f& u, int32_t life, int32_t keep, float lift);
