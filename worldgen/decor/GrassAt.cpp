/*
 * Decides whether a grass tuft stands at a point and what it looks like, with a cache of packed
 * entries in front. On a miss GrassAt evaluates the tuft, packs it and then reads it back from the
 * entry, so the first call and later hits return the same rounded values. Without a cache it
 * returns EvalGrassTuft's values unrounded. Points without grass are cached as well, which spares
 * their evaluation the next time.
 */
#include "worldgen/decor/GrassAt.h"

#include "engine/render/VertexFormat.h"
#include "worldgen/decor/LandscapeSample.h"
#include "worldgen/decor/SampleGrid.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGaLeastDensity = 0.3f;
constexpr float kGaDensityBase = 0.15f;
constexpr float kGaTallKindBoost = 0.3f;
constexpr float kGaSizeBase = 0.5f;
constexpr float kGaNormalRadius = 1.0f;
constexpr uint32_t kGaCacheMask = DecorGrass::kCacheEntries - 1;

// One counter per thread, so a reader sees only its own thread's evaluations.
thread_local int GaEvaluations = 0;

void GaUnpack(uint32_t c, float* out)
{
    out[0] = float((c >> 16) & 0xFFu) / 255.0f;
    out[1] = float((c >> 8) & 0xFFu) / 255.0f;
    out[2] = float(c & 0xFFu) / 255.0f;
    out[3] = float(c >> 24) / 255.0f;
}

uint32_t GaPack(const float* c)
{
    const auto byte = [](float v) { return uint32_t(std::floor(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f)); };
    return byte(c[3]) << 24 | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

uint8_t GaRoundedByte(float v)
{
    return static_cast<uint8_t>(std::clamp(std::floor(v + 0.5f), 0.0f, 255.0f));
}

} // namespace

int GrassGroundEvaluations()
{
    return GaEvaluations;
}

// Leaves tuft untouched when it returns false.
bool EvalGrassTuft(GenWorldContext& context, float x, float z, GrassTuft& tuft)
{
    const Permutation256& table = context.Permutation();
    // The jitter depends on the point alone, so it repeats. The mask on a signed integer keeps the
    // index in 0 to 255 for negative d too; the origin gives index 29.
    const float d = 12.317513f * x + 10.193578f * z + 29.823713f;
    const uint8_t r = table[size_t(static_cast<int64_t>(std::floor(d)) & 255)];
    // Each half of the byte moves one axis by 0 to 1: a draw of 165 has low half 5 and high half
    // 10, so x gains 0.333 and z 0.667. Everything below uses the moved point.
    x += float(r & 15) / 15.0f;
    z += float(r >> 4) / 15.0f;
    const float height = context.Altitude().HeightAt(x, z);
    Vec3f n;
    context.Altitude().ComputeCachedTerrainNormal({x, height, z}, n, kGaNormalRadius);
    LandscapeSample sample;
    sample.position[0] = x;
    sample.position[1] = height;
    sample.position[2] = z;
    sample.normal[0] = sample.coarseNormal[0] = n.x;
    sample.normal[1] = sample.coarseNormal[1] = n.y;
    sample.normal[2] = sample.coarseNormal[2] = n.z;
    sample.coarseHeight = height;
    sample.inputFlags = LandscapeSample::kGivenHeightAndNormal;
    ++GaEvaluations;
    SampleGround(context, sample, nullptr);
    const CoarseCellSample& g = sample.ground;
    const float density = float(landscapefield::GrassDensity(g)) / 64.0f;
    if (density <= kGaLeastDensity)
        return false;
    // Density 0.5 with kind 2 gives 0.25 + 0.15 + 0.3 = 0.7; a size field of 32 then multiplies it
    // by 1.
    const float u = density * density + kGaDensityBase + (landscapefield::GrassKind(g) > 1 ? kGaTallKindBoost : 0.0f);
    tuft.size = u * (float(landscapefield::GrassSize(g)) / 64.0f + kGaSizeBase);
    GaUnpack(landscapefield::GrassColour(g), tuft.colour2);
    float nearColour[4];
    float mixColour[4];
    GaUnpack(landscapefield::NearColour(g), nearColour);
    GaUnpack(landscapefield::FarColour(g), mixColour);
    const float t = float(landscapefield::GrassBlend(g)) / 64.0f;
    for (int k = 0; k < 4; ++k)
        tuft.colour1[k] = nearColour[k] + t * (mixColour[k] - nearColour[k]);
    tuft.normal[0] = n.x;
    tuft.normal[1] = n.y;
    tuft.normal[2] = n.z;
    // Must come before the light is stored below, which overwrites colour 2's alpha.
    tuft.normal[3] = tuft.colour2[3];
    // The light never falls under 0.2: a field of 0 gives 0.2 and one of 64 gives 1.
    const float light = std::clamp(0.8f * float(landscapefield::OcclusionLight(g)) / 64.0f + 0.2f, 0.0f, 1.0f);
    tuft.colour1[3] = tuft.colour2[3] = light;
    tuft.kind = std::clamp(float(landscapefield::GrassType(g)) / 64.0f, 0.0f, 1.0f);
    tuft.position[0] = x;
    tuft.position[1] = height;
    tuft.position[2] = z;
    tuft.position[3] = 1.0f;
    return true;
}

