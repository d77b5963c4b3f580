/*
 * Runs a thunderstorm from one intensity value: Update keeps the storm loop playing, counts down
 * to the next strike, ages the bolts and then hands them to the cloud lights and the billboards.
 * MakeBolt appends a bolt with random place, life and style, and Strike must follow it, since it
 * works on the newest bolt. Bolts live in their own list; the particle array is only an output,
 * refilled on each storm frame. The active count comes from the drawable bolts, not from the count
 * given to Start.
 */
#include "game/weather/SpecialEffectsThunder_G.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/maths/WellRandom.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexFormat.h"
#include "engine/scene/Material_Z.h"
#include "game/agents/FlashScreenFx_G.h"
#include "game/agents/LocalPlayer.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/SpecialEffectsCloudTank_G.h"
#include "game/weather/SpecialEffectsManager_G.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

SpecialEffectsThunder_G::SpecialEffectsThunder_G(SpecialEffectsCloudTank_G* cloud) : cloudTank(cloud)
{
    ownBuffer = 0;
    geometryKind = kOrientedBillboards;
    viewDistance = 5000.0f;
    drawLayer = 23;
    ribbonMode = 1;
}

SpecialEffectsThunder_G::~SpecialEffectsThunder_G()
{
    // The storm loop would play on without its tank.
    if (Game_SoundMgr* sounds = Game_SoundMgr::Current())
        sounds->StopVoice(soundVoices[0]);
}

void SpecialEffectsThunder_G::ResetParticle(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= particles.size())
        return;
    SpecialEffectsOrientedBillboard_G& p = particles[static_cast<size_t>(index)];
    p.age = 0.0f;
    p.life = 1.0f;
    p.opacityCurve = &ParticleCurveOne;
    p.sizeCurve = &ParticleCurveLinear;
    p.colour[0] = p.colour[1] = p.colour[2] = FloatToHalf(10.0f);
    p.baseOpacity = 1.0f;
    p.size = 5.0f;
    p.textureScale = 0.05f;
    p.textureOffset = 0.0f;
    p.flags = 0;
}

void SpecialEffectsThunder_G::Start(int32_t count)
{
    // The array is sized before the base Start, which calls ResetAll and so ResetParticle here;
    // indices outside the array are ignored there.
    particles.resize(static_cast<size_t>(std::max(count, 0)));
    SpecialEffectsTank_G::Start(count);
    // The base has just set active to count. Zero keeps the still unplaced particles from being
    // drawn until Update counts real bolts.
    active = 0;
}

void* SpecialEffectsThunder_G::GetParticles()
{
    // The pointer holds only until the next Start, whose resize may move the array.
    return particles.empty() ? nullptr : particles.data();
}

void SpecialEffectsThunder_G::FillShaderConstants(Float4* registers)
{
    registers[0].x = fogAmount;
}

void SpecialEffectsThunder_G::MakeBolt()
{
    Bolt& bolt = bolts.emplace_back();
    // The remainder of a negative number is negative in C++, so abs folds it back: -7 % 4 is -3
    // and gives style 3.
    bolt.style = std::abs(NextWellRandom() % 4);
    const float driftLow = FxTankParameter(kDriftLow);
    const float spread = driftLow + RandomUnit() * (FxTankParameter(kDriftHigh) - driftLow);
    bolt.drift.z = spread * (2.0f * RandomF() - 1.0f);
    bolt.drift.x = spread * (2.0f * RandomF() - 1.0f);
    // With the divisor 4 the phase is 0, 0.25 or 0.5, the left edge of a quarter-wide strip of the
    // texture.
    bolt.texturePhase = static_cast<float>(NextWellRandom() % 3) / frameDivisor;
    const float distanceLow = FxTankParameter(kDistanceLow);
    const float d = distanceLow + RandomUnit() * (FxTankParameter(kDistanceHigh) - distanceLow);
    const float a = RandomUnit() * 2.0f * std::numbers::pi_v<float>;
    // This turns the vector (d, d) by the angle a, so the ground point lies d times the square
    // root of 2 away: d = 100 lands about 141 m from the tank.
    bolt.groundPoint = Vec3f(position.x + d * (std::cos(a) - std::sin(a)), position.y,
                             position.z + d * (std::sin(a) + std::cos(a)));
    // Without a ground the bolt keeps the tank's own height as its foot.
    if (FxTankGround* ground = FxTankGround::Current())
        bolt.groundPoint.y = ground->BaseFractal(bolt.groundPoint.x, bolt.groundPoint.z);
    const float base = cloudTank != nullptr ? cloudTank->cloudHeight : 0.0f;
    bolt.topPoint = Vec3f(bolt.groundPoint.x, position.y + FxTankParameter(kCloudOffset) + base, bolt.groundPoint.z);
    bolt.height = bolt.topPoint.y - bolt.groundPoint.y;
    bolt.width = bolt.height * FxTankParameter(kWidthRatio);
    const float lifeLow = FxTankParameter(kLifeLow);
    bolt.lifeLeft = lifeLow + RandomF() * (FxTankParameter(kLifeHigh) - lifeLow);
    bolt.fadeTime = kFadeTime;
    bolt.kept = FxTankParameter(bolt.style == kInCloudStyle ? kKeptB : kKeptA);
}

