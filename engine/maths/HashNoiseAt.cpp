#include "engine/maths/HashNoiseAt.h"

#include <cmath>

namespace {

// Floors that overflow 32 bits give the x87 "integer indefinite" value, as the design's
// conversions did; only the low byte matters here.
int32_t HashFloor(float value)
{
    const double floored = std::floor(static_cast<double>(value));
    if (!(floored >= -2147483648.0 && floored <= 2147483647.0))
        return INT32_MIN;
    return static_cast<int32_t>(floored);
}

} // namespace

float HashNoiseAt(const Vec3f& point, const uint8_t* table)
{
    const uint32_t sum = static_cast<uint32_t>(HashFloor(12.317513f * point.x))
                         + static_cast<uint32_t>(HashFloor(11.713577f * point.y))
                         + static_cast<uint32_t>(HashFloor(10.193578f * point.z));
    return static_cast<float>(table[sum & 255u]) / 255.0f;
}
