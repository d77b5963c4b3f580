#include "worldgen/terrain/FractalMachine.h"

#include "engine/kernel/Log_Z.h"
#include "worldgen/terrain/BSplineBasis.h"
#include "worldgen/terrain/CellReflection.h"
#include "worldgen/terrain/GridIndex.h"

#include <cmath>
#include <utility>

#include <emmintrin.h>

namespace {

bool IsFinitePositive(float v) { return std::isfinite(v) && v > 0.0f; }

// The four rows of a patch side by side, lane j the row of dz^(3-j). Lane by lane these are the
// operations of one row alone, in the same order, so each lane rounds as a row would.
struct PatchRows {
    float value[4];
    float slope[4];
};

// Column a of the B-spline matrix, row j in lane j.
const __m128 kBasisColumns[4] = {
    _mm_setr_ps(kBSplineBasis[0][0], kBSplineBasis[1][0], kBSplineBasis[2][0], kBSplineBasis[3][0]),
    _mm_setr_ps(kBSplineBasis[0][1], kBSplineBasis[1][1], kBSplineBasis[2][1], kBSplineBasis[3][1]),
    _mm_setr_ps(kBSplineBasis[0][2], kBSplineBasis[1][2], kBSplineBasis[2][2], kBSplineBasis[3][2]),
    _mm_setr_ps(kBSplineBasis[0][3], kBSplineBasis[1][3], kBSplineBasis[2][3], kBSplineBasis[3][3]),
};

// Horner form of the rows in dx.
__m128 RowValues(const FractalMachine::PatchEntry& entry, __m128 dx)
{
    __m128 v = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(entry.c[0]), dx), _mm_loadu_ps(entry.c[1]));
    v = _mm_add_ps(_mm_mul_ps(v, dx), _mm_loadu_ps(entry.c[2]));
    return _mm_add_ps(_mm_mul_ps(v, dx), _mm_loadu_ps(entry.c[3]));
}

// The rows' derivatives in dx: (3 c0 dx + 2 c1) dx + c2.
__m128 RowSlopes(const FractalMachine::PatchEntry& entry, __m128 dx)
{
    const __m128 first = _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(3.0f), _mm_loadu_ps(entry.c[0])), dx);
    const __m128 v = _mm_add_ps(first, _mm_mul_ps(_mm_set1_ps(2.0f), _mm_loadu_ps(entry.c[1])));
    return _mm_add_ps(_mm_mul_ps(v, dx), _mm_loadu_ps(entry.c[2]));
}

// Horner form of the four rows in dz.
float Combine(const float (&rows)[4], float dz) { return ((rows[0] * dz + rows[1]) * dz + rows[2]) * dz + rows[3]; }

} // namespace

bool FractalMachine::Init(const uint8_t* samples, size_t sampleBytes, int32_t rowPitch, int32_t width,
                          int32_t height, float scale, float heightScaleValue, uint8_t format)
{
    Reset();
    const NoiseSampleGrid candidate(samples, sampleBytes, rowPitch, width, height, format);
    const char* problem = candidate.Check();
    if (!problem && !IsFinitePositive(scale))
        problem = "scale not finite and positive";
    if (!problem && !std::isfinite(heightScaleValue))
        problem = "height scale not finite";
    if (problem) {
        LogF(kLogChannel, 0, ">? FractalMachine: %s (%d x %d samples, format %d, %zu bytes)", problem, width, height,
             format, sampleBytes);
        return false;
    }
    grid = candidate;
    grid.Unpack();
    minCellX = 1;
    minCellZ = 1;
    maxCellX = width - 3;
    maxCellZ = height - 3;
    heightScale = heightScaleValue;
    scaleX = scale;
    scaleZ = scale;
    invScaleX = 1.0f / scale;
    invScaleZ = 1.0f / scale;
    halfWidth = static_cast<float>(width) / 2.0f;
    halfHeight = static_cast<float>(height) / 2.0f;
    valid = true;
    return true;
}

void FractalMachine::Reset()
{
    for (PatchEntry& entry : patches) {
        entry.keyX = kEmptyKey;
        entry.keyZ = kEmptyKey;
    }
    grid = NoiseSampleGrid();
    valid = false;
}

float FractalMachine::Evaluate(float x, float, float z, float) { return Evaluate(x, z); }

FractalMachine::PatchEntry& FractalMachine::CurrentPatch(float u, float v)
{
    return PatchOf(FloorToGridIndex(u), FloorToGridIndex(v));
}

FractalMachine::PatchEntry& FractalMachine::PatchOf(int32_t ix, int32_t iz)
{
    PatchEntry& entry = EntryFor(ix);
    if (entry.keyX != ix || entry.keyZ != iz)
        SamplePatch(entry, ix, iz);
    return entry;
}

float FractalMachine::Evaluate(float x, float z)
{
    if (!valid)
        return 0.0f;
    const float u = ToGrid(x, scaleX, halfWidth);
    const float v = ToGrid(z, scaleZ, halfHeight);
    const PatchEntry& entry = CurrentPatch(u, v);
    const float dx = u - entry.originX;
    const float dz = v - entry.originZ;
    float rows[4];
    _mm_storeu_ps(rows, RowValues(entry, _mm_set1_ps(dx)));
    return Combine(rows, dz);
}

