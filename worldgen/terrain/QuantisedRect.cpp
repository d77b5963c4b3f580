/*
 * Keeps terrain form bounds as rectangles of 16-bit grid steps. Points and squares are quantised
 * on the way in, and the edges are turned back into world units where they are compared with world
 * positions. The upper edges are stored one step past the quantised coordinate, so that a
 * rectangle made from a point still has an extent.
 */
#include "worldgen/terrain/QuantisedRect.h"

#include <cmath>

namespace {

constexpr float kFormStep = 2.4420025f;

} // namespace

uint16_t QuantizeFormCoord(float v)
{
    return static_cast<uint16_t>(formcoord::FloorProduct(v));
}

float DequantizeFormCoord(uint16_t q)
{
    return static_cast<float>(q) * kFormStep - formcoord::kOrigin;
}

void QuantisedRect::SetFromPoint(float x, float z)
{
    minX = QuantizeFormCoord(x);
    minZ = QuantizeFormCoord(z);
    maxX = static_cast<uint16_t>(minX + 1);
    maxZ = static_cast<uint16_t>(minZ + 1);
}

void QuantisedRect::GrowToPoint(float x, float z)
{
    // Edges move only outward, so the rectangle has to be set before it is grown. The comparison
    // is in world units: a point already between the edges changes nothing.
    if (DequantizeFormCoord(minX) > x)
        minX = QuantizeFormCoord(x);
    if (DequantizeFormCoord(minZ) > z)
        minZ = QuantizeFormCoord(z);
    if (DequantizeFormCoord(maxX) < x)
        maxX = static_cast<uint16_t>(QuantizeFormCoord(x) + 1);
    if (DequantizeFormCoord(maxZ) < z)
        maxZ = static_cast<uint16_t>(QuantizeFormCoord(z) + 1);
}

void QuantisedRect::SetFromSquare(const Vec3f& centre, float r)
{
    const float left = centre.x - r;
    const float nearEdge = centre.z - r;
    const float side = 2.0f * r;
    minX = QuantizeFormCoord(left);
    minZ = QuantizeFormCoord(nearEdge);
    maxX = static_cast<uint16_t>(QuantizeFormCoord(left + side) + 1);
    maxZ = static_cast<uint16_t>(QuantizeFormCoord(nearEdge + side) + 1);
}

bool QuantisedRect::ContainsPoint(const FormPoint& point) const
{
    // Both ends count as inside, in whole steps: with minX 10 and maxX 11, x steps 10 and 11 both
    // pass.
    return minX <= point.x && point.x <= maxX && minZ <= point.z && point.z <= maxZ;
}

bool QuantisedRect::OverlapsCircle(const Vec3f& centre, float r) const
{
    // Tests the square around the circle, so a circle just off a corner can still count as
    // overlapping. Touching edges overlap too.
    return !(centre.x + r < DequantizeFormCoord(minX) || DequantizeFormCoord(maxX) < centre.x - r ||
             DequantizeFormCoord(minZ) > centre.z + r || centre.z - r > DequantizeFormCoord(maxZ));
}
