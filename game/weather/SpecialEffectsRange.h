#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"

// The random ranges of an emitter's configuration: a current value drawn between a minimum and
// a maximum with the effects' generator (RandomUnit: the low 23 bits of the next WELL512 word
// under the exponent of 1.0, minus 1). Setting a range draws its current value at once.

/// One float.
struct SpecialEffectsRange {
    float current = 0.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;

    void Set(float low, float high);
    void Redraw();
};

/// A vector: set with one common draw for the three components, redrawn with one draw each.
struct SpecialEffectsVectorRange {
    Vec3f current;
    Vec3f minimum;
    Vec3f maximum;

    void Set(const Vec3f& low, const Vec3f& high);
    void Redraw();
};

/// A colour (red, green, blue, alpha): one common draw for the four, when set and when redrawn.
struct SpecialEffectsColourRange {
    Float4 current{1.0f, 1.0f, 1.0f, 1.0f};
    Float4 minimum{1.0f, 1.0f, 1.0f, 1.0f};
    Float4 maximum{1.0f, 1.0f, 1.0f, 1.0f};

    void Set(const Float4& low, const Float4& high);
    void Redraw();
};
