#include "engine/maths/Vec3f.h"

void Vec3f::DampTowards(const Vec3f& target, float k, float dt)
{
    const Vec3f difference = target - *this;
    if (difference.LengthSq() < kNearZero) {
        *this = target;
        return;
    }
    *this += difference * DampFraction(k, dt);
}

bool Vec3f::NormalizeByLargest()
{
    const float ax = AbsF(x);
    const float ay = AbsF(y);
    const float az = AbsF(z);
    // Pointers to the chosen component (largest magnitude) and the two others, in place.
    float* largest = &z;
    float* first = &x;
    float* second = &y;
    if (ax > ay && ax > az) {
        largest = &x;
        first = &y;
        second = &z;
    } else if (ay >= ax && ay > az) {
        largest = &y;
        first = &x;
        second = &z;
    }
    const float magnitude = AbsF(*largest);
    if (magnitude == 0.0f)
        return false;
    // Divided by the magnitude, not the signed value, so that the two others keep their signs.
    const float a = *first / magnitude;
    const float b = *second / magnitude;
    const float inverse = 1.0f / SqrtF(1.0f + a * a + b * b);
    *largest = (*largest < 0.0f ? -1.0f : 1.0f) * inverse;
    *first = a * inverse;
    *second = b * inverse;
    return true;
}
