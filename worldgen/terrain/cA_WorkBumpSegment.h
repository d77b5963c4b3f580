#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/cA_Segment.h"

#include <cstdint>

/// A small earth mound: a capsule around the segment with a rounded profile, grown from an
/// anchor point inside a kind-3 flat. Its kind (1 or 3) picks the decor's ground on it.
class cA_WorkBumpSegment final : public cA_Segment {
public:
    cA_WorkBumpSegment() = default;
    cA_WorkBumpSegment(const cA_WorkBumpSegment&) = default;
    cA_WorkBumpSegment& operator=(const cA_WorkBumpSegment&) = default;

    std::unique_ptr<cA_BaseSurface> Clone() const override;
    uint16_t AddToForms(const MirrorTarget& target, uint32_t argument) const override;
    void RemoveFromForms(const MirrorTarget& target, uint16_t id) const override;

    Vec3f anchor;
    uint8_t kind = 0;
};

/// The bumps' profile: 0 at -1, 1/2 at 0, 1 at 1, flat at both ends; not clamped, so it falls
/// again beyond 1.
float BumpEase(float t);
