/*
 * Moves and fades quads in screen coordinates for mud, water and a dirt frame. Adding a quad
 * stamps it with effectsClock, fills its start values and ends with CopyStart, which moves them
 * into the current values that the updates change. Mud and water updates first drop expired quads
 * through the base, then animate the rest, while the dirt screen makes and clears its own four.
 * Ages are the clock minus the birth time, so the clock must be current before a quad is added or
 * updated. Returned pointers lead into the list itself and must not be kept across a removal,
 * which moves later quads down.
 */
#include "game/weather/SpecialEffectsProjection_G.h"

#include "engine/kernel/ParameterStore.h"
#include "engine/maths/WellRandom.h"
#include "game/agents/LocalPlayer.h"
#include "game/agents/ZoneValueSet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kScreenPi = 3.14159265f;
constexpr float kScreenSplatLife = 4.0f;

// Without a store each number reads as 0.
float ScreenParameter(int32_t n)
{
    const ParameterStore* table = GetParameterStore();
    return table != nullptr ? table->Get(n) : 0.0f;
}

// A whole number from 0 to count - 1.
int32_t ScreenRandomIndex(int32_t count)
{
    // The minimum guards against a product that reaches count itself. With a count of 3, a draw of
    // 0.7 gives 2.1, cut to 2.
    return std::min(static_cast<int32_t>(RandomUnit() * static_cast<float>(count)), count - 1);
}

FxProjectionQuad& NewScreenQuad(DynArray_Z<FxProjectionQuad, 8>& quads, float clock)
{
    FxProjectionQuad& q = quads[quads.Add(FxProjectionQuad{})];
    q.birthTime = clock;
    return q;
}

// Splats sit at the bottom edge, higher towards the sides.
float ScreenBottomEdgeY(float x)
{
    // For draws from 0 to 1 the height runs from -1 to -0.7 at the middle and from -1 to 0 at
    // either side.
    return RandomUnit() * (0.7f * std::fabs(x) + 0.3f) - 1.0f;
}

} // namespace

// Call it after the last start value is set, since later changes do not carry over by themselves.
// The exception is the alpha of colour0, which the fading reads again at each update.
void FxProjectionQuad::CopyStart()
{
    size = size0;
    position = Vec3f(position0.x, position0.y, 0.0f);
    colour = colour0;
    growth = growth0;
    velocity = velocity0;
    angle = angle0;
}

void FxProjectionQuad::SetRectangle(float x, float y, float w, float h)
{
    uv[0] = {x, y + h};
    uv[1] = {x + w, y + h};
    uv[2] = {x + w, y};
    uv[3] = {x, y};
}

FxProjectionQuad* SpecialEffectsProjection_G::AddQuad()
{
    FxProjectionQuad& q = NewScreenQuad(quads, effectsClock);
    q.CopyStart();
    return &q;
}

void SpecialEffectsProjection_G::Update(float)
{
    uint32_t i = 0;
    while (i < quads.GetCount()) {
        // The index stays after a removal because the next quad has moved into this slot; stepping
        // on would skip it.
        if (quads[i].birthTime + quads[i].life < effectsClock)
            quads.RemoveAt(i);
        else
            ++i;
    }
}

void SpecialEffectsProjection_G::Animate(FxProjectionQuad& q, float dt) const
{
    const float t = effectsClock - q.birthTime;
    // The alpha is worked out afresh from the age, while position and size build up step by step.
    // An age of 1 in a life of 4 leaves three quarters of the start alpha.
    q.colour.w = q.life > 0.0f ? (1.0f - t / q.life) * q.colour0.w : 0.0f;
    q.position.x += dt * q.velocity.x;
    q.position.y += dt * q.velocity.y;
    q.size = q.size + Vec2f(dt * q.growth.x, dt * q.growth.y);
}

