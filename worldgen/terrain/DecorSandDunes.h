#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/AxisSineMemo.h"
#include "worldgen/terrain/ValueNoise.h"

class GenWorldContext;
struct GroundQuery;

/// The dune term of the terrain height: where the sand field (parameter-block machine 12) is
/// high enough, the terrain is filled up to a dune surface that grows from a flat sand cover
/// through small ripples into dunes of up to 100 units. One per generation context, used by the
/// thread that owns it.
class DecorSandDunes {
public:
    DecorSandDunes() = default;
    DecorSandDunes(const DecorSandDunes&) = delete;
    DecorSandDunes& operator=(const DecorSandDunes&) = delete;

    /// Stores the owner, releases its generators and sets them up on the owner's permutation.
    void SetUp(GenWorldContext& context);
    void Release();

    /// a + b x the dune pattern at p.
    float Shape(const Vec3f& p, float a, float b);
    /// The sand value at p (parameter-block machine 12), taken from record (memo 0x400) or
    /// computed and stored there.
    float SandValue(const Vec3f& p, GroundQuery& record);
    /// The dune surface at p over base; offset gets the surface's height above base. The sand
    /// value is taken from record (memo 0x400) or computed and stored there.
    float Surface(const Vec3f& p, GroundQuery& record, float base, float& offset);
    /// The height to add at p for current height h: max(0, surface - h); surfaceOut gets the surface.
    float Term(const Vec3f& p, float h, float base, float& surfaceOut, GroundQuery& record);
    float Term(const Vec3f& p, float h, float base, float& surfaceOut);
    /// Term for count points at once: fills[i] is Term(points[i], h[i], base[i], surface, records[i])
    /// bit for bit. The pattern's sines of up to kTermBlock points are asked stage by stage, so
    /// that the sines of different points follow each other rather than wait on one point's chain.
    void Terms(const Vec3f* points, const float* h, const float* base, GroundQuery* records, int count,
               float* fills);

    static constexpr int kTermBlock = 32;

    /// One call of the dune pattern between its stages (defined beside Shape).
    struct Pattern;
    /// The dune offset over a zero base, not below 0.
    float SandDepth(const Vec3f& p);
    /// The dune offset where the surface reaches to within 1 unit below h, else 0.
    float SandCover(const Vec3f& p, float h, float base);

private:
    void TermBlock(const Vec3f* points, const float* h, const float* base, GroundQuery* records, int count,
                   float* fills);
    void ReadAxisSines(Pattern& pattern);
    /// ReadAxisSines for count patterns in order, their sines found side by side.
    void ReadAxisSines(Pattern* patterns, int count);
    void ReadPatternNoise(Pattern& pattern);
    /// ReadPatternNoise for count patterns in order, each generator's cells walked side by side.
    void ReadPatternNoises(Pattern* patterns, int count);

    GenWorldContext* owner = nullptr;
    // The two generators of the dune set that the pattern samples.
    ValueNoise d3;
    ValueNoise d4;
    // The pattern's sines of each axis, by coordinate: rows and columns of the ground come back.
    AxisSineMemo sinesX;
    AxisSineMemo sinesZ;
};
