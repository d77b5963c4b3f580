#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/cA_CenteredSurface.h"

#include <cstdint>

/// A flat area: inside a rectangle or an ellipse the terrain is pulled towards a target plane,
/// with an eased band of falloff width at its rim. Its axes U and V are horizontal vectors of
/// length 1 / hU and 1 / hV, so that U · (p - centre) is 1 on a U edge. World units.
class cA_FlatSurface final : public cA_CenteredSurface {
public:
    /// The radius with which the back corners of a rectangle (the side V points away from) are
    /// rounded.
    static constexpr float kBackCornerRadius = 15.0f;
    static constexpr float kLeastFalloff = 0.1f;

    cA_FlatSurface() = default;
    cA_FlatSurface(const cA_FlatSurface&) = default;
    cA_FlatSurface& operator=(const cA_FlatSurface&) = default;

    std::unique_ptr<cA_BaseSurface> Clone() const override;
    uint16_t AddToForms(const MirrorTarget& target, uint32_t argument) const override;
    void RemoveFromForms(const MirrorTarget& target, uint16_t id) const override;

    /// Stores the centre and the axes (flattened to the horizontal, their lengths kept), the
    /// half-sizes, the rectangle around the four corners and the falloff (at least 0.1).
    void SetShape(const Vec3f& centre, const Vec3f& axisU, const Vec3f& axisV, float falloffWidth);
    /// How far p lies inside the shape less margin (negative outside). A rectangle measures to
    /// its nearest edge, rounding its back corners; an ellipse measures along the ray from its
    /// centre and answers the half-diagonal at the centre itself.
    float InsideDistance(const Vec3f& p, float margin) const;
    float FalloffWidth() const { return 1.0f / inverseFalloff; }

    Vec3f centre;
    float centreW = 0.0f;
    Vec3f axisU;
    Vec3f axisV;
    Vec3f planeNormal{0.0f, 1.0f, 0.0f};
    float halfDiagonal = 0.0f;
    float hU = 0.0f;
    float hV = 0.0f;
    float inverseFalloff = 1.0f;
    float strength = 1.0f;
    float groundA = 1.0f;
    float rowScale = 0.0f;
    float rowOffset = 0.0f;
    float groundB = 1.0f;
    float groundC = 0.0f;
    float groundD = 0.0f;
    float groundE = 0.0f;
    int16_t groundRow = -1;
    uint8_t kind = 0;
    uint8_t priority = 128;
    uint8_t elliptic = 0;
    uint8_t detailNoise = 1;
    uint8_t afterRoads = 0;
    uint8_t placed = 0;
};

/// The eased weight of a flat: g in [-1, 1] to [-1, 1], flat at both ends, steep in the middle.
float FlatEase(float g);
