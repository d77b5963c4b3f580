/*
 * Turns a flash's mode and elapsed fraction into a brightness factor, sharing one sine among modes
 * 1 to 3.
 */
#include "game/level/FlashLight.h"

#include <cmath>

namespace {

constexpr float kHalfPi = 1.5707964f;

// Mode 3 blinks off twice at the start: dark for t in [0.05, 0.1) and [0.2, 0.25).
float BlinkFactor(float t)
{
    if (t < 0.05f)
        return 1.0f;
    if (t < 0.1f)
        return 0.0f;
    if (t < 0.2f)
        return 1.0f;
    if (t < 0.25f)
        return 0.0f;
    return 1.0f;
}

} // namespace

float FlashLightStrength(int32_t mode, float t)
{
    // At t = 0.5 this is about 0.71, and mode 2's second sine lifts it to about 0.90.
    const float s = std::sin((1.0f - t) * kHalfPi);
    switch (mode) {
    case 0:
        return 1.0f - t;
    case 1:
        return s;
    case 2:
        return std::sin(s * kHalfPi);
    case 3:
        return std::sin(s * kHalfPi) * BlinkFactor(t);
    default:
        return 1.0f;
    }
}