FxProjectionQuad* SpecialEffectsMudProjection_G::AddQuad()
{
    FxProjectionQuad& q = NewScreenQuad(quads, effectsClock);
    q.life = kScreenSplatLife;
    const float s = RandomBetween(ScreenParameter(5522), ScreenParameter(5523));
    q.size0 = {s, s};
    // Drawn before the height, whose range depends on it.
    const float x = RandomSigned();
    q.position0 = {x, ScreenBottomEdgeY(x)};
    q.angle0 = RandomSigned() * kScreenPi;
    // The splat takes the projection's colour, which the player's wheels pull toward the ground's.
    q.colour0 = colour;
    q.material = 32 + ScreenRandomIndex(3);
    q.CopyStart();
    return &q;
}

void SpecialEffectsMudProjection_G::Update(float dt)
{
    // Expired quads go first, as an age beyond the life would give Animate a negative alpha.
    SpecialEffectsProjection_G::Update(dt);
    for (FxProjectionQuad& q : quads)
        Animate(q, dt);
}

FxProjectionQuad* SpecialEffectsWaterProjection_G::AddQuad()
{
    FxProjectionQuad& q = NewScreenQuad(quads, effectsClock);
    q.life = kScreenSplatLife;
    const float s = RandomBetween(ScreenParameter(5516), ScreenParameter(5517));
    q.size0 = {s, s};
    // The square roots of uniform draws gather the drops towards the edges. Each draw is a
    // statement of its own: the operands of a product are taken in no set order.
    const float xReach = std::sqrt(RandomUnit());
    const float x = xReach * (RandomUnit() < 0.5f ? -1.0f : 1.0f);
    const float yReach = std::sqrt(RandomUnit());
    const float y = yReach * (RandomUnit() < 0.5f ? -1.0f : 1.0f);
    q.position0 = {x, y};
    q.angle0 = RandomSigned() * kScreenPi;
    // Set on adding, so the layer stays at the base's 32 until the first drop or splash.
    drawLayer = 34;
    // One of 38 to 41, each with its own quarter: 41 leaves 3, so its rectangle starts at (0.5,
    // 0.5).
    q.material = 38 + ScreenRandomIndex(4);
    // The four quarters of the splash texture.
    const float qx = static_cast<float>((q.material - 38) % 2) * 0.5f;
    const float qy = static_cast<float>((q.material - 38) / 2) * 0.5f;
    q.SetRectangle(qx, qy, 0.5f, 0.5f);
    q.CopyStart();
    return &q;
}

FxProjectionQuad* SpecialEffectsWaterProjection_G::AddSplash(uint8_t firstPair, uint8_t secondPair)
{
    FxProjectionQuad& q = NewScreenQuad(quads, effectsClock);
    q.life = kScreenSplatLife;
    const float s = RandomBetween(ScreenParameter(5518), ScreenParameter(5519));
    q.size0 = {s, s};
    float x = RandomSigned();
    // A zero flag keeps the splash off that pair's side: no first pair forces it right, no second
    // pair forces it left. If both are zero the later test decides, and it goes left.
    if (firstPair == 0)
        x = std::fabs(x);
    if (secondPair == 0)
        x = -std::fabs(x);
    const float y = ScreenBottomEdgeY(x);
    q.position0 = {x, y};
    // The velocity points away from the screen's centre at 0.05 per second. The length test avoids
    // a division by zero at the centre.
    const float length = std::sqrt(x * x + y * y);
    if (length > 0.0f)
        q.velocity0 = {x / length * 0.05f, y / length * 0.05f};
    q.growth0 = {0.05f, 0.05f};
    // Born slightly in the past: 4 / 256 is about 0.016 seconds, so the fade has already begun.
    q.birthTime -= q.life / 256.0f;
    drawLayer = 34;
    q.material = 35 + ScreenRandomIndex(3);
    q.CopyStart();
    return &q;
}

