#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "game/weather/SpecialEffectsTank_G.h"

#include <cstdint>

class WeatherManager_G;

/// The weather's cloud tank: a ring of billboard clouds around the camera, drawn from a vertex
/// buffer of its own. Clouds live on a disc of `radius` around the tank; as the tank moves, clouds
/// beyond `outerRadius` die and dead ones come back on the ring between `radius` and
/// `outerRadius`, at most every 10 seconds, until the weather's cloud amount is met. The thunder
/// lights the clouds through the four lights, and reads the cloud height. The weather code owns
/// it. Main thread; seconds, metres.
class SpecialEffectsCloudTank_G : public SpecialEffectsTank_G {
public:
    static constexpr int32_t kLightCount = 4;
    static constexpr float kLightRange = 2000.0f;
    static constexpr float kRespawnPeriod = 10.0f;
    /// Moving the tank farther than this at once respawns every cloud.
    static constexpr float kRespawnJump = 1000.0f;
    /// Redraws of a too-near position allowed in all, for a reset and for one revival.
    static constexpr int32_t kResetRedraws = 1024;
    static constexpr int32_t kRevivalRedraws = 64;
    static constexpr uint32_t kVertexBytes = 32;
    /// Parameter table entries: size scale, heights, radius, spacing, largest and smallest size.
    static constexpr int32_t kParamSizeScale = 5201;
    static constexpr int32_t kParamHeightHigh = 5202;
    static constexpr int32_t kParamHeightLow = 5203;
    static constexpr int32_t kParamRadius = 5206;
    static constexpr int32_t kParamSpacing = 5207;
    static constexpr int32_t kParamSizeMax = 5208;
    static constexpr int32_t kParamSizeMin = 5209;

    /// One cloud (32 bytes).
    struct Cloud {
        Vec3f position;          ///< on the ground plane; the height is the tank's
        int32_t variant = 0;     ///< 0..3: which quarter of the cloud texture
        float distance = 0.0f;   ///< to the tank's position
        float width = 0.0f;
        float height = 0.0f;
        uint8_t alive = 0;
        uint8_t mirrored = 0;
    };

    SpecialEffectsCloudTank_G();
    ~SpecialEffectsCloudTank_G() override;

    /// The cloud array resized to count; capacity = active = count; running; ResetAll.
    void Start(int32_t count) override;
    /// Places every cloud again: the first floor(cloud amount x capacity) on the disc, the others
    /// (dead) on the ring.
    void ResetAll() override;
    /// Reads the settings, follows the weather's cloud amount and, every 10 s, retires far clouds,
    /// revives dead ones on the ring and sorts them alive first, farthest first.
    void Update(float dt) override;
    /// None: the clouds live in their own array.
    void* GetParticles() override;
    /// Makes the buffer on first use and writes four vertices for every cloud.
    void BuildVertexBuffer(Renderer_Z& renderer) override;
    /// A move of more than 1000 respawns every cloud at once.
    void SetPosition(const Vec3f& v) override;
    /// Lights, cloud amount, brightness, light range, radii and the cloud height (packet type 9).
    void FillShaderConstants(Float4* registers) override;

    /// Light index (0..3) shines from that point with that intensity, over 2000 metres.
    void SetLight(int32_t index, const Vec3f& direction, float intensity);
    /// The settings from the parameter table.
    void ReadSettings();
    /// The weather's cloud amount at the tank's position (1 without a weather manager).
    float CloudAmountHere() const;
    int32_t CloudCount() const { return static_cast<int32_t>(clouds.GetCount()); }

    float cloudHeightFactor = 0.0f;
    uint8_t heightLocked = 0;
    float heightHigh = 0.0f;
    float heightLow = 0.0f;
    float sizeMin = 0.0f;
    float sizeMax = 0.0f;
    float minSpacing = 0.0f;
    float innerRadius = 0.0f;
    float radius = 0.0f;
    float outerRadius = 0.0f;
    float cloudAmount = 0.0f;
    int32_t liveClouds = 0;
    float respawnPeriod = kRespawnPeriod;
    float respawnTimer = 0.0f;
    Vec3f lightDirection[kLightCount];
    float lightIntensity[kLightCount] = {};
    float lightRange[kLightCount] = {};
    float brightness = 0.5f;
    float cloudHeight = 0.0f;
    DynArray_Z<Cloud, 8> clouds;
    /// The weather whose cloud amount the tank follows, set by its creator; none counts as 1.
    const WeatherManager_G* weather = nullptr;

private:
    /// A position on the disc (within radius) or on the ring (radius to outerRadius).
    Vec3f DrawPosition(bool onDisc) const;
    /// Whether an alive cloud among the first `before` lies nearer than the spacing (horizontally).
    bool Crowded(const Vec3f& p, uint32_t before) const;
    void InitCloud(Cloud& cloud) const;
    /// Dead clouds back on the ring, in order, until target are alive or the redraws run out.
    void Revive(int32_t target);
};
