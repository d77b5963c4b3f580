#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/NoiseSampleGrid.h"

#include <cstddef>
#include <cstdint>

/// A smooth scalar field over the world plane (x, z): a stored grid of noise samples read anywhere
/// by uniform cubic B-spline interpolation, continuous with its first and second derivatives.
/// The world origin lies at the centre of the grid; outside it the grid is reflected about sample
/// lines 1 and width - 3 (height - 3), again and again. The bicubic coefficients of a grid cell are
/// computed on demand into a 64-entry patch cache indexed by the low six bits of the cell column.
///
/// Embedded by value in its owner (one per noise image and generation context); the samples stay
/// with the owner and must not change while the machine is bound. One thread at a time: every
/// query may write the patch cache.
class FractalMachine {
public:
    /// The bicubic form of one grid cell: value = sum of c[i][j] dz^(3-j) dx^(3-i). Each c[i] holds
    /// one power of dx for the four powers of dz, so that the four rows of the form are evaluated
    /// side by side.
    struct PatchEntry {
        alignas(16) float c[4][4] = {};
        float originX = 0.0f;
        float originZ = 0.0f;
        int32_t keyX = kEmptyKey;
        int32_t keyZ = kEmptyKey;
    };

    static constexpr int32_t kEmptyKey = INT32_MIN;
    static constexpr int kPatchCount = 64;

    /// Binds the machine to a sample grid: scale is the number of grid samples per world unit,
    /// heightScale multiplies every sample. False, with one log line, when the bytes cannot hold
    /// the grid its arguments describe (see NoiseSampleGrid::Check) or the scales are not finite
    /// and positive; the machine is then invalid.
    bool Init(const uint8_t* samples, size_t sampleBytes, int32_t rowPitch, int32_t width, int32_t height,
              float scale, float heightScale, uint8_t format);

    /// Forgets the grid: the machine evaluates to 0 until the next Init.
    void Reset();

    bool IsValid() const { return valid; }

    /// The field at (point.x, point.z); 0 on a machine that is not bound.
    float Evaluate(const Vec3f& point) { return Evaluate(point.x, point.z); }
    float Evaluate(float x, float y, float z, float w);
    float Evaluate(float x, float z);

    /// The field and its unit normal in world units, normalize(-df/dx, 1, -df/dz), from one patch.
    /// An unbound machine gives 0 and (0, 1, 0).
    float EvaluateWithNormal(float x, float z, Vec3f& normal);
    /// EvaluateWithNormal of points[0 .. count) in turn, bit for bit, into values and normals,
    /// leaving the same patch cache. The samples of the cells that the cache does not hold are
    /// asked for first, kBlockPoints points at a time: scattered points then wait for their far
    /// apart samples together rather than one after another.
    void EvaluateWithNormals(const Vec3f* points, int count, float* values, Vec3f* normals);
    static constexpr int kBlockPoints = 8;

    /// Fills entry with the coefficients of cell (ix, iz).
    void SamplePatch(PatchEntry& entry, int32_t ix, int32_t iz) const;

    /// The patch entry that caches cell column ix.
    PatchEntry& EntryFor(int32_t ix) { return patches[ix & (kPatchCount - 1)]; }

    /// The highest sample in the world rectangle (x0, z0)-(x1, z1), times the height scale; out
    /// gets its position and height. An unbound machine gives 0 at (0, 0, 0).
    float FindHighestSample(float x0, float z0, float x1, float z1, Vec3f& out) const;

    float Scale() const { return scaleX; }
    float HeightScale() const { return heightScale; }
    const NoiseSampleGrid& Grid() const { return grid; }

private:
    /// Grid coordinate of a world coordinate: product and sum each rounded to single precision.
    static float ToGrid(float v, float scale, float half) { return v * scale + half; }

    PatchEntry& CurrentPatch(float u, float v);
    /// The patch entry of cell (ix, iz), filled when it holds another cell.
    PatchEntry& PatchOf(int32_t ix, int32_t iz);
    /// The field and its normal at grid point (u, v) of entry's cell.
    float ValueWithNormal(const PatchEntry& entry, float u, float v, Vec3f& normal) const;
    /// EvaluateWithNormals for 1 to kBlockPoints points of a bound machine.
    void EvaluateBlockWithNormals(const Vec3f* points, int count, float* values, Vec3f* normals);
    float FindHighestInRows(int32_t gx0, int32_t gz0, int32_t gx1, int32_t gz1, int32_t& bestX, int32_t& bestZ) const;
    float FindHighestInBlocks(int32_t gx0, int32_t gz0, int32_t gx1, int32_t gz1, int32_t& bestX, int32_t& bestZ) const;
    int32_t HighestColumn(float x) const;
    int32_t HighestRow(float z) const;

    PatchEntry patches[kPatchCount];
    NoiseSampleGrid grid;
    int32_t minCellX = 1;
    int32_t minCellZ = 1;
    int32_t maxCellX = 0;
    int32_t maxCellZ = 0;
    float heightScale = 0.0f;
    float scaleX = 0.0f;
    float scaleZ = 0.0f;
    float invScaleX = 0.0f;
    float invScaleZ = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    bool valid = false;
};
