#pragma once

#include "engine/maths/Vec2f.h"
#include "engine/render/Float4.h"
#include "game/weather/SpecialEffectsEmitter_G.h"

#include <cstdint>

/// An exhaust flame: three textured quads rebuilt every update at the emitter's position, a cap
/// facing along the flame and two crossed sheets that flicker in length. The vehicle aims it, sets
/// its length, its size and its material, gives it three quads per spawn and switches its boost
/// colour. Owned by the effects manager's lists; main thread; seconds, metres.
class SpecialEffectsFlameEmitter_G : public SpecialEffectsEmitter_G<SpecialEffectsQuad_G> {
public:
    static constexpr int32_t kQuads = 3;

    ~SpecialEffectsFlameEmitter_G() override;
    /// As the template's; then every quad goes.
    void Pause() override;
    /// Counts the flame's clock; while running, makes the quads when it has none and rebuilds them.
    void Update(float dt) override;

    void SetFlameLength(float length) { flameLength = length; }
    /// Stores the direction scaled to length 1; a zero (or not finite) vector keeps the previous
    /// direction.
    void SetFlameDirection(const Vec3f& direction);
    void SetBoost(uint8_t on) { boost = on; }

    uint8_t needsSetup = 1;               ///< the next update writes the texture coordinates and colours
    float flameLength = 0.0f;             ///< length of the sheets before flicker
    Vec3f flameDirection{0.0f, 0.0f, -1.0f};
    float flameClock = 0.0f;              ///< seconds, the sum of the updates' dt
    uint8_t boost = 0;                    ///< selects the boost colour
    Vec2f capCoords[4];                   ///< the right half of the texture rectangle
    Vec2f sheetCoords[4];                 ///< the left half, bases on its bottom row
    Float4 normalColour;
    Float4 boostColour;

private:
    void SetUpQuads();
    void BuildQuads();
};
