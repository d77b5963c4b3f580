/*
 * Scatters billboard clouds around the tank and writes them out as vertices. Start sizes the array
 * and drops the old buffer, ResetAll places every cloud, and Update, whenever its timer runs out,
 * retires, revives and sorts them so that the live ones lead the array. Both set rebuild, which
 * BuildVertexBuffer clears once the vertices are written. Height, lights and brightness travel
 * through FillShaderConstants instead, so changing them needs no new vertices.
 */
#include "game/weather/SpecialEffectsCloudTank_G.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/maths/WellRandom.h"
#include "engine/render/Float4.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/render/VertexFormat.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/WeatherManager_G.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr uint8_t kCloudKind = 30;
/// The shader mode of the cloud billboards (the cloud program).
constexpr int32_t kCloudLayer = 39;
/// The cloud texture of the FX table.
constexpr int32_t kCloudMaterial = 14;
/// Its magnitude sorts the clouds behind every other effect; negative draws them additively.
constexpr float kCloudDepth = -65000.0f;
constexpr uint16_t kCloudStride = 32;

/// The 32-byte vertex of a cloud billboard; every corner carries the cloud's position.
struct CloudVertex {
    float position[4] = {};
    uint16_t size[4] = {};     ///< halves: the size triple and 0.5
    uint16_t corner[2] = {};   ///< halves: +- width, +- height
    uint16_t uv[2] = {};       ///< halves
};
// The buffer is sized with kVertexBytes and drawn with kCloudStride, both 32, so a change to this
// struct has to change them too.
static_assert(sizeof(CloudVertex) == 32);

