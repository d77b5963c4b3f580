#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"

#include <cstdint>

/// One quad of a screen projection (mud, water, screen dirt): its current place on the screen,
/// angle, half size, colour, the texture coordinates of its four corners and its effect material.
struct FxProjectionQuad {
    Vec3f position;
    float angle = 0.0f;
    Vec2f size;
    Float4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    Vec2f uv[4];
    int32_t material = 0;
};

/// A screen projection (least form of the base of the projections): a list of quads that the
/// effects manager draws in its last pass. Owned by the manager's projection list once added.
/// Main thread.
class SpecialEffectsProjection_G {
public:
    virtual ~SpecialEffectsProjection_G() = default;
    virtual void Update(float dt) { (void)dt; }

    int32_t drawLayer = 31;
    DynArray_Z<FxProjectionQuad, 8> quads;
};
