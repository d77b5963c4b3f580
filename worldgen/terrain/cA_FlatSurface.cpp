/*
 * Describes a flat area as a rectangle or ellipse on the ground and measures how far inside its
 * edge a point lies. SetShape derives the half extents, bounds and inverse falloff from a centre
 * and two axes, and InsideDistance relies on those results, so it must run after SetShape. The
 * mirror methods pass copies and ids to the flats of another context.
 */
#include "worldgen/terrain/cA_FlatSurface.h"

#include "worldgen/terrain/AGW_TerraFlat.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <algorithm>
#include <cmath>

namespace {

// The axis laid flat, keeping its length.
Vec3f FlattenFlatAxis(const Vec3f& axis)
{
    // A tilted axis keeps its full length: (3, 4, 0) becomes (5, 0, 0). A vertical one has no
    // ground direction and gives the empty vector.
    const float whole = axis.Length();
    const float flat = std::sqrt(axis.x * axis.x + axis.z * axis.z);
    if (flat <= 0.0f)
        return {};
    return {axis.x * whole / flat, 0.0f, axis.z * whole / flat};
}

// t^1.25 as t times its fourth root.
float FlatPower(float t)
{
    return t * std::sqrt(std::sqrt(t));
}

} // namespace

// Needs g in -1..1, since FlatPower takes square roots of 1 - |g|. The ends and 0 map to
// themselves; g = 0.9375 gives 0.96875.
float FlatEase(float g)
{
    return g > 0.0f ? 1.0f - FlatPower(1.0f - g) : FlatPower(1.0f + g) - 1.0f;
}

std::unique_ptr<cA_BaseSurface> cA_FlatSurface::Clone() const
{
    return std::make_unique<cA_FlatSurface>(*this);
}

uint16_t cA_FlatSurface::AddToForms(const MirrorTarget& target, uint32_t) const
{
    // Without a target context the answer is 0, the handle that means never mirrored.
    return target.context != nullptr ? target.context->Flats().AddCopy(*this) : 0;
}

void cA_FlatSurface::RemoveFromForms(const MirrorTarget& target, uint16_t id) const
{
    if (target.context != nullptr)
        target.context->Flats().RemoveCopy(id);
}

void cA_FlatSurface::SetShape(const Vec3f& c, const Vec3f& u, const Vec3f& v, float falloffWidth)
{
    const float f = std::max(falloffWidth, kLeastFalloff);
    centre = c;
    axisU = FlattenFlatAxis(u);
    axisV = FlattenFlatAxis(v);
    const float lengthU = axisU.Length();
    const float lengthV = axisV.Length();
    // An axis is as long as the reciprocal of its half extent: length 0.1 means 10 units. Its dot
    // product with an offset is thus 1 at the edge, and axis times h squared is the vector from
    // centre to edge.
    hU = lengthU > 0.0f ? 1.0f / lengthU : 0.0f;
    hV = lengthV > 0.0f ? 1.0f / lengthV : 0.0f;
    halfDiagonal = std::sqrt(hU * hU + hV * hV);
    rect.SetFromPoint(c.x, c.z);
    const Vec3f du = axisU * (hU * hU);
    const Vec3f dv = axisV * (hV * hV);
    for (const float su : {-1.0f, 1.0f})
        for (const float sv : {-1.0f, 1.0f})
            rect.GrowToPoint(c.x + su * du.x + sv * dv.x, c.z + su * du.z + sv * dv.z);
    inverseFalloff = 1.0f / f;
}

float cA_FlatSurface::InsideDistance(const Vec3f& p, float margin) const
{
    const float dx = p.x - centre.x;
    const float dz = p.z - centre.z;
    const float a = axisU.x * dx + axisU.z * dz;
    const float b = axisV.x * dx + axisV.z * dz;
    if (elliptic == 0) {
        // Distances to the nearest U and V edges, 0 from the edge outwards. Half extents 10 and 6
        // with a = b = 0.5 give 5 and 3, so r is 3.
        const float eU = std::max(0.0f, 1.0f - std::fabs(a)) * hU;
        const float eV = std::max(0.0f, 1.0f - std::fabs(b)) * hV;
        const float r = std::min(eU, eV);
        if (b >= 0.0f)
            return r - margin;
        // On the negative V side, points within kBackCornerRadius of a corner lose the shortfall,
        // which rounds those two corners.
        return r - std::max(0.0f, kBackCornerRadius - std::sqrt(eU * eU + eV * eV)) - margin;
    }
    const float rho = std::sqrt(a * a + b * b);
    if (rho == 0.0f)
        return halfDiagonal;
    // The rim point on the ray from the centre through p, so D is measured along that ray and not
    // to the nearest rim point. In a circle of radius 10, a point 5 out gives 5 and one 12 out
    // gives -2, before margin.
    const float qx = centre.x + axisU.x * (a / rho) * hU * hU + axisV.x * (b / rho) * hV * hV;
    const float qz = centre.z + axisU.z * (a / rho) * hU * hU + axisV.z * (b / rho) * hV * hV;
    const float D = std::sqrt((p.x - qx) * (p.x - qx) + (p.z - qz) * (p.z - qz));
    return rho <= 1.0f ? D - margin : -D - margin;
}
