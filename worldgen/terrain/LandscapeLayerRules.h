#pragma once

#include "engine/maths/Vec4f.h"

#include <cstdint>

class AltitudeCache;
class FractalMachine;
class GenWorldContext;
class ValueNoise;
struct GroundQuery;

/// The landscape's layer rules: each fills the 625 values of one ground quantity over a 25 x 25
/// patch in one pass, in row order, equal bit for bit to what the per-point evaluators compute at
/// the same snapped points, so the landscape can store them in its points' query records.
///
/// A patch is its origin O and its step s (the step vector is (s, s, s, s)): point (r, c) lies at
/// O + c steps along x and r steps along z, the steps added one by one in single precision; each
/// coordinate is then snapped to the whole unit floor(v + 0.5) before it is sampled. The rules keep
/// no state; they fill the caches of the fields they sample, so a field must be sampled by one
/// thread at a time (its context's).
namespace landscaperules {

inline constexpr int kPatchSide = 25;
inline constexpr int kPatchPoints = kPatchSide * kPatchSide;
inline constexpr int kRuleCount = 23;

enum class Shaping : uint8_t { None, Clamp, Contrast, Ramp, Mix, Blend12, Blend13 };

/// What rule n (1 to 23, the landscape's calling order) writes: its name, the memo bit of its
/// field and its shaping.
struct RuleInfo {
    const char* name;
    uint32_t bit;
    Shaping shaping;
};
/// Rule n's description; n must lie in 1 to 23.
const RuleInfo& Rule(int n);

/// The shaping steps. Contrast: t = 2v - 1, u = 1 - (1 - t)^8 above 0, (1 + t)^8 - 1 otherwise,
/// clamp(u / 2 + 1/2), the eighth power as three squarings. Ramp: clamp((v - 1.3) x 10). Mix:
/// the mean, not clamped. Blend 1.2: clamp(1.2 f - 0.1 + 0.05 n); blend 1.3: clamp(1.3 f - 0.15 + 0.1 n).
float Clamp01(float v);
float Contrast(float v);
float Ramp(float v);
float Mix(float first, float second);
float Blend12(float f, float n);
float Blend13(float f, float n);

/// The 625 snapped points of a patch, in row order.
void PatchPoints(const Vec4f& origin, const Vec4f& step, float* xs, float* zs);

/// The field of record that rule n fills (the height for rule 1).
float& Field(GroundQuery& record, int n);

/// Copies a rule's 625 outputs into its field of every record and sets its bit (rule 1 also
/// copies the normals).
void StoreRule(int n, const float* values, const Vec4f* normals, GroundQuery* records);

} // namespace landscaperules

/// The height machine's value and unit normal (x, y, z, w 0) at every point of a patch.
void EvalPatchHeightNormal(const Vec4f& origin, const Vec4f& step, FractalMachine& machine, float* heights,
                           Vec4f* normals);
/// A layer machine's value at every point of a patch (0 everywhere when the machine is not bound).
void EvalPatchLayer(const Vec4f& origin, const Vec4f& step, FractalMachine& machine, float* out);
/// A value-noise field at every point of a patch.
void EvalPatchNoise(const Vec4f& origin, const Vec4f& step, ValueNoise& field, float* out);

/// Rule n (1 to 23) over a patch, on the context's terrain and decor blocks: out gets its 625
/// values (the heights for rule 1, whose normals go to normals; normals may be null for other
/// rules); the blended rules overwrite scratch (625 floats). Nothing for a rule number outside 1 to 23.
void EvalLandscapeRule(GenWorldContext& context, int n, const Vec4f& origin, const Vec4f& step, float* out,
                       float* scratch, Vec4f* normals);
/// Rules 1, 4 and 5 on the altitude cache's terrain block; other numbers do nothing.
void EvalAltitudeRule(AltitudeCache& cache, int n, const Vec4f& origin, const Vec4f& step, float* out,
                      Vec4f* normals);

/// Rule n's value at one point through the per-point evaluators: record's field when its bit is
/// set, otherwise computed and stored there with the bit (rule 1 also the normal). 0 for a rule
/// number outside 1 to 23.
float EvalLandscapeRuleAt(GenWorldContext& context, int n, float x, float z, GroundQuery& record);

/// Before a landscape patch: every form of the context's form list keeps the elements that overlap
/// the square of half size halfSize about centre (a half size above 60 keeps none, the forms then
/// look in their cell grids). ReleaseTerraForms drops those selections after the patch.
void PrimeTerraForms(GenWorldContext& context, const Vec4f& centre, float halfSize);
void ReleaseTerraForms(GenWorldContext& context);
/// The context's grass size limit.
float GetGrassSizeLimit(const GenWorldContext& context);
/// Whether (p.x, p.z) lies in one of the lakes of the context's lake store; false without a store.
bool ContainsLakePoint(GenWorldContext& context, const Vec3f& p);
/// The split range of a decor cell: twice its size times the context's split factor.
float GetSplitRange(GenWorldContext& context, float cellSize);
