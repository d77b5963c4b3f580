#include "game/weather/SpecialEffectsRange.h"

#include "engine/maths/WellRandom.h"

namespace {

float RangeBetween(float low, float high, float u)
{
    return low + (high - low) * u;
}

} // namespace

void SpecialEffectsRange::Set(float low, float high)
{
    minimum = low;
    maximum = high;
    Redraw();
}

void SpecialEffectsRange::Redraw()
{
    current = RangeBetween(minimum, maximum, RandomUnit());
}

void SpecialEffectsVectorRange::Set(const Vec3f& low, const Vec3f& high)
{
    minimum = low;
    maximum = high;
    const float u = RandomUnit();
    current = Vec3f(RangeBetween(low.x, high.x, u), RangeBetween(low.y, high.y, u), RangeBetween(low.z, high.z, u));
}

void SpecialEffectsVectorRange::Redraw()
{
    // One draw a component, in the order x, y, z.
    current.x = RangeBetween(minimum.x, maximum.x, RandomUnit());
    current.y = RangeBetween(minimum.y, maximum.y, RandomUnit());
    current.z = RangeBetween(minimum.z, maximum.z, RandomUnit());
}

void SpecialEffectsColourRange::Set(const Float4& low, const Float4& high)
{
    minimum = low;
    maximum = high;
    Redraw();
}

void SpecialEffectsColourRange::Redraw()
{
    const float u = RandomUnit();
    current = Float4{RangeBetween(minimum.x, maximum.x, u), RangeBetween(minimum.y, maximum.y, u),
                     RangeBetween(minimum.z, maximum.z, u), RangeBetween(minimum.w, maximum.w, u)};
}
