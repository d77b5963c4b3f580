/*
 * Copies lights into a fixed array and lists, per drawn object, those overlapping its sphere, as
 * pointers into that array that must be selected again once the lights are refilled.
 */
#include "engine/render/LightSet.h"

int32_t LightSet::AppendLight(const LightRecord& record)
{
    if (lightCount >= kCapacity)
        return kCapacity - 1;
    lights[lightCount] = record;
    return lightCount++;
}

void LightSet::SelectTouching(const Sphere& sphere, bool withContacts)
{
    touchingCount = 0;
    if (withContacts && contactCount != 0)
        contactCount = 0;
    for (int32_t i = 0; i < lightCount; ++i) {
        const LightRecord& light = lights[i];
        const Vec3f d = light.sphere.centre - sphere.centre;
        const float reach = light.sphere.radius + sphere.radius;
        // Squares are compared to avoid a root: radii 3 and 2 give 25, so centres exactly 5 apart
        // are skipped.
        if (d.LengthSq() >= reach * reach)
            continue;
        if (touchingCount == kCapacity)
            break;
        touching[touchingCount++] = &light;
        if (!withContacts)
            continue;
        // Past the last record the contacts share it rather than run off the list.
        const int32_t index = contactCount < kCapacity ? contactCount++ : kCapacity - 1;
        contacts[index].light = &light;
        contactPointers[index] = &contacts[index];
    }
    // Also runs without contacts, and then copies the count left by the earlier contact pass.
    contactCopyCount = contactCount;
}
