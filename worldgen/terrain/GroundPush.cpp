/*
 * Works out how a sphere, body or box must move to leave ground, water and trunks, and judges
 * whether a patch of ground is even enough. The tests ask a GroundPushSource for heights, normals
 * and trunks; ContextGroundSource answers from a GenWorldContext, and the overloads at the end
 * wrap a context in one. Trunk tests take the nearest tree and the nearest bush, at most one of
 * each per call, and add up their pushes. The sphere and body tests finish in FinishGroundPush,
 * which splits the sum into direction and length.
 */
#include "worldgen/terrain/GroundPush.h"

#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <algorithm>
#include <cmath>

namespace {

// Ground steeper than this raw normal length gives no terrain push.
constexpr float kPushSteepNormal = 1.1f;
// A summed push of this length or less is reported as no contact.
constexpr float kPushLeast = 0.001f;
constexpr float kPushWaterLeast = 1e-6f;
// The fine normal's heights lie this far apart; its up component is six times it.
constexpr float kPushNormalStep = 0.1f;

// Divides all four parts by the length of x, y and z, so w is scaled too: (0, 0.3, 0.4, 1) becomes
// (0, 0.6, 0.8, 2) with length 0.5. The outputs are overwritten before the length is judged, so
// callers should read them only when the result is true.
bool FinishGroundPush(Float4& push, float& length)
{
    length = std::sqrt(push.x * push.x + push.y * push.y + push.z * push.z);
    push = {push.x / length, push.y / length, push.z / length, push.w / length};
    return length > kPushLeast;
}

// Mean and normal equations of the least-squares plane Y = a X + b Z + c over the samples.
struct FitnessPlane {
    // The sums expect samples with their mean already subtracted, which removes c from the
    // equations and leaves two unknowns.
    double sxx = 0, sxz = 0, szz = 0, sxy = 0, szy = 0;

    void Add(float x, float y, float z)
    {
        sxx += double(x) * x;
        sxz += double(x) * z;
        szz += double(z) * z;
        sxy += double(x) * y;
        szy += double(z) * y;
    }
    Vec3f Normal() const
    {
        // The determinant is zero when the samples lie on one line seen from above; a and b then
        // stay 0 and the normal points straight up. For y = 0.5x at the corners x, z = ±1, sxx =
        // szz = 4, sxy = 2 and det = 16, so a = 0.5 and the normal is (-0.5, 1, 0) before scaling.
        const double det = sxx * szz - sxz * sxz;
        double a = 0.0, b = 0.0;
        if (det != 0.0) {
            a = (sxy * szz - szy * sxz) / det;
            b = (szy * sxx - sxy * sxz) / det;
        }
        Vec3f n(static_cast<float>(-a), 1.0f, static_cast<float>(-b));
        if (n.LengthSq() > 1e-6f)
            n.Normalize();
        return n;
    }
};

} // namespace

bool PushSphereOutOfGround(GroundPushSource& ground, const Float4& sphere, Float4& push, float& length,
                           uint32_t flags)
{
    push = {0.0f, 0.0f, 0.0f, 1.0f};
    length = 0.0f;
    bool hit = false;
    const Vec3f c(sphere.x, sphere.y, sphere.z);
    const float r = sphere.w;
    if (flags & groundpush::kVegetation) {
        for (GroundPushSource::TrunkLayer layer : {GroundPushSource::kTreeTrunks, GroundPushSource::kBushTrunks}) {
            Vec3f t;
            float rho = 0.0f;
            if (!ground.NearestTrunk(layer, c, r, t, rho))
                continue;
            const Vec3f d = c - t;
            const float D = d.Length();
            // The second test guards the division by D. With r = 1, rho = 0.5 and D = 1.2 the
            // overlap is 0.3 and e is 0.25, so d * e is exactly 0.3 long.
            if (D < r + rho && D > 0.0f) {
                const float e = (r + rho - D) / D;
                push.x += d.x * e;
                push.y += d.y * e;
                push.z += d.z * e;
                hit = true;
            }
        }
    }
    if (flags & (groundpush::kTerrain | groundpush::kWater)) {
        const float h = ground.Height(c);
        float wl = 0.0f;
        // Depth is taken at ground height and reduced by kWaterSink, so water no deeper than that
        // counts as dry ground.
        if (flags & groundpush::kWater)
            wl = std::max(0.0f, ground.WaterDepth({c.x, h, c.z}) - groundpush::kWaterSink);
        if (flags & groundpush::kTerrain) {
            // A water surface is level, so it pushes straight up; the slope of the ground matters
            // only where it is dry.
            const Vec3f n = wl > 0.0f ? Vec3f(0.0f, 1.0f, 0.0f) : ground.RawNormal(c);
            const float e = r + ((h + wl) - c.y) * n.y;
            // RawNormal is not of unit length: level ground gives 0.6, and a slope s gives 0.6 *
            // sqrt(1 + s * s). The limit is thus reached at a slope of about 1.54, or 57 degrees,
            // and steeper ground adds no push.
            if (n.Length() < kPushSteepNormal && e > 0.0f) {
                push.x += n.x * e;
                push.y += n.y * e;
                push.z += n.z * e;
                hit = true;
            }
        } else if (wl > kPushWaterLeast) {
            // Water without the terrain flag lifts the sphere until it rests on the lowered
            // surface: with h = 10, wl = 2, r = 1 and c.y = 12.4 the lift is 0.6.
            const float e = r - (c.y - (h + wl));
            if (e > 0.0f) {
                push.y += e;
                hit = true;
            }
        }
    }
    if (!hit)
        return false;
    return FinishGroundPush(push, length);
}