bool GrassAt(GenWorldContext& context, float x, float z, GrassTuft& tuft)
{
    DecorGrass& grass = context.Grass();
    GrassCacheEntry* cache = context.CacheSwitch() ? grass.Cache() : nullptr;
    if (cache == nullptr)
        return EvalGrassTuft(context, x, z, tuft);
    const auto qx = static_cast<int32_t>(std::floor(x * grass.scales[0]));
    const auto qz = static_cast<int32_t>(std::floor(z * grass.scales[2]));
    // Sums wrap in 16 bits, so different cells can share an entry: qx 5, qz 2 and qx 133, qz 1
    // both give 261. The full keys tell them apart.
    const uint16_t index16 = static_cast<uint16_t>(uint16_t(qx) + uint16_t(128u * uint16_t(qz)));
    GrassCacheEntry& e = cache[index16 & kGaCacheMask];
    // Any point with the same keys gets the tuft of the point that filled the entry. Where there
    // is no grass the old packed fields stay behind, so hasGrass must be tested before they are
    // read.
    if (e.key[0] != qx || e.key[1] != qz) {
        e.key[0] = qx;
        e.key[1] = qz;
        GrassTuft fresh;
        e.hasGrass = EvalGrassTuft(context, x, z, fresh) ? 1 : 0;
        if (e.hasGrass != 0) {
            std::copy(fresh.position, fresh.position + 3, e.position);
            e.normal = PackBiasedVector(fresh.normal);
            e.colours[0] = GaPack(fresh.colour1);
            e.colours[1] = GaPack(fresh.colour2);
            e.kind = GaRoundedByte(fresh.kind * 128.0f);
            // Saturates at 255, so a cached size cannot exceed about 3.98.
            e.size = GaRoundedByte(fresh.size * 64.0f);
        }
    }
    if (e.hasGrass == 0)
        return false;
    std::copy(e.position, e.position + 3, tuft.position);
    tuft.position[3] = 1.0f;
    const uint32_t bytes[4] = {(e.normal >> 16) & 0xFFu, (e.normal >> 8) & 0xFFu, e.normal & 0xFFu, e.normal >> 24};
    // Byte 0 stands for -1, 127 for 0 and 254 for 1.
    for (int k = 0; k < 4; ++k)
        tuft.normal[k] = float(bytes[k]) / 127.0f - 1.0f;
    GaUnpack(e.colours[0], tuft.colour1);
    GaUnpack(e.colours[1], tuft.colour2);
    tuft.kind = float(e.kind) / 128.0f;
    tuft.size = float(e.size) / 64.0f;
    return true;
}
