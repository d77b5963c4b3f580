#include "engine/maths/Geometry2D.h"
#include "engine/maths/ScalarMath.h"
#include "engine/world/Occluder_Z.h"

#include <algorithm>

namespace {

constexpr float kFarAway = 1e10f;
constexpr float kParallel = 1e-6f;
constexpr float kSamePointSq = 1e-12f;
constexpr float kMergeDot = 0.99f;
constexpr float kSegmentLow = 1e-6f;
constexpr float kSegmentHigh = 0.999999f;

Vec2f Unit(const Vec2f& v)
{
    const float length = v.Length();
    return length > 0.0f ? v / length : v;
}

/// The sweep line from A (s = 0, the first outer ray) to B (s = 1, the last) seen from p0.
struct SweepLine {
    Vec2f p0;
    Vec2f a;
    Vec2f ab;
    Vec2f firstRay;

    // The direction from p0 through the point s of the line, unit when not too short.
    Vec2f Direction(float s, float& lengthSq) const
    {
        Vec2f r = a + ab * s - p0;
        lengthSq = r.LengthSq();
        if (lengthSq > kNearZero)
            r = r / SqrtF(lengthSq);
        return r;
    }

    // Distance along r from p0 to the line through the segment's ends; far away when parallel.
    float DistanceAlong(const OccludingSegment& segment, const Vec2f& r) const
    {
        const Vec2f d = segment.b - segment.a;
        const float denominator = d.y * r.x - d.x * r.y;
        if (AbsF(denominator) <= kParallel)
            return kFarAway;
        return ((p0.y - segment.a.y) * d.x - (p0.x - segment.a.x) * d.y) / denominator;
    }

    // True when the segment crosses the first outer ray in front of p0, away from its ends.
    bool CrossesFirstRay(const OccludingSegment& segment) const
    {
        const Vec2f d = segment.b - segment.a;
        const float denominator = Vec2f::Cross(d, firstRay);
        if (AbsF(denominator) <= kParallel)
            return false;
        const Vec2f toCamera = p0 - segment.a;
        const float u = Vec2f::Cross(toCamera, firstRay) / denominator;
        const float v = Vec2f::Cross(toCamera, d) / denominator;
        return u >= kSegmentLow && u <= kSegmentHigh && v >= kSegmentLow;
    }

    // Sweep parameter of an end of the segment.
    float Parameter(const Vec2f& x, const OccludingSegment& segment) const
    {
        const float c = Vec2f::Cross(x - p0, ab);
        if (c < -kNearZero)
            return ((p0.y - a.y) * (x.x - p0.x) - (p0.x - a.x) * (x.y - p0.y)) / c;
        return CrossesFirstRay(segment) ? 0.0f : 1.0f;
    }
};

/// The outline being written and the deepest point offered to it.
struct OutlineWriter {
    ViewOutline& out;
    Vec2f p0;
    float depth = 0.0f;

    void Append(const Vec2f& x)
    {
        depth = MaxF(depth, Vec2f::Dot(x - p0, out.direction));
        if (out.count >= ViewOutline::kMaxPoints)
            return;
        if ((x - out.points[out.count - 1]).LengthSq() < kSamePointSq)
            return;
        out.points[out.count++] = x;
        const int32_t n = out.count;
        if (n < 3)
            return;
        const Vec2f first = Unit(out.points[n - 2] - out.points[n - 3]);
        const Vec2f second = Unit(out.points[n - 1] - out.points[n - 2]);
        if (Vec2f::Dot(first, second) > kMergeDot) {
            out.points[n - 2] = out.points[n - 1];
            --out.count;
        }
    }
};

// Moves the end of each wall that lies outside the outline to where the wall crosses a far edge.
void ClipWalls(std::vector<OccludingSegment>& walls, const ViewOutline& outline)
{
    const int32_t m = outline.count - 1;
    for (int32_t k = 1; k < m; ++k) {
        const Vec2f& p = outline.points[k];
        const Vec2f& q = outline.points[k + 1];
        const Vec2f e = q - p;
        for (OccludingSegment& wall : walls) {
            const Vec2f d = wall.b - wall.a;
            const float denominator = Vec2f::Cross(d, e);
            if (AbsF(denominator) <= kParallel)
                continue;
            const Vec2f toEdge = p - wall.a;
            const float u = Vec2f::Cross(toEdge, e) / denominator;
            const float v = Vec2f::Cross(toEdge, d) / denominator;
            if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)
                continue;
            const Vec2f crossing = wall.a + d * u;
            if (!outline.Contains(wall.a))
                wall.a = crossing;
            else
                wall.b = crossing;
        }
    }
}

// Sweep parameters of every segment; the far edges open at 0 and close at 1; segments that
// cover no direction are dropped.
void SetParameters(std::vector<OccludingSegment>& segments, size_t firstFarEdge, const SweepLine& line)
{
    std::vector<OccludingSegment> kept;
    kept.reserve(segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        OccludingSegment segment = segments[i];
        float sa = line.Parameter(segment.a, segment);
        float sb = line.Parameter(segment.b, segment);
        if (i == firstFarEdge)
            sa = 0.0f;
        if (i + 1 == segments.size())
            sb = 1.0f;
        segment.smin = MinF(sa, sb);
        segment.smax = MaxF(sa, sb);
        if (segment.smin != segment.smax)
            kept.push_back(segment);
    }
    segments.swap(kept);
}