bool CollideBodyWithVegetation(GroundPushSource& ground, const BodyShape& body, Float4& push, float& length)
{
    push = {0.0f, 0.0f, 0.0f, 1.0f};
    length = 0.0f;
    bool hit = false;
    const Vec3f c = body.Centre();
    const float r = body.Radius();
    for (GroundPushSource::TrunkLayer layer : {GroundPushSource::kTreeTrunks, GroundPushSource::kBushTrunks}) {
        Vec3f t;
        float rho = 0.0f;
        // The body's bounding sphere is tested first; the negated comparison also rejects an
        // undefined distance.
        if (!ground.NearestTrunk(layer, c, r, t, rho) || !((c - t).Length() < r + rho))
            continue;
        const BodyShape copy = body;
        Vec4f m;
        float depth = 0.0f;
        // The trunk is placed at the body's own height, so the height of the point found on the
        // trunk plays no part in this test.
        if (!CollideCylinderBody(Vec4f(t.x, c.y, t.z, rho), copy, m, depth))
            continue;
        // Only x, z and w gather the result and y is held at 0, so the body is shoved sideways and
        // not lifted.
        push.x -= m.x * depth;
        push.z -= m.z * depth;
        push.w -= m.w * depth;
        push.y = 0.0f;
        hit = true;
    }
    if (!hit)
        return false;
    return FinishGroundPush(push, length);
}

bool PushBoxOutOfVegetation(GroundPushSource& ground, const Vec3f& centre, const Vec3f axes[3], Vec3f& normal,
                            float& depth)
{
    // The axes are half extents, and the sum of their lengths is at least the distance to a
    // corner: lengths 3, 2 and 1 give 6 against about 3.74. The trunk search therefore covers the
    // whole box.
    const float reach = axes[0].Length() + axes[1].Length() + axes[2].Length();
    float px = 0.0f, pz = 0.0f;
    bool hit = false;
    for (GroundPushSource::TrunkLayer layer : {GroundPushSource::kTreeTrunks, GroundPushSource::kBushTrunks}) {
        Vec3f t;
        float rho = 0.0f;
        if (!ground.NearestTrunk(layer, centre, reach, t, rho))
            continue;
        // The box point nearest the trunk sphere's centre, axis by axis.
        Vec3f closest = centre;
        const Vec3f d = t - centre;
        for (int i = 0; i < 3; ++i) {
            const float lengthSq = axes[i].LengthSq();
            if (lengthSq <= 0.0f)
                continue;
            // The quotient is the position along the half axis as a fraction of it, and the clamp
            // stops at the face: axis (2, 0, 0) with d = (3, 0, 0) gives 1.5, held to 1, so the
            // point lies 2 out. This finds the nearest point only if the axes are perpendicular.
            const float along = std::clamp(Vec3f::Dot(d, axes[i]) / lengthSq, -1.0f, 1.0f);
            closest += axes[i] * along;
        }
        const float hx = closest.x - t.x;
        const float hz = closest.z - t.z;
        const float distance = (closest - t).Length();
        const float flat = std::sqrt(hx * hx + hz * hz);
        // Without a horizontal offset there is no sideways direction to push in, and dividing by
        // flat would fail, so the trunk is passed over.
        if (!(distance < rho) || flat <= 0.0f)
            continue;
        // The direction is horizontal but the amount is the full overlap in space. For hx = 0.3,
        // hz = 0.4, equal heights and rho = 0.8 the overlap is 0.3, which adds (0.18, 0.24).
        px += hx / flat * (rho - distance);
        pz += hz / flat * (rho - distance);
        hit = true;
    }
    const float length = std::sqrt(px * px + pz * pz);
    // Pushes from a tree and a bush can cancel out, so the length is tested before the division;
    // normal and depth are then left as they were.
    if (!hit || length <= 0.0f)
        return false;
    normal = Vec3f(px / length, 0.0f, pz / length);
    depth = length;
    return true;
}

