#pragma once

#include "engine/maths/Vec2f.h"
#include "engine/render/Float4.h"
#include "game/weather/SpecialEffectsParticle_G.h"

/// A particle drawn as a free quad: the particle record and its four corners, each with its own
/// position, colour and texture coordinate (least form).
struct SpecialEffectsQuad_G : SpecialEffectsParticle_G {
    struct Corner {
        Vec3f position;
        float spare = 0.0f;
        Float4 colour{1.0f, 1.0f, 1.0f, 1.0f};
        Vec2f uv;
    };
    Corner corners[4];
};