void SpecialEffectsThunder_G::Strike()
{
    ++strikeCount;
    // The list must not be empty here. When two bolts were made together, only the second gets the
    // flash and the clap.
    const Bolt& last = bolts.back();
    Game_SoundMgr* sounds = Game_SoundMgr::Current();
    const float gain = sounds != nullptr ? AmbientWeatherGain(sounds, sounds->weatherVolume.thunder, kThunderSpeedFactor)
                                         : 0.0f;
    if (last.style != kInCloudStyle) {
        const float dx = last.groundPoint.x - position.x;
        const float dz = last.groundPoint.z - position.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        Vec3f heading;
        // The offset is in metres, not normalised, so with a unit heading a strike 1000 m away
        // passes as soon as it lies more than half a metre ahead.
        if (GetLocalPlayerForward(heading) && heading.x * dx + heading.z * dz > 0.5f) {
            ++flashCount;
            const Renderer_Z* r = gData.renderer;
            FlashScreenFx_G::OfPlayer(0).Flash({1.0f, 1.0f, 1.0f, 0.45f * (1.0f - distance / FxTankParameter(kDistanceHigh))},
                                               0.0f, 0.0f, r != nullptr ? static_cast<float>(r->Width()) : 0.0f,
                                               r != nullptr ? static_cast<float>(r->Height()) : 0.0f);
        }
    }
    SoundRequest clap;
    // The factor just under 4 keeps the truncated offset within 0 to 3 even for a draw of exactly
    // 1.
    if (sounds != nullptr && sounds->FindSound(clap, kFirstClapSound + static_cast<int32_t>(RandomF() * 3.9999f))) {
        clap.position = last.groundPoint;
        clap.range = kClapRange;
        clap.volume = gain;
        sounds->PlaySound(clap);
    }
}

void SpecialEffectsThunder_G::LightClouds()
{
    if (cloudTank == nullptr)
        return;
    for (int32_t k = 0; k < SpecialEffectsCloudTank_G::kLightCount; ++k) {
        // Lights beyond the live bolts are set to zero, or a light would stay on after its bolt
        // was erased. In-cloud bolts take a light too, though they get no billboard.
        if (static_cast<size_t>(k) < bolts.size()) {
            const Bolt& bolt = bolts[static_cast<size_t>(k)];
            cloudTank->SetLight(k, bolt.topPoint, bolt.opacity * FxTankParameter(kBrightness));
        } else {
            cloudTank->SetLight(k, Vec3f(), 0.0f);
        }
    }
}

void SpecialEffectsThunder_G::WriteParticles()
{
    size_t next = 0;
    const float brightness = FxTankParameter(kBrightness);
    for (const Bolt& bolt : bolts) {
        // Skipped bolts use up no particle, so the written ones stay packed at the front. The
        // style test and the size limit must match those in Update, or active would cover stale
        // particles.
        if (bolt.style == kInCloudStyle)
            continue;
        if (next == particles.size())
            break;
        SpecialEffectsOrientedBillboard_G& p = particles[next++];
        p.position = Vec3f(bolt.groundPoint.x, bolt.groundPoint.y + bolt.height / 2.0f, bolt.groundPoint.z);
        // The size is a half height measured from the middle: a bolt 600 m tall is centred 300 m
        // above its foot with size 300.
        p.size = bolt.height / 2.0f;
        p.currentSize = FloatToHalf(bolt.width / 2.0f);
        p.textureRect[0] = FloatToHalf(bolt.texturePhase);
        p.textureRect[1] = FloatToHalf(0.0f);
        p.textureRect[2] = FloatToHalf(bolt.texturePhase + 0.25f);
        p.textureRect[3] = FloatToHalf(1.0f);
        p.colour[0] = p.colour[1] = p.colour[2] = FloatToHalf(brightness);
        p.currentOpacity = FloatToHalf(bolt.opacity);
        p.rotation = fogAmount;
        p.opacityCurve = &ParticleCurveOne;
        p.sizeCurve = &ParticleCurveOne;
    }
}