void SpecialEffectsWaterProjection_G::Update(float dt)
{
    SpecialEffectsProjection_G::Update(dt);
    // At rest k is 0 and the velocity below becomes (0, -0.05), straight down. From a speed of 2
    // on, k is 1, the two 0.05 terms cancel, and only an outward slide of 0.05 remains.
    const float k = std::clamp(0.5f * velocity.Length(), 0.0f, 1.0f);
    const float radial = std::clamp(0.05f * k, 0.0f, 0.2f);
    for (FxProjectionQuad& q : quads) {
        const float t = effectsClock - q.birthTime;
        q.colour.w = q.life > 0.0f ? (1.0f - t / q.life) * q.colour0.w : 0.0f;
        const float length = std::sqrt(q.position.x * q.position.x + q.position.y * q.position.y);
        const float vx = length > 0.0f ? q.position.x / length * radial : 0.0f;
        const float vy = length > 0.0f ? q.position.y / length * radial : 0.0f;
        // Drops slide outward with speed and sink slowly at rest, stretching along their way.
        q.velocity = {k * vx, k * (vy + 0.05f) - 0.05f};
        // Growth is the velocity turned by minus the angle into the quad's own axes, sign kept. At
        // a quarter turn, (0, -0.05) becomes (-0.05, 0).
        const float c = std::cos(-q.angle);
        const float s = std::sin(-q.angle);
        q.growth = {q.velocity.x * c - q.velocity.y * s, q.velocity.x * s + q.velocity.y * c};
        q.position.x += dt * q.velocity.x;
        q.position.y += dt * q.velocity.y;
        q.size = q.size + Vec2f(dt * q.growth.x, dt * q.growth.y);
    }
}

// Code that adds through the base class has to accept null here.
FxProjectionQuad* SpecialEffectsDirtScreen_G::AddQuad()
{
    return nullptr;
}

void SpecialEffectsDirtScreen_G::Update(float dt)
{
    // The dirt set is the third of the vehicle's wear sets; its amount 1 is how dirty it is.
    const ZoneValueSet* sets = GetLocalPlayerWearSets();
    Follow(dt, sets != nullptr, sets != nullptr ? sets[2].zones[1] : 0.0f);
}

void SpecialEffectsDirtScreen_G::Follow(float dt, bool player, float dirt)
{
    struct Edge {
        Vec2f size, position;
        float u0, u1, v0, v1;
    };
    // Each strip takes the matching border of the texture: the left one u from 0 to 0.1, the right
    // one u from 0.9 to 1.
    static constexpr Edge kEdges[] = {
        {{1.7777778f, 0.05f}, {0.0f, 0.95f}, 0.0f, 1.0f, 0.0f, 0.05f},
        {{1.7777778f, 0.25f}, {0.0f, -0.75f}, 0.0f, 1.0f, 0.75f, 1.0f},
        {{0.17777778f, 0.7f}, {-0.9f, 0.2f}, 0.0f, 0.1f, 0.05f, 0.75f},
        {{0.17777778f, 0.7f}, {0.9f, 0.2f}, 0.9f, 1.0f, 0.05f, 0.75f},
    };
    const float d = player ? dirt : 0.0f;
    // The count test makes the frame once when the dirt passes 0.1, not at every update.
    if (quads.GetCount() == 0 && d > 0.1f) {
        for (const Edge& e : kEdges) {
            FxProjectionQuad& q = NewScreenQuad(quads, effectsClock);
            q.life = 100.0f;
            q.size0 = e.size;
            q.position0 = e.position;
            q.SetRectangle(e.u0, e.v0, e.u1 - e.u0, e.v1 - e.v0);
            q.CopyStart();
        }
    } else if (quads.GetCount() != 0 && d <= 0.1f) {
        quads.Clear();
    }
    // The branches meet at 1 for d = 0.5; 0.75 gives 1.5, so the alpha can pass 1.
    const float a = d <= 0.5f ? 2.0f * d : 2.0f * (d - 0.5f) + 1.0f;
    for (FxProjectionQuad& q : quads) {
        // The alpha set by Animate is replaced below by the dirt's own.
        Animate(q, dt);
        // Dirt quads never expire.
        q.life += dt;
        q.colour = Float4{colour.x * 3.0f, colour.y * 3.0f, colour.z * 3.0f, player ? a : colour.w};
    }
}
