/*
 * Normalises x, y and z in place and scales w by the same factor, keeping a plane's offset
 * consistent.
 */
#include "engine/physics/Vec4f.h"

bool NormalizeVec4Robust(Vec4f& v)
{
    const float largest = MaxF(AbsF(v.x), MaxF(AbsF(v.y), AbsF(v.z)));
    if (largest == 0.0f)
        return false;
    const Vec4f scaled = v * (1.0f / largest);
    v = scaled * (1.0f / scaled.Xyz().Length());
    return true;
}

bool NormalizePlane(Vec4f& v)
{
    const float lengthSq = v.Xyz().LengthSq();
    if (lengthSq <= 1e-6f)
        return false;
    // (0, 2, 0, 6) becomes (0, 1, 0, 3).
    v = v * (1.0f / SqrtF(lengthSq));
    return true;
}