float FractalMachine::EvaluateWithNormal(float x, float z, Vec3f& normal)
{
    normal = {0.0f, 1.0f, 0.0f};
    if (!valid)
        return 0.0f;
    const float u = ToGrid(x, scaleX, halfWidth);
    const float v = ToGrid(z, scaleZ, halfHeight);
    return ValueWithNormal(CurrentPatch(u, v), u, v, normal);
}

void FractalMachine::EvaluateWithNormals(const Vec3f* points, int count, float* values, Vec3f* normals)
{
    if (!valid) {
        for (int i = 0; i < count; ++i)
            values[i] = EvaluateWithNormal(points[i].x, points[i].z, normals[i]);
        return;
    }
    for (int start = 0; start < count; start += kBlockPoints) {
        const int n = count - start < kBlockPoints ? count - start : kBlockPoints;
        EvaluateBlockWithNormals(points + start, n, values + start, normals + start);
    }
}

// The cells are found for the whole block first. A cell that the cache does not hold now may be
// filled by an earlier point of the block before its own point comes; its samples are then asked
// for in vain, which changes nothing. The points are then answered in turn, as one by one.
void FractalMachine::EvaluateBlockWithNormals(const Vec3f* points, int count, float* values, Vec3f* normals)
{
    float u[kBlockPoints];
    float v[kBlockPoints];
    int32_t ix[kBlockPoints];
    int32_t iz[kBlockPoints];
    for (int i = 0; i < count; ++i) {
        u[i] = ToGrid(points[i].x, scaleX, halfWidth);
        v[i] = ToGrid(points[i].z, scaleZ, halfHeight);
        ix[i] = FloorToGridIndex(u[i]);
        iz[i] = FloorToGridIndex(v[i]);
        const PatchEntry& entry = EntryFor(ix[i]);
        if (entry.keyX != ix[i] || entry.keyZ != iz[i])
            grid.PrefetchWindow(ReflectCell(ix[i], minCellX, maxCellX).cell - 1,
                                ReflectCell(iz[i], minCellZ, maxCellZ).cell - 1);
    }
    for (int i = 0; i < count; ++i)
        values[i] = ValueWithNormal(PatchOf(ix[i], iz[i]), u[i], v[i], normals[i]);
}

float FractalMachine::ValueWithNormal(const PatchEntry& entry, float u, float v, Vec3f& normal) const
{
    const float dx = u - entry.originX;
    const float dz = v - entry.originZ;
    const __m128 across = _mm_set1_ps(dx);
    PatchRows rows;
    _mm_storeu_ps(rows.value, RowValues(entry, across));
    _mm_storeu_ps(rows.slope, RowSlopes(entry, across));
    const float value = Combine(rows.value, dz);
    const float gu = Combine(rows.slope, dz);
    const float gv = (3.0f * rows.value[0] * dz + 2.0f * rows.value[1]) * dz + rows.value[2];
    // Grid derivatives over 1/s equal world derivatives over 1.
    normal = {-gu, invScaleX, -gv};
    normal.Normalize();
    return value;
}

void FractalMachine::SamplePatch(PatchEntry& entry, int32_t ix, int32_t iz) const
{
    entry.originX = static_cast<float>(ix);
    entry.originZ = static_cast<float>(iz);
    entry.keyX = ix;
    entry.keyZ = iz;
    if (!valid) {
        for (auto& row : entry.c)
            row[0] = row[1] = row[2] = row[3] = 0.0f;
        return;
    }
    const ReflectedCell cellX = ReflectCell(ix, minCellX, maxCellX);
    const ReflectedCell cellZ = ReflectCell(iz, minCellZ, maxCellZ);
    float g[4][4];
    grid.Window(cellX.cell - 1, cellZ.cell - 1, g);
    if (cellX.reversed) {
        for (auto& row : g) {
            std::swap(row[0], row[3]);
            std::swap(row[1], row[2]);
        }
    }
    if (cellZ.reversed) {
        std::swap(g[0], g[3]);
        std::swap(g[1], g[2]);
    }
    // C = M G M^T, scaled, with row j of the product in lane j: column b of M G is
    // ((m_j0 g_0b + m_j1 g_1b) + m_j2 g_2b) + m_j3 g_3b, and each c[i] sums those columns with
    // row i of M in the same order, so every lane rounds as the element would alone.
    __m128 product[4];
    for (int b = 0; b < 4; ++b) {
        __m128 sum = _mm_mul_ps(kBasisColumns[0], _mm_set1_ps(g[0][b]));
        for (int a = 1; a < 4; ++a)
            sum = _mm_add_ps(sum, _mm_mul_ps(kBasisColumns[a], _mm_set1_ps(g[a][b])));
        product[b] = sum;
    }
    const __m128 scale = _mm_set1_ps(heightScale);
    for (int i = 0; i < 4; ++i) {
        __m128 sum = _mm_mul_ps(product[0], _mm_set1_ps(kBSplineBasis[i][0]));
        for (int b = 1; b < 4; ++b)
            sum = _mm_add_ps(sum, _mm_mul_ps(product[b], _mm_set1_ps(kBSplineBasis[i][b])));
        _mm_storeu_ps(entry.c[i], _mm_mul_ps(sum, scale));
    }
}
