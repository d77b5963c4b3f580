#pragma once

#include "game/weather/FxTankSupport.h"
#include "game/weather/SpecialEffectsOrientedBillboard_G.h"
#include "game/weather/SpecialEffectsTank_G.h"

#include <vector>

class SpecialEffectsManager_G;
class SpecialEffectsRainTank_G;

/// Rain at the player: the splashes of drops on the ground around the player, small quads of the
/// tank's own buffer that the vertex program animates through the 16 frames of the splash texture,
/// each splash respawned at a ground point when its period ends; the two looping rain sounds
/// (104 and 105), cross-faded with the rain amount; and the rain tank of the falling streaks,
/// which it makes, starts with twelve streaks per splash, stops and feeds. Splash vertex data:
/// (position, phase). Registers of FillShaderConstants (five float4):
///   c0 = (p5030, p5031, p5032, p5033)
///   c1 = (0, 0, 0, R)              the splash radius, parameter 5037
///   c2 = (p5034, p5035, p5036, 0)
///   c3 = (0, 0, 1/16, 0)           the width of one frame
///   c4 = (effects clock, P, 16, 0) the period (parameter 5039) and the frame count
/// Owned by the effects manager's tank list; main thread; seconds, metres.
class SpecialEffectsSplashTank_G : public SpecialEffectsTank_G {
public:
    enum Parameter : int32_t {
        kShapeFirst = 5030,   ///< 5030 to 5033 go to c0, 5034 to 5036 to c2
        kRadius = 5037,
        kPeriod = 5039,
        kRainSpeedFactor = 2200,
    };
    static constexpr int32_t kDrawLayer = 17;
    static constexpr int32_t kStreaksPerSplash = 12;
    static constexpr int32_t kMaxRespawns = 32;
    static constexpr int32_t kLightRainSound = 104;
    static constexpr int32_t kHeavyRainSound = 105;
    static constexpr float kFrameWidth = 1.0f / 16.0f;
    static constexpr float kHeight = 0.2f;
    static constexpr int32_t kRegisterCount = 5;

    /// Makes the rain tank and puts it into the effects manager's list, when there is one (it
    /// keeps it itself otherwise).
    explicit SpecialEffectsSplashTank_G(SpecialEffectsManager_G* effects);
    /// Stops both loops and takes the rain tank out of the manager's list (or deletes its own).
    ~SpecialEffectsSplashTank_G() override;

    /// Not running, the splashes emptied, the rain tank stopped.
    void Stop() override;
    /// n splashes, 12 n streaks, 3 n impact points at zero, the vertex template.
    void Start(int32_t count) override;
    /// Spreads the splashes over one period and mirrors each at random.
    void ResetAll() override;
    void Update(float dt) override;
    void* GetParticles() override;
    void BuildVertexBuffer(Renderer_Z& renderer) override;
    void SetIntensity(float k) override;
    void SetPosition(const Vec3f& v) override;
    void FillShaderConstants(Float4* registers) override;

    /// Both loops stopped.
    void StopVoices();

    int32_t respawnCursor = 0;
    int32_t impactCursor = 0;
    std::vector<Vec3f> impactPoints;
    std::vector<SpecialEffectsOrientedBillboard_G> splashes;
    SpecialEffectsRainTank_G* rainTank = nullptr;
    float uPair[2] = {0.0f, kFrameWidth};
    float vPair[2] = {0.0f, 1.0f};
    FxTankVertex vertexTemplate[4];
    SpecialEffectsManager_G* effects = nullptr;
    /// Splashes respawned since the tank was made.
    int32_t respawnCount = 0;

private:
    void SetTemplateMirror(bool positive);
    void WriteSplash(FxTankVertex* out, const SpecialEffectsOrientedBillboard_G& splash);
    void UpdateVoices();
    void RespawnSplashes();
};
