#include "tools/weather/FxSceneEmitters.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/render/VertexFormat.h"
#include "game/weather/SpecialEffectsFlameEmitter_G.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsWheelEmitter_G.h"
#include "tools/weather/FxScene.h"

#include <cmath>

namespace {

using TrackEmitter = SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>;

// The wheel emitter's track: emitted once a start, records attached to the wheel that fade out
// when removed (particle flags 0x1E), living 10 seconds once they fade by age.
constexpr uint32_t kSceneTrackSpawnMode = 3;
constexpr uint8_t kSceneTrackFlags = 0x1E;
constexpr float kSceneTrackLife = 10.0f;

// Layers and materials are small whole numbers; a scene's larger values are kept in range.
int32_t SceneWhole(float v)
{
    return static_cast<int32_t>(std::floor(std::fmin(std::fmax(v, -1.0f), 1000.0f)));
}

double ScenePrint(float v)
{
    return static_cast<double>(v);
}

/// A wheel that drives on by itself: each update moves it SPEED along its heading, which turns
/// TURN radians about y, before the emitter's own update.
class SceneTrack : public TrackEmitter {
public:
    void Update(float dt) override
    {
        SetPosition(position + Vec3f(std::cos(heading), 0.0f, std::sin(heading)) * speed);
        heading += turn;
        TrackEmitter::Update(dt);
    }
    float speed = 0.0f;
    float turn = 0.0f;
    float heading = 0.0f;
};

/// A wheel of a vehicle driving by: each update it moves on, finds whether it is in the puddle and
/// runs its effects, as the vehicle feeds its wheel emitters.
class SceneWheel : public SpecialEffectsWheelEmitter_G {
public:
    void Update(float dt) override
    {
        const Vec3f next = position + Vec3f(speed, 0.0f, 0.0f);
        SetVelocity(Vec3f(speed / dt, 0.0f, 0.0f));
        wheelSpin = speed / dt;
        waterDepth = next.x >= puddleStart && next.x <= puddleEnd ? depth : 0.0f;
        SetPosition(next);
        trailPoint = next;
        if (trail != nullptr)
            trail->SetPosition(next);
        UpdateWheelEffects();
        SpecialEffectsWheelEmitter_G::Update(dt);
    }
    float speed = 0.0f;
    float puddleStart = 0.0f;
    float puddleEnd = 0.0f;
    float depth = 0.0f;
};

void AddWheel(const std::vector<float>& n, SpecialEffectsManager_G& m)
{
    auto* wheel = new SceneWheel;
    m.AddEmitter(true, wheel);
    wheel->surfaceShares[SP_FLATEARTH] = 1.0f;
    wheel->SetGroundColour(0.45f, 0.35f, 0.25f, 1.0f);
    wheel->holdSimpleDust = 0;
    wheel->CreateSubEmitters(&m);
    wheel->Start();
    wheel->SetPosition(Vec3f(n[0], n[1], n[2]));
    wheel->SetPosition(Vec3f(n[0], n[1], n[2]));
    wheel->speed = n[3];
    wheel->puddleStart = n[4];
    wheel->puddleEnd = n[5];
    wheel->depth = n[6];
}

void AddFlame(const std::vector<float>& n, SpecialEffectsManager_G& m)
{
    auto* flame = new SpecialEffectsFlameEmitter_G;
    flame->SetDrawLayer(SceneWhole(n[0]));
    flame->SetMaterial(SceneWhole(n[1]));
    flame->SetParticlesPerSpawn(SpecialEffectsFlameEmitter_G::kQuads);
    flame->SetPosition(Vec3f(n[2], n[3], n[4]));
    flame->SetFlameDirection(Vec3f(n[5], n[6], n[7]));
    flame->SetFlameLength(n[8]);
    flame->SetSizeRange(n[9], n[9]);
    flame->SetBoost(n[10] != 0.0f ? 1 : 0);
    m.AddEmitter(true, flame);
    flame->Start();
}

void AddTrack(const std::vector<float>& n, SpecialEffectsManager_G& m)
{
    auto* track = new SceneTrack;
    track->SetDrawLayer(SceneWhole(n[0]));
    track->SetMaterial(SceneWhole(n[1]));
    track->SetPosition(Vec3f(n[2], n[3], n[4]));
    track->speed = n[5];
    track->turn = n[6];
    track->SetSpawnMode(kSceneTrackSpawnMode);
    track->SetParticleFlags(kSceneTrackFlags);
    track->SetMotionMode(1);
    track->SetSizeRange(0.5f * n[7], 0.5f * n[7]);
    track->SetLifeRange(kSceneTrackLife, kSceneTrackLife);
    // Flat ground: the wheel emitter gives the ground's up direction as the velocity and the
    // contact as the acceleration's first value.
    track->SetVelocityRange(Vec3f(0.0f, 1.0f, 0.0f), Vec3f(0.0f, 1.0f, 0.0f));
    track->SetAccelerationRange(Vec3f(1.0f, 0.0f, 0.0f), Vec3f(1.0f, 0.0f, 0.0f));
    m.AddTrailEmitter(track);
    track->Start();
}

} // namespace

bool BuildFxSceneEmitter(const FxSceneLine& line, SpecialEffectsManager_G& manager)
{
    if (line.keyword == "flame")
        AddFlame(line.numbers, manager);
    else if (line.keyword == "track")
        AddTrack(line.numbers, manager);
    else if (line.keyword == "wheel")
        AddWheel(line.numbers, manager);
    else
        return false;
    return true;
}

void AppendFxSceneEmitters(std::string& out, const SpecialEffectsManager_G& manager)
{
    int32_t flames = 0;
    for (const SpecialEffectsBaseEmitter_G* emitter : manager.emitters) {
        const auto* flame = dynamic_cast<const SpecialEffectsFlameEmitter_G*>(emitter);
        if (flame == nullptr)
            continue;
        const Float4& c = flame->boost != 0 ? flame->boostColour : flame->normalColour;
        AppendFormatLine(out, " flame %d length %.3f colour %.2f %.2f %.2f", flames++, ScenePrint(flame->flameLength),
                         ScenePrint(c.x), ScenePrint(c.y), ScenePrint(c.z));
        for (int32_t q = 0; q < flame->ParticleCount(); ++q) {
            const SpecialEffectsQuad_G::Corner* k = flame->Particles()[static_cast<size_t>(q)].corners;
            AppendFormatLine(out, "  quad %d %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f", q,
                             ScenePrint(k[0].position.x), ScenePrint(k[0].position.y), ScenePrint(k[0].position.z),
                             ScenePrint(k[1].position.x), ScenePrint(k[1].position.y), ScenePrint(k[1].position.z),
                             ScenePrint(k[2].position.x), ScenePrint(k[2].position.y), ScenePrint(k[2].position.z),
                             ScenePrint(k[3].position.x), ScenePrint(k[3].position.y), ScenePrint(k[3].position.z));
        }
    }
    int32_t tracks = 0;
    for (const TrackEmitter* track : manager.trailEmitters) {
        AppendFormatLine(out, " track %d records %d", tracks++, track->ParticleCount());
        for (int32_t i = 0; i < track->ParticleCount(); ++i) {
            const SpecialEffectsRibbonTrail_G& r = track->Particles()[static_cast<size_t>(i)];
            AppendFormatLine(out, "  record %d points %u state %u kept %d opacity %.3f", i, r.points.GetCount(),
                             static_cast<unsigned>(r.motionMode), r.frozen != 0 ? 1 : 0, ScenePrint(HalfToFloat(r.currentOpacity)));
        }
    }
}
