#pragma once

#include "engine/maths/Vec2f.h"
#include "engine/render/Float4.h"
#include "game/weather/SpecialEffectsParticle_G.h"

/// A particle drawn as a free quad from four corners that the emitters using quads (flame, water
/// and Y emitters) fill: each its own position and texture coordinate; the drawing takes the
/// first corner's colour for all four.
struct SpecialEffectsQuad_G : SpecialEffectsParticle_G {
    struct Corner {
        Vec3f position;
        float spare = 0.0f;               ///< not read by the drawing
        Float4 colour{1.0f, 1.0f, 1.0f, 1.0f};
        Vec2f uv;
    };

    void Update(float dt) override;

    Corner corners[4];
};
