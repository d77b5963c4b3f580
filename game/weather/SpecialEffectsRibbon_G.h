#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"
#include "game/weather/SpecialEffectsParticle_G.h"

/// A particle drawn as a ribbon along its polyline (least form): two vertices a point, the ribbon
/// turned about its normal, width = width times widthScale. Owns its point array.
class SpecialEffectsRibbon_G : public SpecialEffectsParticle_G {
public:
    /// Ribbon flags: u walks the length, the width tapers to the end, the ribbon keeps its normal.
    static constexpr uint32_t kUByLength = 0x1;
    static constexpr uint32_t kTaper = 0x4;
    static constexpr uint32_t kOwnNormal = 0x20;

    SpecialEffectsRibbon_G() = default;
    SpecialEffectsRibbon_G(const SpecialEffectsRibbon_G&) = delete;
    SpecialEffectsRibbon_G& operator=(const SpecialEffectsRibbon_G&) = delete;
    ~SpecialEffectsRibbon_G() { points.Free(); }

    DynArray_Z<Vec3f, 8> points;
    Vec3f normal{0.0f, 1.0f, 0.0f};
    float width = 0.1f;
    float widthScale = 1.0f;
    float uStart = 0.0f;
    float uScale = 1.0f;
};
