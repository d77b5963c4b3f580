#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/FractalMachine.h"
#include "worldgen/terrain/ValueNoise.h"

#include <cstdint>

class DecorObjectParameters;
class GenWorldContext;
struct GroundQuery;

/// The terrain height of a generation context: the base field of the world's base noise image,
/// two slope-weighted value-noise details, rocks and dunes, pulled back to the bare base field
/// by the terrain mask, then reshaped by the context's terrain forms and a small bulge on high,
/// level ground. Embedded in the context's AltitudeCache; used by the thread that owns the
/// context (every query writes the noise caches).
class AGW_Altitude {
public:
    /// Mode bit 0 skips the gulch, flat and bump terms; bits 0 and 1 together skip the whole
    /// form stage and the bulge.
    static constexpr uint32_t kModeNoShaping = 0x1;
    static constexpr uint32_t kModeBare = 0x3;

    /// The two detail gains of a base normal's up component.
    struct SlopeGains {
        float gainA = 0.0f;
        float gainB = 0.0f;
    };

    AGW_Altitude() = default;
    AGW_Altitude(const AGW_Altitude&) = delete;
    AGW_Altitude& operator=(const AGW_Altitude&) = delete;

    /// Stores the owner and sets both detail generators up on its permutation.
    void Setup(GenWorldContext& context);
    /// The detail generators leave the value-noise registry.
    void Release();
    /// Unbinds the base field.
    void Reset() { baseField.Reset(); }

    /// The height at (p.x, p.z); p.y is not read.
    float ComputeTerrainAltitude(const Vec3f& p, uint32_t mode);
    /// The heights of points[0 .. count) with mode, into heights: bit for bit what
    /// ComputeTerrainAltitude gives each point. Points are taken kBatchBlock at a time, and each
    /// stage of the height runs for every point of the block before the next stage starts: the
    /// chains of different points, which wait for nothing of each other, then overlap.
    void ComputeTerrainAltitudes(const Vec3f* points, int count, float* heights, uint32_t mode);
    static constexpr int kBatchBlock = 32;
    /// The same height with mode 0, each term taken from record when its bit is set, else
    /// computed and stored there.
    float ComputeTerrainAltitudeQuery(const Vec3f& p, GroundQuery& record);
    /// Base field plus the dune term; normalOut gets the base normal.
    float ComputeLandscapeAltitude(const Vec3f& p, Vec3f& normalOut);
    float ComputeLandscapeAltitudeQuery(GroundQuery& record, const Vec3f& p, Vec3f& normalOut);

    /// The terrain mask: parameter-block machine 18, clamped to [0, 1].
    static float SampleTerrainMask(const Vec3f& p, DecorObjectParameters& parameters);
    /// Parameter-block generator 15 at (p.x, p.z).
    static float SampleDetailNoise(const Vec3f& p, DecorObjectParameters& parameters);
    static SlopeGains GainsForSlope(float normalY);
    /// What a detail value v in [0, 1] adds with gain: gain s (2 - |s|) / 2, s = 2 v - 1.
    static float DetailOffset(float gain, float v);

    FractalMachine& BaseField() { return baseField; }
    ValueNoise& DetailNoiseA() { return detailNoiseA; }
    ValueNoise& DetailNoiseB() { return detailNoiseB; }
    GenWorldContext* Owner() const { return owner; }

private:
    /// ComputeTerrainAltitudes for one block of 1 to kBatchBlock points.
    void ComputeBlock(const Vec3f* points, int count, float* heights, uint32_t mode);
    float FormStage(Vec3f q, float base, const Vec3f& normal, float mask, uint32_t mode, GroundQuery& record);

    GenWorldContext* owner = nullptr;
    ValueNoise detailNoiseA;
    ValueNoise detailNoiseB;
    FractalMachine baseField;
};
