/*
 * Recycles a fixed set of rain splashes over a ring of ground points and keeps the rain sounds and
 * the streak tank in step with them. Start sizes the lists, ResetAll staggers the ages, and Update
 * ages the splashes and lets RespawnSplashes rewrite the quads that are due. That works with a
 * cursor instead of a search, which relies on the splashes coming due in list order. Intensity,
 * position and wind are passed on to the rain tank.
 */
#include "game/weather/SpecialEffectsSplashTank_G.h"

#include "engine/maths/ShuffleRandom.h"
#include "engine/maths/WellRandom.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/render/VertexFormat.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsRainTank_G.h"

#include <algorithm>
#include <cmath>

// The rain tank is given the parameter and not the member, because effects is declared after
// rainTank and is not yet set at that point.
SpecialEffectsSplashTank_G::SpecialEffectsSplashTank_G(SpecialEffectsManager_G* manager)
    : rainTank(new SpecialEffectsRainTank_G(manager)), effects(manager)
{
    geometryKind = kOrientedBillboards;
    viewDistance = FxTankParameter(kRadius);
    drawLayer = kDrawLayer;
    if (effects != nullptr)
        effects->AddTank(rainTank);
}

SpecialEffectsSplashTank_G::~SpecialEffectsSplashTank_G()
{
    // The loops would play on without their tank, and the rain tank would stay in the list.
    StopVoices();
    if (effects != nullptr)
        effects->RemoveTank(rainTank);
    else
        delete rainTank;
}

void SpecialEffectsSplashTank_G::StopVoices()
{
    Game_SoundMgr* sounds = Game_SoundMgr::Current();
    for (SoundVoiceRef& voice : soundVoices) {
        if (sounds != nullptr)
            sounds->StopVoice(voice);
        else
            voice = SoundVoiceRef{};
    }
}

void SpecialEffectsSplashTank_G::Stop()
{
    running = 0;
    splashes.clear();
    rainTank->Stop();
}

void SpecialEffectsSplashTank_G::Start(int32_t count)
{
    // A negative count would turn into a huge size_t in the resize below.
    count = std::max(count, 0);
    // Sized before the base Start, so that GetParticles and ResetAll already see the new list.
    splashes.resize(static_cast<size_t>(count));
    SpecialEffectsTank_G::Start(count);
    rainTank->Start(kStreaksPerSplash * count);
    // Three points per splash vary the places: with 100 splashes, all live, splash 0 takes points
    // 0, 100 and 200 before it returns to 0.
    impactPoints.assign(static_cast<size_t>(3 * count), Vec3f());
    impactCursor = 0;
    float rect[4];
    FxMaterialRectangle(effects, fxMaterial, rect);
    uPair[0] = 0.0f;
    uPair[1] = kFrameWidth;
    vPair[0] = rect[1];
    vPair[1] = rect[1] + rect[3];
    const float zero[4] = {};
    const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    WriteFxTankQuad(vertexTemplate, zero, {uPair[0], uPair[1], vPair[1], vPair[0]}, ones);
}

void SpecialEffectsSplashTank_G::ResetAll()
{
    const float period = FxTankParameter(kPeriod);
    const int32_t n = std::min(active, static_cast<int32_t>(splashes.size()));
    for (int32_t i = 0; i < n; ++i) {
        SpecialEffectsOrientedBillboard_G& s = splashes[static_cast<size_t>(i)];
        // Four active splashes and a period of 1 get 1, 0.75, 0.5 and 0.25: the first is due at
        // once and the others follow in list order, as RespawnSplashes expects. RespawnSplashes
        // leaves life alone, so it remains the phase that WriteSplash stores. With active at 0 the
        // loop does not run, so nothing is divided by zero.
        s.life = s.age = period * (1.0f - static_cast<float>(i) / static_cast<float>(active));
        s.size = kHeight;
        s.textureScale = NextWellRandom() > 0 ? kFrameWidth : -kFrameWidth;
        s.colour[0] = s.colour[1] = s.colour[2] = FloatToHalf(1.0f);
    }
    respawnCursor = 0;
}

void SpecialEffectsSplashTank_G::SetIntensity(float k)
{
    SpecialEffectsTank_G::SetIntensity(k);
    rainTank->SetIntensity(k);
}

