/*
 * Builds six layers of pitch and volume curves from a vehicle's parameters and reads them back by
 * interpolation. Layer 0 is the idle sound, and layers 1 to 5 are overlapping bands whose volumes
 * are balanced against each other at the end. A curve point stands for a hundredth of the input,
 * so 0.4 falls on point 40.
 */
#include "game/vehicles/EngineSoundCurves.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr float kCurvePi = 3.14159265f;
/// The idle layer's points: it fades out over the first 15.
constexpr int32_t kIdlePoints = 15;
constexpr int32_t kCurveLayers = 6;

/// a / b, or 1 where b is 0: a model with a reference speed of 0 gets a flat pitch instead of one
/// that is not a number.
float SpeedRatio(float a, float b)
{
    return b != 0.0f ? a / b : 1.0f;
}

} // namespace

void BuildEngineSoundCurves(const float* params, float lowShelf, EngineSoundCurve (&out)[6])
{
    for (EngineSoundCurve& curve : out) {
        std::fill(std::begin(curve.pitch), std::end(curve.pitch), 1.0f);
        std::fill(std::begin(curve.volume), std::end(curve.volume), 0.0f);
    }
    // Seven reference speeds are read from here, r[0] to r[6], since layer 5 looks at its upper
    // neighbour.
    const float* r = params + 635;
    for (int32_t j = 0; j < kIdlePoints; ++j) {
        const float t = static_cast<float>(j) / kIdlePoints;
        out[0].pitch[j] = 1.0f + (SpeedRatio(r[1], r[0]) - 1.0f) * t;
        out[0].volume[j] = 1.0f - t;
    }
    // Five bands share the range from 0.1 to entry 643. With 1.1 there, width is 0.2, and layer 2
    // runs from about point 20 to point 60, half of it shared with layer 3.
    const float width = (params[643] - 0.1f) * 0.2f;
    const float half = width / 2.0f;
    for (int32_t i = 1; i < kCurveLayers; ++i) {
        const float centre = width * static_cast<float>(i - 1) + 0.1f;
        const auto low = static_cast<int32_t>(std::trunc((centre - half) * 100.0f));
        const auto high = static_cast<int32_t>(std::trunc((centre + width + half) * 100.0f));
        // An empty band (entry 643 at or below 0.1) has no point to divide by.
        if (high <= low)
            continue;
        const float below = SpeedRatio(r[i - 1], r[i]);
        const float above = SpeedRatio(r[i + 1], r[i]);
        EngineSoundCurve& curve = out[i];
        for (int32_t p = std::max(low, 0); p < std::min(high, EngineSoundCurve::kPoints); ++p) {
            const float v = static_cast<float>(p - low) / static_cast<float>(high - low);
            // Pitch passes through 1 at the middle of the band, coming from the lower neighbour's
            // ratio and heading for the upper one's.
            curve.pitch[p] = v < 0.5f ? below + 2.0f * v * (1.0f - below) : 1.0f + 2.0f * (v - 0.5f) * (above - 1.0f);
            // The cosine rises from 0 to 1 at mid-band and falls back to 0. The lowest band
            // instead climbs to lowShelf in its first quarter and holds it until the middle.
            if (i == 1 && v < 0.5f)
                curve.volume[p] = v < 0.25f ? 4.0f * v * lowShelf : lowShelf;
            else
                curve.volume[p] = (std::cos((2.0f * v + 1.0f) * kCurvePi) + 1.0f) / 2.0f;
        }
    }
    // Scales the layers so that their volumes add up to entry 648 at each point; a point where all
    // are silent stays at 0.
    for (int32_t p = 0; p < EngineSoundCurve::kPoints; ++p) {
        float sum = 0.0f;
        for (const EngineSoundCurve& curve : out)
            sum += curve.volume[p];
        if (sum > 0.0f)
            for (EngineSoundCurve& curve : out)
                curve.volume[p] = curve.volume[p] / sum * params[648];
    }
}

float MapEngineSoundSpeed(const float* params, float x)
{
    const float a = params[646];
    const float c = params[647];
    if (a > 0.0f)
        return x * (a + 1.0f) / (a + x);
    if (c > 0.0f)
        return x / (x + (x - 1.0f) * -c);
    return x;
}

float EngineSoundCurveAt(const float (&curve)[EngineSoundCurve::kPoints], float x)
{
    int32_t k = static_cast<int32_t>(std::floor(x * 100.0f));
    // Stopping one point early keeps k + 1 inside the curve.
    if (k > EngineSoundCurve::kPoints - 2)
        return curve[EngineSoundCurve::kPoints - 1];
    if (k < 1)
        k = 0;
    // For x = 0.375, k is 37 and f is 0.5, the mean of points 37 and 38.
    const float f = (x - 0.01f * static_cast<float>(k)) * 100.0f;
    return (1.0f - f) * curve[k] + f * curve[k + 1];
}

// Falls from 1 at standstill to 0.9 at 3.5 and stays at 0.75 from 8.75 upwards.
float EngineSoundSpeedFactor(float speed)
{
    return std::max(0.75f, 1.0f - std::min(speed / 35.0f, 1.0f));
}
