/*
 * Turns four noise values and a distance from a gulch's axis into a depth, and files copies of a
 * segment with a context's gulch form. ShapeGulchNoiseD prepares the d input of GulchDepth, which
 * first settles the local width and then blends two cross-sections inside it.
 */
#include "worldgen/terrain/cA_GulchSegment.h"

#include "worldgen/terrain/AGW_Gulches.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <algorithm>
#include <cmath>

namespace {

float GulchShapeStep(float x)
{
    return x > 0.0f ? 1.0f - std::pow(1.0f - x, 8.0f) : std::pow(1.0f + x, 8.0f) - 1.0f;
}

// 0 at -1, 1/2 at 0, 1 at 1, flat at both ends.
float GulchMix(float x)
{
    const float ax = std::fabs(x);
    return x * (4.0f - 6.0f * ax + (4.0f - ax) * x * x) * 0.5f + 0.5f;
}

} // namespace

std::unique_ptr<cA_BaseSurface> cA_GulchSegment::Clone() const
{
    return std::make_unique<cA_GulchSegment>(*this);
}

uint16_t cA_GulchSegment::AddToForms(const MirrorTarget& target, uint32_t) const
{
    return target.context != nullptr ? target.context->Gulches().AddCopy(*this) : 0;
}

void cA_GulchSegment::RemoveFromForms(const MirrorTarget& target, uint16_t id) const
{
    if (target.context != nullptr)
        target.context->Gulches().RemoveCopy(id);
}

float ShapeGulchNoiseD(float v)
{
    float x = 2.0f * v * std::fabs(v) - 1.0f;
    x = GulchShapeStep(x);
    x = GulchShapeStep(x);
    return x * 0.5f + 0.5f;
}

float GulchDepth(float d, float halfWidth, const GulchNoises& noises, float& effectiveWidth)
{
    const float a = 0.75f + 0.25f * noises.a;
    const float g = 0.25f + 0.75f * noises.b;
    // Narrow gulches follow the noise; wide ones less.
    const float n = std::clamp((7.0f - halfWidth) * 0.2f, 0.0f, 1.0f);
    const float e = noises.d - n;
    float l = std::clamp(e + noises.c - noises.b, 0.0f, 1.0f);
    // As noise b rises from 0.66 to 0.86 it takes l down to 0, which leaves the pure V.
    l = std::clamp(l - std::clamp((noises.b - 0.66f) * 5.0f, 0.0f, 1.0f), 0.0f, 1.0f);
    const float s = GulchMix(2.0f * l - 1.0f);
    const float w = std::clamp((1.0f - s) * 0.34f + g * 0.66f, 0.0f, 1.0f) * halfWidth;
    effectiveWidth = w;
    // effectiveWidth is already set here, and a zero width returns before the division by w.
    if (d >= w)
        return 0.0f;
    const float v = 1.0f - d / w;
    const float u = 2.0f * v - 1.0f;
    // A rounded V mixed with a flat-bottomed trough.
    const float vee = u * (2.0f - std::fabs(u)) * 0.5f + 0.5f;
    const float trough = 1.0f - std::pow(1.0f - v, 4.0f);
    return a * w * ((1.0f - s) * vee * 0.33f + s * trough * 0.66f) * (e * 1.25f + 1.0f);
}