void SpecialEffectsSplashTank_G::SetPosition(const Vec3f& v)
{
    SpecialEffectsTank_G::SetPosition(v);
    rainTank->SetPosition(v);
}

void* SpecialEffectsSplashTank_G::GetParticles()
{
    return splashes.empty() ? nullptr : splashes.data();
}

// Swaps only the u edges: vertices 0 and 1 take the left one, 2 and 3 the right. The template is
// shared, so this has to come before the WriteSplash it is meant for.
void SpecialEffectsSplashTank_G::SetTemplateMirror(bool positive)
{
    const float left = positive ? uPair[0] : uPair[1];
    const float right = positive ? uPair[1] : uPair[0];
    for (int k = 0; k < 4; ++k)
        vertexTemplate[k].uv[0] = FloatToHalf(k < 2 ? left : right);
}

void SpecialEffectsSplashTank_G::WriteSplash(FxTankVertex* out, const SpecialEffectsOrientedBillboard_G& splash)
{
    for (int k = 0; k < 4; ++k) {
        out[k] = vertexTemplate[k];
        out[k].data[0] = splash.position.x;
        out[k].data[1] = splash.position.y;
        out[k].data[2] = splash.position.z;
        out[k].data[3] = splash.life;
    }
}

void SpecialEffectsSplashTank_G::UpdateVoices()
{
    Game_SoundMgr* sounds = Game_SoundMgr::Current();
    if (sounds == nullptr)
        return;
    const int32_t symbols[2] = {kLightRainSound, kHeavyRainSound};
    for (int v = 0; v < 2; ++v) {
        // Checked on every call, so a loop that ended or could not be found is tried again at the
        // next update.
        if (sounds->IsVoicePlaying(soundVoices[v]))
            continue;
        SoundRequest request;
        if (sounds->FindSound(request, symbols[v])) {
            request.kind = SoundRequest::kLoop;
            sounds->PlayVoice(request, &soundVoices[v]);
        }
    }
    Game_SoundMgr::Voice* light = sounds->GetVoice(soundVoices[0]);
    Game_SoundMgr::Voice* heavy = sounds->GetVoice(soundVoices[1]);
    if (light == nullptr || heavy == nullptr)
        return;
    // The two volumes add up to half the gain at any amount of rain: with 250 active of 1000,
    // light gets 0.375 and heavy 0.125 of it.
    const float r = capacity > 0 ? static_cast<float>(active) / static_cast<float>(capacity) : 0.0f;
    const float gain = AmbientWeatherGain(sounds, sounds->weatherVolume.rain, kRainSpeedFactor);
    light->volume = 0.5f * gain * (1.0f - r);
    heavy->volume = 0.5f * gain * r;
}

void SpecialEffectsSplashTank_G::Update(float dt)
{
    rainTank->wind = wind;
    SpecialEffectsTank_G::Update(dt);
    // The manager points the primitive record at the buffer again every frame.
    rebuild = 1;
    if (active == 0 || FxTankGround::Current() == nullptr) {
        StopVoices();
        return;
    }
    UpdateVoices();
    const int32_t live = std::min(active, static_cast<int32_t>(splashes.size()));
    for (int32_t i = 0; i < live; ++i)
        splashes[static_cast<size_t>(i)].age += dt;
    // The active count can fall below the cursor: at 80 with only 50 active, it starts again from
    // 0.
    if (respawnCursor >= active)
        respawnCursor = 0;
    // The ages above advance even before there is a buffer; the fmod in RespawnSplashes later
    // removes the surplus periods.
    if (vertexBuffer == nullptr || live == 0)
        return;
    RespawnSplashes();
}