void SpecialEffectsThunder_G::Update(float dt)
{
    SpecialEffectsTank_G::Update(dt);
    Game_SoundMgr* sounds = Game_SoundMgr::Current();
    if (stormIntensity < kStormThreshold) {
        if (sounds != nullptr)
            sounds->StopVoice(soundVoices[0]);
        // The bolts and the timer are left as they are, so a returning storm carries on with them.
        active = 0;
        // The lights of the last storm frame would stay lit over a calm sky.
        if (cloudTank != nullptr)
            for (int32_t k = 0; k < SpecialEffectsCloudTank_G::kLightCount; ++k)
                cloudTank->SetLight(k, Vec3f(), 0.0f);
        return;
    }
    if (sounds != nullptr) {
        if (!sounds->IsVoicePlaying(soundVoices[0])) {
            SoundRequest loop;
            if (sounds->FindSound(loop, kStormSound)) {
                loop.kind = SoundRequest::kLoop;
                sounds->PlayVoice(loop, &soundVoices[0]);
            }
        }
        // The volume is set each frame to follow the intensity: 0.95 gives 0, 1.2 gives 0.5, and
        // 1.45 or more gives full volume before the ambient gain.
        if (Game_SoundMgr::Voice* voice = sounds->GetVoice(soundVoices[0]))
            voice->volume = std::clamp((stormIntensity - kStormThreshold) * 2.0f, 0.0f, 1.0f) *
                            AmbientWeatherGain(sounds, sounds->weatherVolume.thunder, kThunderSpeedFactor);
    }
    // The timer starts at 0, so the first storm frame strikes at once.
    if (boltTimer <= 0.0f) {
        const float low = FxTankParameter(kIntervalLow);
        boltTimer = low + RandomF() * (FxTankParameter(kIntervalHigh) - low);
        MakeBolt();
        if (RandomUnit() < FxTankParameter(kSecondBolt))
            MakeBolt();
        Strike();
    } else {
        boltTimer -= dt;
    }
    float nearest = 99999.0f;
    int32_t counted = 0;
    bool anyCounted = false;
    // The index moves on only past a bolt that is kept, because erase shifts the next bolt into
    // the same place.
    for (size_t i = 0; i < bolts.size();) {
        Bolt& bolt = bolts[i];
        bolt.lifeLeft -= dt;
        if (bolt.lifeLeft < 0.0f) {
            bolts.erase(bolts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Opacity holds at 1 until the last 0.3 s, then falls in a straight line: 0.15 s left
        // gives 0.5.
        bolt.opacity = std::max(0.0f, std::min(bolt.lifeLeft, bolt.fadeTime)) / bolt.fadeTime;
        if (bolt.style == kInCloudStyle) {
            bolt.groundPoint += bolt.drift * dt;
            bolt.topPoint += bolt.drift * dt;
        } else if (static_cast<size_t>(counted) < particles.size()) {
            // Only as many bolts as there are particles are drawn and counted.
            ++counted;
            anyCounted = true;
            nearest = std::min(nearest, (bolt.groundPoint - position).Length());
        }
        ++i;
    }
    // With no drawable bolt the last depth key stays, instead of the 99999 starting value.
    if (anyCounted)
        drawBias = nearest;
    active = counted;
    // Both calls read the opacities just computed and rely on expired bolts being gone already.
    LightClouds();
    WriteParticles();
    if (effects != nullptr && fxMaterial >= 0 && static_cast<size_t>(fxMaterial) < effects->fxMaterials.size()) {
        auto* material = dynamic_cast<Material_Z*>(effects->fxMaterials[static_cast<size_t>(fxMaterial)].material.Get());
        // While the bitmaps are not there the billboards are held back for this frame only, as
        // active is counted afresh in the next one; sound and cloud lights go on.
        if (material != nullptr && material->RequestBitmaps(Material_Z::kAllLayers, 0.0f) == nullptr)
            active = 0;
    }
}
