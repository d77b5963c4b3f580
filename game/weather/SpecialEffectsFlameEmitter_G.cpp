#include "game/weather/SpecialEffectsFlameEmitter_G.h"

#include "game/weather/SpecialEffectsManager_G.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Float4 kFlameNormalColour{2.0f, 1.6f, 0.4f, 1.0f};
constexpr Float4 kFlameBoostColour{1.2f, 1.2f, 3.0f, 1.0f};
// The flicker: 10% of the length at 8 radians per second.
constexpr float kFlameFlicker = 0.1f;
constexpr float kFlameFlickerRate = 8.0f;
// The cap stands this far ahead of the emitter along the flame, the sheets' bases as far behind.
constexpr float kFlameCapAhead = 0.05f;

} // namespace

SpecialEffectsFlameEmitter_G::~SpecialEffectsFlameEmitter_G() = default;

void SpecialEffectsFlameEmitter_G::Pause()
{
    SpecialEffectsEmitter_G<SpecialEffectsQuad_G>::Pause();
    particles.clear();
}

void SpecialEffectsFlameEmitter_G::SetFlameDirection(const Vec3f& direction)
{
    const float lengthSq = direction.LengthSq();
    if (!(lengthSq > 0.0f) || !std::isfinite(lengthSq))
        return;
    flameDirection = direction / std::sqrt(lengthSq);
}

void SpecialEffectsFlameEmitter_G::Update(float dt)
{
    flameClock += dt;
    // The flame runs no particle update: a released flame, emptied when it stopped, finishes here
    // so that the manager deletes it.
    if (stopping != 0 && particles.empty())
        finished = 1;
    if (paused != 0)
        return;
    if (particles.empty()) {
        needsSetup = 1;
        Spawn();
        if (particles.empty())
            return;
    }
    if (needsSetup != 0)
        SetUpQuads();
    BuildQuads();
}

void SpecialEffectsFlameEmitter_G::SetUpQuads()
{
    needsSetup = 0;
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    if (manager != nullptr) {
        const FxMaterialTable& table = manager->GetFxTable();
        if (fxMaterial >= 0 && static_cast<size_t>(fxMaterial) < table.size())
            std::copy(std::begin(table[static_cast<size_t>(fxMaterial)].rect),
                      std::end(table[static_cast<size_t>(fxMaterial)].rect), rect);
    }
    const float x = rect[0];
    const float y = rect[1];
    const float w = rect[2];
    const float h = rect[3];
    const float xm = x + 0.5f * w;
    capCoords[0] = Vec2f(xm, y);
    capCoords[1] = Vec2f(x + w, y);
    capCoords[2] = Vec2f(xm, y + h);
    capCoords[3] = Vec2f(x + w, y + h);
    sheetCoords[0] = Vec2f(x, y + h);
    sheetCoords[1] = Vec2f(xm, y + h);
    sheetCoords[2] = Vec2f(x, y);
    sheetCoords[3] = Vec2f(xm, y);
    const size_t quads = std::min(particles.size(), static_cast<size_t>(kQuads));
    for (size_t q = 0; q < quads; ++q)
        for (int k = 0; k < 4; ++k)
            particles[q].corners[k].uv = q == 0 ? capCoords[k] : sheetCoords[k];
    normalColour = kFlameNormalColour;
    boostColour = kFlameBoostColour;
}

void SpecialEffectsFlameEmitter_G::BuildQuads()
{
    const Vec3f& d = flameDirection;
    const float length = flameLength * (1.0f + kFlameFlicker * std::sin(kFlameFlickerRate * flameClock));
    // e and f span the plane across the flame; the sheets stand at 45 degrees to the plane
    // through the flame and X. Scaling leaves a near-zero vector as it is, so a flame along X has
    // quads of no width.
    const Vec3f axisX(1.0f, 0.0f, 0.0f);
    Vec3f e = Vec3f::Cross(d, Vec3f::Cross(axisX, d));
    e.SetLength(1.0f);
    Vec3f f = Vec3f::Cross(e, d);
    f.SetLength(1.0f);
    Vec3f a = e - f;
    Vec3f b = e + f;
    a.SetLength(size.current);
    b.SetLength(size.current);
    const Vec3f cap = position + d * kFlameCapAhead;
    const Vec3f base = position - d * kFlameCapAhead;
    const Vec3f tip = d * length;
    const Vec3f corners[kQuads][4] = {
        {cap + a, cap - b, cap + b, cap - a},
        {base + a, base - a, base + a + tip, base - a + tip},
        {base + b, base - b, base + b + tip, base - b + tip},
    };
    const Float4& colour = boost != 0 ? boostColour : normalColour;
    const size_t quads = std::min(particles.size(), static_cast<size_t>(kQuads));
    for (size_t q = 0; q < quads; ++q) {
        for (int k = 0; k < 4; ++k) {
            particles[q].corners[k].position = corners[q][k];
            particles[q].corners[k].colour = colour;
        }
    }
}