// Corner signs in the order of the shared quad index buffer.
constexpr float kCloudCornerX[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
constexpr float kCloudCornerY[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
// The quarter of the cloud texture of each variant: its smallest u and v.
constexpr float kCloudVariantU[4] = {0.0f, 0.5f, 0.5f, 0.0f};
constexpr float kCloudVariantV[4] = {0.0f, 0.0f, 0.5f, 0.5f};

float GroundDistance(const Vec3f& a, const Vec3f& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

SpecialEffectsCloudTank_G::SpecialEffectsCloudTank_G()
{
    geometryKind = kCloudKind;
    drawLayer = kCloudLayer;
    fxMaterial = kCloudMaterial;
    ownBuffer = 1;
    drawBias = kCloudDepth;
    // Start places clouds by these radii and the spacing, and can be called before the first
    // Update.
    ReadSettings();
}

SpecialEffectsCloudTank_G::~SpecialEffectsCloudTank_G()
{
    clouds.Free();
}

void SpecialEffectsCloudTank_G::ReadSettings()
{
    heightHigh = FxTankParameter(kParamHeightHigh);
    heightLow = FxTankParameter(kParamHeightLow);
    sizeMin = FxTankParameter(kParamSizeMin);
    sizeMax = FxTankParameter(kParamSizeMax);
    minSpacing = FxTankParameter(kParamSpacing);
    radius = FxTankParameter(kParamRadius);
    // A radius of 1000 gives 800 and 1250. The inner radius plays no part in placing clouds; it
    // only goes to the shader.
    innerRadius = 0.8f * radius;
    outerRadius = 1.25f * radius;
}

float SpecialEffectsCloudTank_G::CloudAmountHere() const
{
    return weather != nullptr ? weather->GetCloudAmountAt(position) : 1.0f;
}

void SpecialEffectsCloudTank_G::SetLight(int32_t index, const Vec3f& direction, float intensity)
{
    if (index < 0 || index >= kLightCount)
        return;
    lightDirection[index] = direction;
    lightIntensity[index] = intensity;
    lightRange[index] = kLightRange;
}

void SpecialEffectsCloudTank_G::Start(int32_t count)
{
    clouds.SetCount(static_cast<uint32_t>(std::max(count, 0)), false, Cloud{});
    // A negative count is taken as 0, which leaves an empty tank that makes no vertex buffer.
    capacity = active = std::max(count, 0);
    running = 1;
    // The buffer holds capacity clouds: a new count needs a new one.
    if (vertexBuffer != nullptr && gData.renderer != nullptr)
        gData.renderer->ReleaseVertexBuffer(vertexBuffer);
    vertexBuffer = nullptr;
    // The record must not go on pointing at the released buffer; BuildVertexBuffer sets it again.
    primitiveRecord->vertexBuffer = nullptr;
    ResetAll();
}

Vec3f SpecialEffectsCloudTank_G::DrawPosition(bool onDisc) const
{
    const float a = std::numbers::pi_v<float> * RandomSigned();
    const float d = onDisc ? radius * RandomUnit() : RandomBetween(radius, outerRadius);
    // This is the direction (1, 1) turned by the angle a, with length root 2, hence the SetLength
    // before it is scaled by d. The y stays 0 because the shader constants carry the height.
    Vec3f way(std::cos(a) - std::sin(a), 0.0f, std::sin(a) + std::cos(a));
    way.SetLength(1.0f);
    return Vec3f(position.x, 0.0f, position.z) + way * d;
}

// Dead clouds do not count, so Revive can check against the whole array: the cloud it is placing
// is still dead and cannot crowd itself.
bool SpecialEffectsCloudTank_G::Crowded(const Vec3f& p, uint32_t before) const
{
    for (uint32_t j = 0; j < before; ++j)
        if (clouds[j].alive != 0 && GroundDistance(clouds[j].position, p) < minSpacing)
            return true;
    return false;
}

// The position must be set before this call, since the distance is measured from it. The cloud
// comes out alive.
void SpecialEffectsCloudTank_G::InitCloud(Cloud& cloud) const
{
    ShuffleRandom& random = SharedRandom();
    cloud.distance = GroundDistance(cloud.position, position);
    // A random value of 0.6 gives floor(2.4) = 2; the clamp keeps a value of exactly 1 from giving
    // 4.
    cloud.variant = std::clamp(static_cast<int32_t>(std::floor(4.0f * random.Next())), 0, 3);
    cloud.height = random.FloatRange(sizeMin, sizeMax);
    cloud.width = random.FloatRange(sizeMin, sizeMax);
    // The first quarter of the texture holds the widest cloud.
    if (cloud.variant == 0)
        cloud.width *= 1.15f;
    cloud.alive = 1;
    cloud.mirrored = random.Next() > 0.5f ? 1 : 0;
}

void SpecialEffectsCloudTank_G::ResetAll()
{
    const float c = std::clamp(CloudAmountHere(), 0.0f, 1.0f);
    // An amount of 0.5 with 25 clouds gives floor(12.5) = 12 live ones.
    const auto target = static_cast<int32_t>(std::floor(c * static_cast<float>(capacity)));
    liveClouds = target;
    // One budget for the whole reset, which bounds its time in a tank too dense for the spacing.
    // Once it is spent, the remaining clouds keep their first draw even when crowded.
    int32_t redraws = kResetRedraws;
    for (uint32_t i = 0; i < clouds.GetCount(); ++i) {
        Cloud& cloud = clouds[i];
        const bool onDisc = static_cast<int32_t>(i) < target;
        cloud.position = DrawPosition(onDisc);
        // Only the clouds before this one are compared; the later ones still hold positions from
        // before the reset.
        while (redraws > 0 && Crowded(cloud.position, i)) {
            cloud.position = DrawPosition(onDisc);
            --redraws;
        }
        InitCloud(cloud);
        // Has to follow InitCloud, which marks every cloud alive.
        cloud.alive = onDisc ? 1 : 0;
    }
    active = liveClouds;
    rebuild = 1;
}

void SpecialEffectsCloudTank_G::Revive(int32_t target)
{
    int32_t redraws = kRevivalRedraws;
    for (uint32_t i = 0; i < clouds.GetCount() && liveClouds < target; ++i) {
        Cloud& cloud = clouds[i];
        if (cloud.alive != 0)
            continue;
        Vec3f p = DrawPosition(false);
        while (Crowded(p, clouds.GetCount())) {
            // Unlike a reset, a revival never accepts a crowded place: when the redraws are used
            // up, the remaining clouds stay dead until a later pass.
            if (redraws == 0)
                return;
            p = DrawPosition(false);
            --redraws;
        }
        cloud.position = p;
        InitCloud(cloud);
        ++liveClouds;
    }
}

void SpecialEffectsCloudTank_G::Update(float dt)
{
    SpecialEffectsTank_G::Update(dt);
    ReadSettings();
    if (heightLocked == 0)
        cloudHeight = heightLow + (heightHigh - heightLow) * cloudHeightFactor;
    cloudAmount = CloudAmountHere();
    const auto target =
        static_cast<int32_t>(std::floor(std::clamp(cloudAmount, 0.0f, 1.0f) * static_cast<float>(capacity)));
    active = liveClouds;
    respawnTimer -= dt;
    if (respawnTimer > 0.0f)
        return;
    // The timer restarts from the full period, so a long dt still runs a single pass and the
    // overshoot is dropped.
    respawnTimer = respawnPeriod;
    rebuild = 1;
    liveClouds = 0;
    for (Cloud& cloud : clouds) {
        // Distances are measured across the ground: the clouds' height is the tank's.
        cloud.distance = GroundDistance(cloud.position, position);
        // Clouds revived on the ring lie no farther than this limit, so they are not retired until
        // the tank moves away from them.
        if (cloud.distance > outerRadius)
            cloud.alive = 0;
        liveClouds += cloud.alive;
    }
    // Comes before the sort, because it fills dead slots wherever they are in the array.
    Revive(target);
    // Farthest first, so that a falling amount retires the clouds that were leaving anyway.
    std::stable_sort(clouds.begin(), clouds.end(), [](const Cloud& a, const Cloud& b) {
        return a.alive != b.alive ? a.alive > b.alive : a.distance > b.distance;
    });
    // Fewer clouds wanted than alive: the farthest go, so that a lower amount shows as a higher one
    // does (the revival alone only ever adds).
    if (liveClouds > target) {
        // The live clouds lead the array here, so each step retires a live one: with 12 alive and
        // a target of 9, entries 0 to 2 die.
        for (uint32_t i = 0; i < clouds.GetCount() && liveClouds > target; ++i, --liveClouds)
            clouds[i].alive = 0;
        // The retired clouds now sit at the front; sorting again puts the live ones back in the
        // first active places.
        std::stable_sort(clouds.begin(), clouds.end(), [](const Cloud& a, const Cloud& b) {
            return a.alive != b.alive ? a.alive > b.alive : a.distance > b.distance;
        });
    }
    active = liveClouds;
}

void* SpecialEffectsCloudTank_G::GetParticles()
{
    return nullptr;
}

void SpecialEffectsCloudTank_G::BuildVertexBuffer(Renderer_Z& renderer)
{
    // Room for every cloud, dead ones included: 100 clouds take 100 x 4 x 32 = 12800 bytes. The
    // size depends on capacity alone, so the buffer can be reused until Start changes it.
    const uint32_t bytes = static_cast<uint32_t>(capacity) * 4 * kVertexBytes;
    if (vertexBuffer == nullptr && bytes > 0)
        vertexBuffer = renderer.CreateVertexBuffer(bytes, Renderer_Z::kPooledBufferFlags);
    if (vertexBuffer == nullptr)
        return;
    auto* out = static_cast<CloudVertex*>(vertexBuffer->Lock(0, bytes, 0));
    // Leaving here, or above without a buffer, keeps rebuild set.
    if (out == nullptr)
        return;
    const uint16_t size = FloatToHalf(1.25f * FxTankParameter(kParamSizeScale));
    const uint16_t half = FloatToHalf(0.5f);
    for (uint32_t i = 0; i < clouds.GetCount() && i < static_cast<uint32_t>(capacity); ++i) {
        const Cloud& cloud = clouds[i];
        float u0 = kCloudVariantU[cloud.variant & 3];
        float u1 = u0 + 0.5f;
        // Swapping the left and right u flips the picture within its own quarter of the texture.
        if (cloud.mirrored != 0)
            std::swap(u0, u1);
        const float v0 = kCloudVariantV[cloud.variant & 3];
        const float v1 = v0 + 0.5f;
        for (int k = 0; k < 4; ++k) {
            CloudVertex& v = out[4 * i + static_cast<uint32_t>(k)];
            v = CloudVertex{};
            v.position[0] = cloud.position.x;
            v.position[1] = cloud.position.y;
            v.position[2] = cloud.position.z;
            v.size[0] = v.size[1] = v.size[2] = size;
            v.size[3] = half;
            v.corner[0] = FloatToHalf(kCloudCornerX[k] * cloud.width);
            v.corner[1] = FloatToHalf(kCloudCornerY[k] * cloud.height);
            // The lower corners show the bottom of the texture, as the sprites do.
            v.uv[0] = FloatToHalf(kCloudCornerX[k] < 0.0f ? u0 : u1);
            v.uv[1] = FloatToHalf(kCloudCornerY[k] < 0.0f ? v1 : v0);
        }
    }
    vertexBuffer->Unlock();
    primitiveRecord->vertexBuffer = vertexBuffer;
    primitiveRecord->stride = kCloudStride;
    rebuild = 0;
}

void SpecialEffectsCloudTank_G::SetPosition(const Vec3f& v)
{
    // Measured before the position is overwritten, and in three dimensions, so a large change of
    // height counts as a jump too.
    const bool jump = (v - position).Length() > kRespawnJump;
    // Stored first: the respawn places the clouds around the new position.
    position = v;
    if (jump) {
        // With the timer at 0 the next Update runs a full pass at once instead of waiting out the
        // old period.
        respawnTimer = 0.0f;
        ResetAll();
    }
}

// Writes eight registers, so the caller's array must hold at least that many: the four lights
// first, then the settings.
void SpecialEffectsCloudTank_G::FillShaderConstants(Float4* r)
{
    for (int32_t k = 0; k < kLightCount; ++k)
        r[k] = {lightDirection[k].x, lightDirection[k].y, lightDirection[k].z, lightIntensity[k]};
    r[4] = {cloudAmount, brightness, 0.0f, 0.0f};
    r[5] = {-100.0f, kLightRange, radius, innerRadius};
    // The vertices carry y = 0, so this one value lifts the whole layer, vertical wind drift
    // included.
    r[6] = {cloudHeight + windDrift.y, 0.0f, 0.0f, 0.0f};
    r[7] = {0.0f, 0.0f, 0.0f, 0.0f};
}
