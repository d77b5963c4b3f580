#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"

#include <cstdint>

/// One quad of a screen projection (mud, water, screen dirt): its start values, its current place
/// on the screen (x and y from -1 to 1, y up), angle, half size and colour, how it moves and grows,
/// the texture coordinates of its four corners and its effect material (an entry of the effect
/// material table).
struct FxProjectionQuad {
    Vec2f size0{1.0f, 1.0f};
    Vec2f position0;
    Float4 colour0{0.5f, 0.5f, 0.5f, 1.0f};
    Vec2f growth0;
    Vec2f velocity0;
    float angle0 = 0.0f;
    Vec3f position;
    float angle = 0.0f;
    Vec2f size{1.0f, 1.0f};
    Float4 colour{0.5f, 0.5f, 0.5f, 1.0f};
    Vec2f growth;
    Vec2f velocity;
    Vec2f uv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    float birthTime = 0.0f;  ///< the effect clock at creation
    float life = 1.0f;       ///< seconds
    int32_t material = 30;

    /// The current values from the start values.
    void CopyStart();
    /// Texture coordinates from a rectangle (x, y, w, h): (x, y + h), (x + w, y + h), (x + w, y), (x, y).
    void SetRectangle(float x, float y, float w, float h);
};

/// A screen projection: a list of quads that the effects manager draws in its projection pass,
/// each removed once it has lived its life. The manager writes its clock into the projection
/// before each update and owns it once added. Main thread; seconds.
class SpecialEffectsProjection_G {
public:
    virtual ~SpecialEffectsProjection_G() = default;
    /// A quad with the default values, born now; null where the projection makes its own quads.
    virtual FxProjectionQuad* AddQuad();
    /// Removes every quad whose birth time plus life is below the clock (later quads move down).
    virtual void Update(float dt);

    int32_t drawLayer = 32;
    float effectsClock = 0.0f;  ///< the manager's clock, copied before each update
    DynArray_Z<FxProjectionQuad, 8> quads;

protected:
    /// The quad's age-faded alpha, movement and growth over dt.
    void Animate(FxProjectionQuad& q, float dt) const;
};

/// Mud splats thrown on the screen by the player's wheels, at the bottom edge.
class SpecialEffectsMudProjection_G : public SpecialEffectsProjection_G {
public:
    SpecialEffectsMudProjection_G() { drawLayer = 33; }
    FxProjectionQuad* AddQuad() override;
    void Update(float dt) override;

    Float4 colour{0.5f, 0.5f, 0.5f, 1.0f};
};

/// Water on the lens: rain drops gathering towards the edges and splashes from driving through
/// water, sliding outward with the vehicle's speed.
class SpecialEffectsWaterProjection_G : public SpecialEffectsProjection_G {
public:
    /// A rain drop.
    FxProjectionQuad* AddQuad() override;
    void Update(float dt) override;
    /// A splash on the left half for the first pair of wheels, the right half for the second, anywhere for both.
    virtual FxProjectionQuad* AddSplash(uint8_t firstPair, uint8_t secondPair);

    Vec3f velocity;
};

/// The dirt frame around the screen edges, shown while the player's vehicle is dirtier than 0.1,
/// its opacity following the dirt.
class SpecialEffectsDirtScreen_G : public SpecialEffectsProjection_G {
public:
    /// Makes no quad: the frame makes its own four.
    FxProjectionQuad* AddQuad() override;
    /// Follows the dirt of the local player's vehicle (none without one).
    void Update(float dt) override;
    /// The frame for a dirt amount (and whether there is a player to read it from).
    void Follow(float dt, bool player, float dirt);

    Float4 colour{0.5f, 0.5f, 0.5f, 1.0f};
};
