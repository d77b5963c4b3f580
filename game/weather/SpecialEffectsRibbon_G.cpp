#include "game/weather/SpecialEffectsRibbon_G.h"

SpecialEffectsRibbon_G::SpecialEffectsRibbon_G()
{
    segmentLength = 0.029f;
    segmentLengthSq = 0.000841f;
    for (int i = 0; i < 4; ++i)
        points.Add(position);
    vertexCount = 0;
}

void SpecialEffectsRibbon_G::Update(float dt)
{
    SpecialEffectsParticle_G::Update(dt);
    const uint32_t count = points.GetCount();
    if (count == 0)
        return;
    points[0] = position;
    // The threshold and the length are separate: a ribbon given a longer length still snaps every
    // segment beyond the threshold to it.
    for (uint32_t i = 0; i + 1 < count; ++i) {
        const Vec3f d = points[i] - points[i + 1];
        const float lengthSq = d.LengthSq();
        if (lengthSq > segmentLengthSq)
            points[i + 1] = points[i] - d * (segmentLength / d.Length());
    }
}

void SpecialEffectsRibbon_G::ResetPoints()
{
    for (Vec3f& p : points)
        p = position;
}