void CloseOutput(ViewOutline& out, const SweepLine& line)
{
    out.Close();
    out.sweep[0] = 0.0f;
    for (int32_t k = 1; k < out.count; ++k) {
        const Vec2f x = out.points[k];
        const float c = Vec2f::Cross(x - line.p0, line.ab);
        out.sweep[k] = c < -kNearZero ? ((line.p0.y - line.a.y) * (x.x - line.p0.x) - (line.p0.x - line.a.x) * (x.y - line.p0.y)) / c
                                      : 1.0f;
    }
    if (out.count > 1) {
        out.sweep[1] = 0.0f;
        out.sweep[out.count - 1] = 1.0f;
    }
}

} // namespace

float Occluder_Z::SweepVisibleOutline(ViewOutline& out, const ViewOutline& outline, std::vector<OccludingSegment>& segments)
{
    const int32_t m = outline.count - 1;
    SweepLine line;
    line.p0 = outline.points[0];
    line.firstRay = outline.points[1] - line.p0;
    const Vec2f u1 = Unit(line.firstRay);
    const Vec2f um = Unit(outline.points[m] - line.p0);
    line.a = line.p0 + u1;
    line.ab = (line.p0 + um) - line.a;

    out.direction = Unit(outline.direction);
    out.points[0] = line.p0;
    out.count = 1;
    out.cameraPosition = outline.cameraPosition;
    out.lookAt = outline.lookAt;
    out.sweepStart = line.a;
    out.sweepDirection = line.ab;
    OutlineWriter writer{out, line.p0};

    ClipWalls(segments, outline);
    const size_t firstFarEdge = segments.size();
    for (int32_t k = 1; k < m; ++k)
        segments.push_back(OccludingSegment{outline.points[k], outline.points[k + 1], 0.0f, 0.0f});
    SetParameters(segments, firstFarEdge, line);
    std::stable_sort(segments.begin(), segments.end(),
                     [](const OccludingSegment& x, const OccludingSegment& y) { return x.smin < y.smin; });
    float reach = 0.0f;
    for (OccludingSegment& segment : segments) {
        if (segment.smin > reach)
            segment.smin = reach;
        reach = MaxF(reach, segment.smax);
    }

    // Each step moves s forward or hands over to a nearer segment; the bound only guards against
    // a cycle of hand-overs that rounding could make.
    const size_t stepLimit = 4 * segments.size() + 16;
    const size_t count = segments.size();
    float s = 0.0f;
    size_t previous = count;
    bool fallBack = false;
    for (size_t step = 0; s < 1.0f; ++step) {
        if (step >= stepLimit) {
            fallBack = true;
            break;
        }
        float lengthSq = 0.0f;
        const Vec2f r = line.Direction(s, lengthSq);
        size_t current = count;
        float nearest = kFarAway;
        for (size_t i = 0; i < count; ++i) {
            if (i == previous || !(segments[i].smin <= s && s < segments[i].smax))
                continue;
            const float t = line.DistanceAlong(segments[i], r);
            if (t < nearest) {
                nearest = t;
                current = i;
            }
        }
        writer.Append(line.p0 + r * nearest);
        if (current == count) {
            fallBack = true;
            break;
        }
        const OccludingSegment& c = segments[current];
        size_t takeOver = count;
        float takeOverS = 0.0f;
        Vec2f takeOverRay;
        for (size_t j = current + 1; j < count && segments[j].smin <= c.smax; ++j) {
            const OccludingSegment& n = segments[j];
            if (n.smin < s)
                continue;
            float rayLengthSq = 0.0f;
            const Vec2f ray = line.Direction(n.smin, rayLengthSq);
            if (rayLengthSq <= kNearZero)
                continue;
            if (line.DistanceAlong(n, ray) < line.DistanceAlong(c, ray)) {
                takeOver = j;
                takeOverS = n.smin;
                takeOverRay = ray;
                break;
            }
        }
        if (takeOver != count) {
            const float along = line.DistanceAlong(c, takeOverRay);
            if (along == kFarAway) {
                fallBack = true;
                break;
            }
            writer.Append(line.p0 + takeOverRay * along);
            s = takeOverS;
        } else {
            const float next = MinF(c.smax, 1.0f);
            float rayLengthSq = 0.0f;
            const Vec2f ray = line.Direction(next, rayLengthSq);
            writer.Append(line.p0 + ray * line.DistanceAlong(c, ray));
            s = next;
        }
        previous = current;
    }
    if (fallBack)
        out.CopyShapeFrom(outline);
    CloseOutput(out, line);
    if (out.BoundingArea() - 1.0f > outline.BoundingArea()) {
        out.CopyShapeFrom(outline);
        CloseOutput(out, line);
    }
    return writer.depth + 1.0f;
}
