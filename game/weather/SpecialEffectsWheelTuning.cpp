/*
 * Reads tuning numbers from the shared parameter table and turns them into clamped values, colours
 * and drag, keeping no state.
 */
#include "game/weather/SpecialEffectsWheelTuning.h"

#include "engine/kernel/ParameterStore.h"
#include "game/weather/FxColour.h"

#include <algorithm>

float WheelParameter(int32_t n)
{
    const ParameterStore* table = GetParameterStore();
    return table != nullptr ? table->Get(n) : 0.0f;
}

float WheelClamp(float x, float low, float high)
{
    return std::max(std::min(x, high), low);
}

Float4 WheelGroundHsv(const Float4& rgb)
{
    return RgbToHsv(rgb);
}

Float4 WheelGroundColour(const Float4& hsv, float saturationFactor, float value, float alpha)
{
    Float4 c = HsvToRgb(Float4{hsv.x, hsv.y * saturationFactor, value, 1.0f});
    c.w = alpha;
    return c;
}

Vec3f WheelDrag(const Vec3f& u, int32_t life, int32_t keep, float lift)
{
    const float t = WheelParameter(life);
    // With P[life] = 2 and P[keep] = 0.5, k is 0.25 and the drag is -0.5 u before the lift.
    const float k = t > 0.0f ? (1.0f - WheelParameter(keep)) / t : 0.0f;
    return u * (-2.0f * k) + Vec3f(0.0f, lift, 0.0f);
}