bool GroundFitness(GroundPushSource& ground, const Vec3f& centre, float r, float rangeLimit, float deviationLimit,
                   float step)
{
    int32_t n = 2;
    if (step != 0.0f) {
        // Truncated as a float first: a huge or undefined ratio must not reach the conversion.
        const float q = 2.0f * r / step + 0.99f;
        // Picks the samples per side. For r = 1 and step = 1, q = 2.99 gives k = 2 and n = 3; for
        // r = 5, q = 10.99 is held to 4 and n = 5. An undefined or negative q gives k = 0, which
        // is raised to 2 samples below.
        const int32_t k = q >= 4.0f ? 4 : (q > 0.0f ? static_cast<int32_t>(q) : 0);
        n = k >= 4 ? 5 : k + 1;
    }
    // At least two samples per side keep the divisor n - 1 above zero; the grid then spans the
    // square from centre - r to centre + r.
    n = std::max(n, 2);
    const float g = 2.0f * r / static_cast<float>(n - 1);
    // Room for the largest grid, 5 by 5; raising the cap on n means enlarging this array.
    Vec3f samples[25];
    float low = 0.0f, high = 0.0f;
    Vec3f sum;
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            const float x = centre.x - r + static_cast<float>(i) * g;
            const float z = centre.z - r + static_cast<float>(j) * g;
            const float y = ground.CellHeight(x, z);
            low = count == 0 ? y : std::min(low, y);
            high = count == 0 ? y : std::max(high, y);
            // Checked at each sample, so a patch with too much height difference is rejected
            // without reading the rest.
            if (high - low > rangeLimit)
                return false;
            samples[count++] = Vec3f(x, y, z);
            sum += Vec3f(x, y, z);
        }
    }
    const Vec3f mean = sum / static_cast<float>(count);
    FitnessPlane plane;
    for (int32_t i = 0; i < count; ++i) {
        const Vec3f d = samples[i] - mean;
        plane.Add(d.x, d.y, d.z);
    }
    const Vec3f normal = plane.Normal();
    float lowest = 1e10f, highest = -1e10f;
    for (int32_t i = 0; i < count; ++i) {
        // Measured along the plane's normal, so an even slope passes here however steep, and bumps
        // or hollows fail. Steepness is limited by the height range check alone.
        const float deviation = Vec3f::Dot(samples[i] - mean, normal);
        lowest = std::min(lowest, deviation);
        highest = std::max(highest, deviation);
        if (highest - lowest > deviationLimit)
            return false;
    }
    return true;
}

bool ContextGroundSource::NearestTrunk(TrunkLayer layer, const Vec3f& centre, float radius, Vec3f& axisPoint,
                                       float& trunkRadius)
{
    // Both fields are cast to their common base so that the conditional has one type and one
    // search call serves either.
    cA_VegetationField& field = layer == kTreeTrunks ? static_cast<cA_VegetationField&>(context.Trees())
                                                     : static_cast<cA_VegetationField&>(context.Bushes());
    return field.FindNearestTrunk(centre, radius, axisPoint, trunkRadius);
}

float ContextGroundSource::Height(const Vec3f& p)
{
    return context.Altitude().BilinearCachedHeight(p);
}

float ContextGroundSource::WaterDepth(const Vec3f& p)
{
    return DecorWaterDepthAt(context, p);
}

Vec3f ContextGroundSource::RawNormal(const Vec3f& p)
{
    AltitudeCache& cache = context.Altitude();
    auto h = [&](float x, float z) { return cache.BilinearCachedHeight({x, 0.0f, z}); };
    const float d = kPushNormalStep;
    const float f1 = h(p.x + d, p.z + d) - h(p.x - d, p.z - d);
    const float f2 = h(p.x, p.z + d) - h(p.x, p.z - d);
    const float f3 = h(p.x - d, p.z + d) - h(p.x + d, p.z - d);
    const float f4 = h(p.x + d, p.z) - h(p.x - d, p.z);
    // Combines height differences over four directions. On ground rising 1 per unit of x, f1 =
    // 0.2, f2 = 0, f3 = -0.2 and f4 = 0.2, which gives (-0.6, 0.6, 0). It is left unscaled because
    // PushSphereOutOfGround reads steepness from its length.
    return {-f1 + f3 - f4, 6.0f * d, -f1 - f2 - f3};
}

float ContextGroundSource::CellHeight(float x, float z)
{
    // GroundFitness samples HeightAt, while Height and RawNormal read the bilinear cached height,
    // so the two need not agree at a point.
    return context.Altitude().HeightAt(x, z);
}

float DecorWaterDepthAt(GenWorldContext& context, const Vec3f& p)
{
    return WaterDepthAt(context, Float4{p.x, p.y, p.z, 1.0f});
}

bool CollideBodyWithVegetation(GenWorldContext& context, const BodyShape& body, Float4& push, float& length)
{
    // The wrapper lasts for this call, and passing it selects the overload that takes a
    // GroundPushSource, where the work is done.
    ContextGroundSource ground(context);
    return CollideBodyWithVegetation(ground, body, push, length);
}

bool GroundFitness(GenWorldContext& context, const Vec3f& centre, float r, float rangeLimit, float deviationLimit,
                   float step)
{
    ContextGroundSource ground(context);
    return GroundFitness(ground, centre, r, rangeLimit, deviationLimit, step);
}
