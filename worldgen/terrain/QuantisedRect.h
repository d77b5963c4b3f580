#pragma once

#include "engine/maths/Vec3f.h"

#include <cmath>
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

namespace formcoord {
constexpr float kOrigin = 80000.0f;
constexpr float kScale = 0.4095f;
// Beyond this a product has no meaning as a coordinate (and would not fit the conversion).
constexpr float kProductLimit = 1.0e15f;

/// floor((v + 80000) x 0.4095), the product stored as a 32-bit float first; 0 past the limit.
/// Inline, as every terrain form asks it of each height query's point.
inline int32_t FloorProduct(float v)
{
    const float product = (v + kOrigin) * kScale;
    if (!(std::fabs(product) < kProductLimit))
        return 0;
    // Truncation, one lower when that went up: floor for any product below the limit (from 2^23
    // on every float is an integer, and below it the truncated value converts back exactly).
    int64_t whole = static_cast<int64_t>(product);
    whole -= static_cast<float>(whole) > product ? 1 : 0;
    return static_cast<int32_t>(whole);
}
} // namespace formcoord

inline FormPoint QuantizeFormPoint(const Vec3f& point)
{
    // w is the form coordinate of 0: (0 + 80000) x 0.4095 is 32760 in single precision.
    return {formcoord::FloorProduct(point.x), formcoord::FloorProduct(point.y), formcoord::FloorProduct(point.z), 32760};
}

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
