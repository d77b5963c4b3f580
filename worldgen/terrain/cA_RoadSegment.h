#pragma once

#include "worldgen/terrain/cA_Segment.h"

#include <cstdint>
#include <memory>
#include <vector>

/// The heights of a road surface's centre line at n + 2 equally spaced positions (n the type's
/// profile density times the surface length, rounded down), in hundredths of a unit above the
/// handle's base. Shared, never changed once built: the pool record and every copy of it hold
/// the same array; the last holder frees it (the count is atomic, so both generation threads may
/// drop copies at once).
using RoadProfileValues = std::shared_ptr<const std::vector<int16_t>>;

/// One straight piece of a road's smoothed centre line with what carving it needs: its type,
/// width, bow, bank and shared height profile. Lives in the program-wide RoadSurfacePool; the
/// forms of both generation contexts index the same record.
class cA_RoadSegment final : public cA_Segment {
public:
    /// Width bytes are units of 0.02: this is a scale of 1.
    static constexpr uint8_t kUnitWidth = 50;
    static constexpr uint8_t kFlagAwayFromChainEnds = 0x1;

    cA_RoadSegment() = default;
    cA_RoadSegment(const cA_RoadSegment&) = default;
    cA_RoadSegment& operator=(const cA_RoadSegment&) = default;

    /// A heap copy sharing the profile.
    std::unique_ptr<cA_BaseSurface> Clone() const override;
    /// The target context's road form indexes pool record id (the record the mirroring form
    /// built); id 0 takes a new pool record holding a copy of this one. Answers the id filed, or
    /// 0 when the pool is exhausted.
    uint16_t AddToForms(const MirrorTarget& target, uint32_t id) const override;
    /// The target context's road form forgets id and gives the pool record back.
    void RemoveFromForms(const MirrorTarget& target, uint16_t id) const override;

    /// Back to a new record: no road, no profile, arc position 0, unit widths, flags 1.
    void ResetRecord();
    /// The centre-line height at along parameter u (0 at the start, 1 at the end); beyond both
    /// ends the line continues with its end slope. The base height without a profile.
    float ProfileHeight(float u) const;
    /// Profile value i in world units (base included); i is clamped to the array.
    float ProfileValue(int32_t i) const;

    RoadProfileValues profile;
    int32_t profileBase = 0;
    int32_t roadIndex = -1;
    /// Start of the surface along its road chain, in tenths of a unit.
    uint16_t arcPosition = 0;
    /// Tangents of the centre line's deviation from the chord at each end, in 1/120 units.
    int8_t bow0 = 0;
    int8_t bow1 = 0;
    /// Bank slopes at each end, in units of 0.002.
    int8_t bank0 = 0;
    int8_t bank1 = 0;
    uint8_t width0 = kUnitWidth;
    uint8_t width1 = kUnitWidth;
    uint8_t type = 0;
    uint8_t flags = kFlagAwayFromChainEnds;
};
