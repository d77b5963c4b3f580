/*
 * Fits a box standing along a given up direction around 16 points, and merges two oriented boxes
 * by running their corners through the same fit. The fit projects the points onto trial pairs of
 * axes perpendicular to up, keeps the pair with the smallest footprint, then turns the kept ranges
 * into a centre and half extents. Ranges are measured from one reference point, which has to be
 * added back to place the centre.
 */
#include "engine/collision/UprightBox.h"

namespace {

constexpr int kPointCount = 16;
constexpr int kTrialCount = 9;            // 0° to 80°: a turn of 90° repeats the first trial
constexpr float kTrialStepDegrees = 10.0f;
constexpr float kNoAreaYet = 1e11f;
constexpr float kExtentPadding = 1e-6f;
constexpr float kMinimumHalfExtent = 0.05f;

struct Range {
    float low = 0.0f;
    float high = 0.0f;
};

Range ProjectPoints(const Vec3f& axis, const Vec3f& reference, const Vec3f points[kPointCount])
{
    Range range;
    // Starts from the first point, not from zero, which would stretch the range to take in the
    // reference.
    range.low = range.high = Vec3f::Dot(points[0] - reference, axis);
    for (int i = 1; i < kPointCount; ++i) {
        const float d = Vec3f::Dot(points[i] - reference, axis);
        range.low = MinF(range.low, d);
        range.high = MaxF(range.high, d);
    }
    return range;
}

Vec3f Normalized(Vec3f v)
{
    v.Normalize();
    return v;
}

} // namespace

void FitUprightBox(const Vec3f& up, const Vec3f& reference, OrientedBox& out, const Vec3f points[16])
{
    // The flat vector (-up.z, 0, up.x) is perpendicular to up but vanishes when up is vertical, so
    // that case takes +Z directly; for up = +Y, base2 then comes out as +X.
    const Vec3f base1 = (up.x == 0.0f && up.z == 0.0f) ? Vec3f(0, 0, 1) : Normalized(Vec3f::Cross(up, {-up.z, 0, up.x}));
    const Vec3f base2 = Normalized(Vec3f::Cross(up, base1));
    const Vec3f upAxis = Normalized(up);

    // Footprints too large to beat the starting area keep the first trial's axes.
    float bestArea = kNoAreaYet;
    Vec3f axes[3] = {base2, upAxis, base1};
    Range ranges[3] = {ProjectPoints(base2, reference, points), {}, ProjectPoints(base1, reference, points)};
    for (int trial = 0; trial < kTrialCount; ++trial) {
        const float angle = DegToRad(kTrialStepDegrees * static_cast<float>(trial));
        const float s = SinF(angle);
        const float c = CosF(angle);
        const Vec3f a1 = Normalized(base1 * s + base2 * c);
        const Vec3f a2 = Normalized(base1 * c - base2 * s);
        const Range r1 = ProjectPoints(a1, reference, points);
        const Range r2 = ProjectPoints(a2, reference, points);
        const float area = AbsF((r1.high - r1.low) * (r2.high - r2.low));
        if (area < bestArea) {
            bestArea = area;
            axes[0] = a1;
            axes[2] = a2;
            ranges[0] = r1;
            ranges[2] = r2;
        }
    }
    // The turns leave the up axis alone, so its range is taken once, after the trials.
    ranges[1] = ProjectPoints(upAxis, reference, points);

    Vec3f centre = reference;
    float half[3];
    for (int i = 0; i < 3; ++i) {
        half[i] = (ranges[i].high - ranges[i].low) * 0.5f + kExtentPadding;
        // A range of -1 to 3 gives a half extent of 2 plus padding and moves the centre by 1 along
        // its axis.
        centre += axes[i] * ((ranges[i].low + ranges[i].high) * 0.5f);
    }
    MakeOrientedBox(out, axes[0], upAxis, axes[2], centre, {half[0], half[1], half[2]});
    // Raised after the radius is taken: the minimum keeps flat boxes testable without
    // making their bounding sphere any larger.
    out.halfExtents = Vec3f::Max(out.halfExtents, {kMinimumHalfExtent, kMinimumHalfExtent, kMinimumHalfExtent});
}

void MergeOrientedBoxesUpright(OrientedBox& a, const OrientedBox& b)
{
    Vec3f corners[kPointCount];
    GetOrientedBoxCorners(a, corners);
    GetOrientedBoxCorners(b, corners + 8);
    Vec3f low = corners[0];
    Vec3f high = corners[0];
    for (const Vec3f& corner : corners) {
        low = Vec3f::Min(low, corner);
        high = Vec3f::Max(high, corner);
    }
    // a can be overwritten here because its corners are already held in the local array.
    FitUprightBox({0, 1, 0}, (low + high) * 0.5f, a, corners);
}
