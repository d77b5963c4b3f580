#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

/// Form coordinates: the plane from -80000 to about +80000 in 65520 steps of 2.442 units, as one
/// unsigned 16-bit value per axis. Coordinates outside that range wrap in 16 bits.
uint16_t QuantizeFormCoord(float v);
/// q x 2.4420025 - 80000.
float DequantizeFormCoord(uint16_t q);

/// A point in form coordinates, unwrapped; only x and z are compared with rectangles.
struct FormPoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t w = 0;
};
FormPoint QuantizeFormPoint(const Vec3f& point);

/// Bounds of a terrain surface in form coordinates, both ends inclusive. A max corner is one above
/// the quantised far edge, so that the rectangle back in world units holds the float rectangle.
struct QuantisedRect {
    uint16_t minX = 0;
    uint16_t minZ = 0;
    uint16_t maxX = 0;
    uint16_t maxZ = 0;

    void SetFromPoint(float x, float z);
    /// Grows the rectangle, in world units, so that it holds (x, z).
    void GrowToPoint(float x, float z);
    /// The square centre.x ± r, centre.z ± r.
    void SetFromSquare(const Vec3f& centre, float r);
    bool ContainsPoint(const FormPoint& point) const;
    /// False when the circle's bounding square misses the rectangle in world units.
    bool OverlapsCircle(const Vec3f& centre, float r) const;
    /// Overlap of two rectangles, both ends inclusive.
    bool Overlaps(const QuantisedRect& other) const
    {
        return minX <= other.maxX && minZ <= other.maxZ && other.minX <= maxX && other.minZ <= maxZ;
    }
};
