#include "worldgen/terrain/QuantisedRect.h"

#include <cmath>

namespace {

constexpr float kFormOrigin = 80000.0f;
constexpr float kFormScale = 0.4095f;
constexpr float kFormStep = 2.4420025f;
// Beyond this a product has no meaning as a coordinate (and would not fit the conversion).
constexpr float kFormProductLimit = 1.0e15f;

int32_t FloorFormProduct(float v)
{
    const float product = (v + kFormOrigin) * kFormScale;   // stored as a 32-bit float first
    if (!(std::fabs(product) < kFormProductLimit))
        return 0;
    return static_cast<int32_t>(static_cast<int64_t>(std::floor(product)));
}

} // namespace

uint16_t QuantizeFormCoord(float v)
{
    return static_cast<uint16_t>(FloorFormProduct(v));
}

float DequantizeFormCoord(uint16_t q)
{
    return static_cast<float>(q) * kFormStep - kFormOrigin;
}

FormPoint QuantizeFormPoint(const Vec3f& point)
{
    FormPoint q;
    q.x = FloorFormProduct(point.x);
    q.y = FloorFormProduct(point.y);
    q.z = FloorFormProduct(point.z);
    q.w = FloorFormProduct(0.0f);
    return q;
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
    return minX <= point.x && point.x <= maxX && minZ <= point.z && point.z <= maxZ;
}

bool QuantisedRect::OverlapsCircle(const Vec3f& centre, float r) const
{
    return !(centre.x + r < DequantizeFormCoord(minX) || DequantizeFormCoord(maxX) < centre.x - r ||
             DequantizeFormCoord(minZ) > centre.z + r || centre.z - r > DequantizeFormCoord(maxZ));
}
