#pragma once

#include "worldgen/terrain/cA_Segment.h"

#include <cstdint>

/// One piece of a gulch: the segment between two consecutive points of a gulch road, with its
/// nominal half-width, its distance along the gulch and the bare terrain heights at its ends.
class cA_GulchSegment final : public cA_Segment {
public:
    cA_GulchSegment() = default;
    cA_GulchSegment(const cA_GulchSegment&) = default;
    cA_GulchSegment& operator=(const cA_GulchSegment&) = default;

    std::unique_ptr<cA_BaseSurface> Clone() const override;
    uint16_t AddToForms(const MirrorTarget& target, uint32_t argument) const override;
    void RemoveFromForms(const MirrorTarget& target, uint16_t id) const override;

    float alongStart = 0.0f;
    float startHeight = 0.0f;
    float endHeight = 0.0f;
    int32_t road = -1;
};

/// The four noise values that shape a gulch at a point, each 0 to 1.
struct GulchNoises {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

/// The gulch depth at distance d from the axis of a segment of nominal half-width halfWidth;
/// effectiveWidth gets the half-width the noises leave. 0 at and beyond that width.
float GulchDepth(float d, float halfWidth, const GulchNoises& noises, float& effectiveWidth);
/// Noise 8's double shaping into the D input.
float ShapeGulchNoiseD(float v);
