#pragma once

#include "game/weather/SpecialEffectsOrientedBillboard_G.h"
#include "game/weather/SpecialEffectsTank_G.h"

#include <vector>

class SpecialEffectsCloudTank_G;
class SpecialEffectsManager_G;

/// Thunderstorms: while the storm intensity is at least 0.95 it plays the storm loop (sound 103),
/// throws lightning bolts at random places around the player, draws each bolt (but the in-cloud
/// flashes of style 2) as a tall billboard of the effects manager's shared stream that fades out,
/// flashes player 0's screen when a bolt strikes ahead of the vehicle, plays a clap (sounds 99 to
/// 102) at the last bolt and lights the cloud tank from the first four bolts. Below 0.95 the loop
/// stops, nothing is drawn and the cloud lights go off. Owned by the effects manager's tank list;
/// main thread; seconds, metres.
class SpecialEffectsThunder_G : public SpecialEffectsTank_G {
public:
    enum Parameter : int32_t {
        kIntervalLow = 5230,
        kIntervalHigh = 5231,
        kDriftLow = 5232,
        kDriftHigh = 5233,
        kDistanceLow = 5234,
        kDistanceHigh = 5235,
        kKeptA = 5238,
        kKeptB = 5239,
        kBrightness = 5240,
        kLifeLow = 5241,
        kLifeHigh = 5242,
        kWidthRatio = 5243,
        kCloudOffset = 5245,
        kSecondBolt = 5246,
        kThunderSpeedFactor = 2202,
    };
    static constexpr float kStormThreshold = 0.95f;
    static constexpr int32_t kStormSound = 103;
    static constexpr int32_t kFirstClapSound = 99;
    static constexpr int32_t kInCloudStyle = 2;
    static constexpr float kLightRadius = 2000.0f;
    static constexpr float kFadeTime = 0.3f;
    static constexpr float kClapRange = 30000.0f;

    struct Bolt {
        float texturePhase = 0.0f;
        float height = 0.0f;
        float width = 0.0f;
        float lifeLeft = 0.0f;
        float fadeTime = kFadeTime;
        float opacity = 0.0f;
        float kept = 0.0f;
        Vec3f groundPoint;
        Vec3f topPoint;
        Vec3f drift;
        int32_t style = 0;
    };

    /// cloudTank: the weather manager's cloud tank (lights and base height), or null.
    explicit SpecialEffectsThunder_G(SpecialEffectsCloudTank_G* cloudTank = nullptr);
    /// Stops the storm loop.
    ~SpecialEffectsThunder_G() override;

    void ResetParticle(int32_t index) override;
    /// n particles; nothing drawn before the first strike.
    void Start(int32_t count) override;
    void Update(float dt) override;
    void* GetParticles() override;
    void BuildVertexBuffer(Renderer_Z&) override { rebuild = 0; }
    /// Stores k; the active count follows the live bolts.
    void SetIntensity(float k) override { stormIntensity = k; }
    /// The fog amount into the first float (the tank draws through the shared stream).
    void FillShaderConstants(Float4* registers) override;

    /// Appends a bolt around the tank position.
    void MakeBolt();
    /// Plays a clap at the last bolt and flashes the screen when it strikes ahead of the vehicle.
    void Strike();

    std::vector<SpecialEffectsOrientedBillboard_G> particles;
    float frameDivisor = 4.0f;
    float boltTimer = 0.0f;
    float stormIntensity = 0.0f;
    std::vector<Bolt> bolts;
    SpecialEffectsCloudTank_G* cloudTank = nullptr;
    /// The weather manager's fog amount, given by the weather each frame.
    float fogAmount = 0.0f;
    /// The effects manager whose material table gives the bolts' material; may be null.
    SpecialEffectsManager_G* effects = nullptr;
    /// Strikes and screen flashes since the tank was made.
    int32_t strikeCount = 0;
    int32_t flashCount = 0;

private:
    void LightClouds();
    void WriteParticles();
};
