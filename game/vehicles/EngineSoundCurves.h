#pragma once

#include <cstdint>

/// The crossfade of one engine sound layer over the normalised engine speed 0..1 in steps of 0.01:
/// the pitch factor and the volume of each point.
struct EngineSoundCurve {
    static constexpr int32_t kPoints = 100;
    float pitch[kPoints];
    float volume[kPoints];
};

/// The six layers' curves of a parameter block: layer 0 idles over the first 15 points, layers 1
/// to 5 span overlapping bands up to entry 643, pitched between the reference speeds of entries
/// 635 to 641; every point's volumes then add up to entry 648. lowShelf is the level of layer 1
/// below its centre.
void BuildEngineSoundCurves(const float* params, float lowShelf, EngineSoundCurve (&out)[6]);
/// The engine speed response: x shaped by entry 646 (a > 0: x (a + 1) / (a + x)), else by entry
/// 647 (c > 0: x / (x + (x - 1)(-c))), else x.
float MapEngineSoundSpeed(const float* params, float x);
/// The curve at x by linear interpolation between its points; x below 0.01 extrapolates from the
/// first two, x from 0.99 on reads the last point.
float EngineSoundCurveAt(const float (&curve)[EngineSoundCurve::kPoints], float x);
/// The engine volume factor at a vehicle speed (units per second): 1 at rest, falling as 1 - speed
/// / 35 to its floor of 0.75, which it reaches at 8.75 and keeps above.
float EngineSoundSpeedFactor(float speed);