void SpecialEffectsSplashTank_G::RespawnSplashes()
{
    const float period = FxTankParameter(kPeriod);
    const float radius = viewDistance;
    const int32_t live = std::min(active, static_cast<int32_t>(splashes.size()));
    const auto points = static_cast<int32_t>(impactPoints.size());
    FxTankGround* ground = FxTankGround::Current();
    // The limit bounds the buffer locks of one update; splashes left over stay due and go first
    // next time. Testing live and points here also keeps the modulos below from dividing by zero.
    for (int32_t n = 0; n < kMaxRespawns && respawnCursor < live && points > 0; ++n) {
        SpecialEffectsOrientedBillboard_G& splash = splashes[static_cast<size_t>(respawnCursor)];
        // Ages fall along the list from the cursor on, so the first splash that is not due ends
        // the search.
        if (splash.age < period)
            break;
        Vec3f& point = impactPoints[static_cast<size_t>(impactCursor)];
        // A point is reused while it stays in range and redrawn only after the player has moved
        // away. The draw fills a box, so with a radius of 10 an offset of (9, 9) is about 12.7
        // away and is drawn anew on its next turn.
        if ((point - position).LengthSq() > radius * radius) {
            // Braces draw x, y and z in that order, as a call's arguments would not be.
            point = Vec3f{position.x + radius * (2.0f * RandomF() - 1.0f), position.y + radius * (2.0f * RandomF() - 1.0f),
                          position.z + radius * (2.0f * RandomF() - 1.0f)};
            // Replaces the random y with the ground height plus the splash's size. The y draw
            // still advances the random sequence, so dropping it would change the numbers that
            // follow.
            point.y = (ground != nullptr ? ground->Altitude(point.x, point.z) : 0.0f) + splash.size;
        }
        splash.textureScale = -splash.textureScale;
        SetTemplateMirror(splash.textureScale > 0.0f);
        splash.position = point;
        // Keeps the overshoot, so the splash stays in step with its phase: age 1.3 with period 0.5
        // becomes 0.3. A period of 0 has no remainder, hence the test.
        splash.age = period > 0.0f ? std::fmod(splash.age, period) : 0.0f;
        const uint32_t offset = static_cast<uint32_t>(respawnCursor) * 4u * sizeof(FxTankVertex);
        // Locks just this splash's four vertices. If the lock fails, the old quad stays and the
        // cursors still move on.
        if (auto* out = static_cast<FxTankVertex*>(vertexBuffer->Lock(offset, 4u * sizeof(FxTankVertex), 0))) {
            WriteSplash(out, splash);
            vertexBuffer->Unlock();
        }
        ++respawnCount;
        impactCursor = (impactCursor + 1) % points;
        respawnCursor = (respawnCursor + 1) % live;
    }
}

void SpecialEffectsSplashTank_G::BuildVertexBuffer(Renderer_Z& renderer)
{
    // Filled only when created: Update sets rebuild every frame, and a full rewrite each time
    // would undo the point of writing single splashes.
    if (vertexBuffer == nullptr) {
        const uint32_t bytes = static_cast<uint32_t>(capacity) * 4u * sizeof(FxTankVertex);
        vertexBuffer = renderer.CreateVertexBuffer(bytes, Renderer_Z::kPooledBufferFlags);
        if (vertexBuffer != nullptr) {
            if (auto* out = static_cast<FxTankVertex*>(vertexBuffer->Lock(0, bytes, 0))) {
                for (int32_t i = 0; i < capacity; ++i) {
                    SpecialEffectsOrientedBillboard_G none;
                    // The buffer covers the whole capacity, so places beyond the list get a
                    // default billboard instead of unset memory.
                    WriteSplash(out + 4 * i, static_cast<size_t>(i) < splashes.size() ? splashes[static_cast<size_t>(i)] : none);
                }
                vertexBuffer->Unlock();
            }
        }
    }
    primitiveRecord->vertexBuffer = vertexBuffer;
    primitiveRecord->stride = sizeof(FxTankVertex);
    rebuild = 0;
}

void SpecialEffectsSplashTank_G::FillShaderConstants(Float4* c)
{
    c[0] = {FxTankParameter(kShapeFirst), FxTankParameter(kShapeFirst + 1), FxTankParameter(kShapeFirst + 2),
            FxTankParameter(kShapeFirst + 3)};
    c[1] = {0.0f, 0.0f, 0.0f, FxTankParameter(kRadius)};
    c[2] = {FxTankParameter(kShapeFirst + 4), FxTankParameter(kShapeFirst + 5), FxTankParameter(kShapeFirst + 6), 0.0f};
    c[3] = {0.0f, 0.0f, kFrameWidth, 0.0f};
    // The 16 is the frame count behind kFrameWidth, so the two must change together.
    c[4] = {effects != nullptr ? effects->fxClock : 0.0f, FxTankParameter(kPeriod), 16.0f, 0.0f};
}
