/*
 * Stores a chain of cubic Bézier segments over one shared point array, fills it from a byte stream
 * or by fitting a curve through knots, and answers distance, nearest-point and crossing queries.
 * Each segment caches eight chords, and most queries walk these instead of the curve; the
 * polynomial is evaluated only to sample chords or to place a final point. A build must write the
 * points first, then the chords of each segment, then the total length, because each step sums or
 * samples what the one before it wrote. A load takes stored chords and lengths as they are and
 * recomputes none of them.
 */
#include "engine/geometry/Spline_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/maths/Geometry2D.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/StoredMaths.h"

#include <vector>

namespace {

// 1/8 is exact in binary, so multiples of this step carry no rounding and the eighth one is
// exactly 1.
constexpr float kChordStep = 1.0f / SplineSegment::kChords;
// The ground-plane searches start from these "nothing found yet" distances.
constexpr float kNoSegmentYet = 1e20f;
// Both bounds are compared with squared distances, so 1e20 stands for 1e10 units on the ground
// plane.
constexpr float kNoCrossingYet = 1e30f;

// Consumes exactly SplineSegment::kStoredBytes: 16 bytes of indices, mask and length, then eight
// chords of 28. The room check in Load divides by that constant, so the two must change together.
SplineSegment ReadSegment(ByteReader& cursor)
{
    SplineSegment segment;
    segment.p0 = cursor.ReadU16();
    segment.p3 = cursor.ReadU16();
    segment.c1 = cursor.ReadU16();
    segment.c2 = cursor.ReadU16();
    segment.mask = cursor.ReadU32();
    segment.length = cursor.ReadF32();
    for (SplineChord& chord : segment.chords) {
        chord.start = ReadVec3(cursor);
        chord.end = ReadVec3(cursor);
        chord.length = cursor.ReadF32();
    }
    return segment;
}

// All later point lookups use these indices without a check, so this test at load time is what
// keeps them inside the array.
bool NamesStoredPoints(const SplineSegment& segment, uint32_t pointCount)
{
    return segment.p0 < pointCount && segment.p3 < pointCount && segment.c1 < pointCount && segment.c2 < pointCount;
}

Vec2f GroundOf(const Vec3f& v)
{
    return {v.x, v.z};
}

// The chord nearest to p by halving over the nine chord end points: at each level the half whose
// outer end point is nearer wins. Cheaper than testing all eight chords and good enough for the
// short, gently curved chords of a segment.
int32_t DescendToChord(const SplineSegment& segment, const Vec2f& p)
{
    auto distanceSq = [&](int32_t endPoint) {
        // Eight chords have nine end points; number 8 has no chord starting at it and is read as
        // the end of chord 7.
        const Vec3f& v = endPoint < SplineSegment::kChords ? segment.chords[endPoint].start : segment.chords[7].end;
        return (GroundOf(v) - p).LengthSq();
    };
    int32_t low = 0;
    int32_t high = SplineSegment::kChords;
    // Three rounds always suffice. If the far end is nearer, then point 4 nearer than 8, then 6
    // nearer than 4, the range goes 0-8, 4-8, 4-6, 5-6 and chord 5 is returned. A tie keeps the
    // lower half.
    while (high - low > 1) {
        const int32_t middle = (low + high) / 2;
        if (distanceSq(low) <= distanceSq(high))
            high = middle;
        else
            low = middle;
    }
    return low;
}

} // namespace

Spline_Z::Spline_Z()
{
    flags |= kFlagSpline;
    type = static_cast<uint16_t>(ObjectType::Spline);
}

Spline_Z::~Spline_Z() = default;

bool Spline_Z::Load(ByteReader& cursor)
{
    // Everything is read into locals first so that a bad payload leaves the spline as it was.
    const uint32_t pointCount = cursor.ReadU32();
    // A stored point takes 12 bytes, so 120 remaining bytes admit at most 10 points. Dividing the
    // remainder instead of multiplying the count cannot overflow, and the test precedes the
    // allocation so that a corrupt count never sizes the vector.
    if (pointCount > DynArray_Z<Vec3f>::kMaxCount || pointCount > cursor.Remaining() / 12) {
        LogF(kLogChannel, 0, ">? Spline_Z: %u points do not fit the payload (byte %zu)", pointCount, cursor.Position());
        return false;
    }
    std::vector<Vec3f> readPoints(pointCount);
    for (Vec3f& point : readPoints)
        point = ReadVec3(cursor);
    const uint32_t segmentCount = cursor.ReadU32();
    if (segmentCount > DynArray_Z<SplineSegment>::kMaxCount ||
        segmentCount > cursor.Remaining() / SplineSegment::kStoredBytes) {
        LogF(kLogChannel, 0, ">? Spline_Z: %u segments do not fit the payload (byte %zu)", segmentCount,
             cursor.Position());
        return false;
    }
    std::vector<SplineSegment> readSegments(segmentCount);
    for (uint32_t i = 0; i < segmentCount; ++i) {
        readSegments[i] = ReadSegment(cursor);
        // After a failed read the indices mean nothing, so the test is skipped and the failure is
        // reported once, after the loop.
        if (!cursor.Failed() && !NamesStoredPoints(readSegments[i], pointCount)) {
            LogF(kLogChannel, 0, ">? Spline_Z: segment %u names a point past the %u stored", i, pointCount);
            return false;
        }
    }
    uint32_t readValues[4];
    for (uint32_t& value : readValues)
        value = cursor.ReadU32();
    const float readLength = cursor.ReadF32();
    if (cursor.Failed()) {
        LogReadFailure("Spline_Z", cursor);
        return false;
    }

    // No step from here on returns false, so the members change only once the whole payload has
    // been read and checked.
    if (points.GetCount() != pointCount)
        points.SetCount(pointCount, false);
    for (uint32_t i = 0; i < pointCount; ++i)
        points[i] = readPoints[i];
    if (segments.GetCount() != segmentCount)
        segments.SetCount(segmentCount, false);
    for (uint32_t i = 0; i < segmentCount; ++i)
        segments[i] = readSegments[i];
    for (int i = 0; i < 4; ++i)
        storedValues[i] = readValues[i];
    // The stored total is trusted as the scale for every fraction; it is not compared with the sum
    // of the segment lengths.
    length = readLength;
    return true;
}

// The length member keeps its old value, so an emptied spline is recognised by its segment count,
// not by its length.
void Spline_Z::Minimize()
{
    points.Clear();
    segments.Clear();
    flags &= ~kFlagArrays;
}

bool Spline_Z::BuildFromPoints(const Vec3f* knots, int32_t count)
{
    if (!knots || count < 2 || count > kMaxBuildPoints) {
        LogF(kLogChannel, 0, ">? Spline_Z: cannot build a spline through %d points", count);
        return false;
    }
    const uint32_t n = static_cast<uint32_t>(count);
    // Knots fill indices 0 to n - 1 and each segment's two control points follow in pairs. Three
    // knots give 7 points: knots 0-2, controls 3 and 4 for segment 0, 5 and 6 for segment 1. At
    // kMaxBuildPoints the highest index is 65532, which still fits 16 bits.
    points.SetCount(3 * n - 2, false);
    segments.SetCount(n - 1, false);
    for (uint32_t i = 0; i < n; ++i)
        points[i] = knots[i];
    for (uint32_t i = 0; i + 1 < n; ++i) {
        SplineSegment& segment = segments[i];
        // The reset also clears the mask to 0, so FindClosestPoint2D passes over a rebuilt segment
        // until SetSegmentMask is called again.
        segment = SplineSegment();
        segment.p0 = static_cast<uint16_t>(i);
        segment.p3 = static_cast<uint16_t>(i + 1);
        segment.c1 = static_cast<uint16_t>(n + 2 * i);
        segment.c2 = static_cast<uint16_t>(n + 2 * i + 1);
    }

    // The outer knots have one neighbour and so no central tangent; their control points lie a
    // sixth of the way to it. With only two knots the loop below does not run, and knots at 0 and
    // 6 get controls at 1 and 5, a straight line.
    points[segments[0].c1] = knots[0] + (knots[1] - knots[0]) / 6.0f;
    for (uint32_t i = 1; i + 1 < n; ++i) {
        // The direction comes from the two neighbours, the size from the shorter adjacent side, so
        // a long side cannot push a control point far past a close knot. Knots at 0, 3 and 9 give
        // 4.5, cut to 3, and controls at 1 and 4.
        Vec3f tangent = (knots[i + 1] - knots[i - 1]) / 2.0f;
        const float shorter = MinF((knots[i] - knots[i - 1]).Length(), (knots[i + 1] - knots[i]).Length());
        // When both neighbours coincide the tangent is zero; it stays so, and both control points
        // fall on the knot instead of being divided by 0.
        if (tangent.Length() > 0.0f)
            tangent *= shorter / tangent.Length();
        // Two thirds of the tangent before the knot and one third after it.
        points[segments[i - 1].c2] = knots[i] - tangent * (2.0f / 3.0f);
        // Both control points lie on one line through the knot, so the curve's direction is
        // continuous there, while its speed in t halves from one segment to the next.
        points[segments[i].c1] = knots[i] + tangent * (1.0f / 3.0f);
    }
    points[segments[n - 2].c2] = knots[n - 1] - (knots[n - 1] - knots[n - 2]) / 6.0f;

    flags |= kFlagBuilt;
    for (uint32_t i = 0; i + 1 < n; ++i)
        BuildSegmentSamples(i);
    UpdateLength();
    return true;
}

// Samples the curve at the eight steps and joins the samples with straight chords, so the length
// comes out slightly short on a bend. The spline's total is not touched: call UpdateLength after
// the last segment has been resampled.
void Spline_Z::BuildSegmentSamples(uint32_t segmentIndex)
{
    SplineSegment& segment = segments[segmentIndex];
    const BezierCoefficients coefficients = GetSegmentCoefficients(segmentIndex);
    Vec3f previous = points[segment.p0];
    segment.length = 0.0f;
    // Starting at 1 lets the first chord begin at the stored knot itself. Each end is carried over
    // as the next start, so the chords leave no gaps.
    for (int k = 1; k <= SplineSegment::kChords; ++k) {
        const Vec3f next = coefficients.At(static_cast<float>(k) * kChordStep);
        SplineChord& chord = segment.chords[k - 1];
        chord.start = previous;
        chord.end = next;
        chord.length = (next - previous).Length();
        segment.length += chord.length;
        previous = next;
    }
}

void Spline_Z::UpdateLength()
{
    length = 0.0f;
    for (const SplineSegment& segment : segments)
        length += segment.length;
}

// Expands the Bernstein form into powers of t. As a check, at t = 1 the four terms add up to p3,
// all other points cancelling out.
BezierCoefficients Spline_Z::GetSegmentCoefficients(uint32_t segmentIndex) const
{
    const SplineSegment& segment = segments[segmentIndex];
    const Vec3f& p0 = points[segment.p0];
    const Vec3f& c1 = points[segment.c1];
    const Vec3f& c2 = points[segment.c2];
    const Vec3f& p3 = points[segment.p3];
    BezierCoefficients out;
    out.p0 = p0;
    out.l = (c1 - p0) * 3.0f;
    out.q = p0 * 3.0f - c1 * 6.0f + c2 * 3.0f;
    out.k = -p0 + c1 * 3.0f - c2 * 3.0f + p3;
    return out;
}

// Works from the coefficients alone, measuring its own chords rather than the cached ones, so it
// also serves curves that belong to no spline.
float Spline_Z::BezierArcLength(const BezierCoefficients& coefficients, float t)
{
    float chordLengths[SplineSegment::kChords];
    float total = 0.0f;
    Vec3f previous = coefficients.p0;
    for (int k = 0; k < SplineSegment::kChords; ++k) {
        const Vec3f next = coefficients.At(static_cast<float>(k + 1) * kChordStep);
        chordLengths[k] = (next - previous).Length();
        total += chordLengths[k];
        previous = next;
    }
    float before = 0.0f;
    for (int k = 0; k < SplineSegment::kChords; ++k) {
        // Within a chord the length grows linearly with t. For t = 0.3 the answer is chords 0 and
        // 1 plus (0.3 - 0.25) * 8 = 0.4 of chord 2. From 0.999999 upwards the full sum is
        // returned.
        if (t < 0.999999f && t < static_cast<float>(k + 1) * kChordStep)
            return before + chordLengths[k] * (t - static_cast<float>(k) * kChordStep) * SplineSegment::kChords;
        before += chordLengths[k];
    }
    return total;
}

uint32_t Spline_Z::FindSegmentOfDistance(float d, float& before) const
{
    const uint32_t count = segments.GetCount();
    before = 0.0f;
    uint32_t index = 0;
    // The last segment is never stepped over, so a distance past the end lands in it. A distance
    // on a boundary belongs to the next segment: with lengths 10, 20 and 30, d = 10 gives index 1
    // with 10 before it, and d = 100 gives index 2 with 30 before it.
    while (index + 1 < count && before + segments[index].length <= d) {
        before += segments[index].length;
        ++index;
    }
    return index;
}

float Spline_Z::GetPointAtDistance(float f, Vec3f& out) const
{
    const uint32_t count = segments.GetCount();
    if (count == 0)
        return 0.0f;
    const float d = f * length;
    if (count == 1) {
        // The fraction maps straight to the curve parameter; past the end it stays at the last knot.
        out = GetSegmentCoefficients(0).At(MinF(f, 1.0f));
        return d;
    }
    float before = 0.0f;
    const uint32_t index = FindSegmentOfDistance(d, before);
    const float g = d - before;
    const SplineSegment& segment = segments[index];
    // Stays 1 when no chord contains g, which puts distances at or past the end on the last knot.
    float t = 1.0f;
    float chordStart = 0.0f;
    for (int k = 0; k < SplineSegment::kChords; ++k) {
        const float chordLength = segment.chords[k].length;
        if (g < chordStart + chordLength) {
            // Interpolates t linearly inside the chord: with chords of length 2 and g = 5, chord 2
            // is half used and t = 0.25 + 0.125 * 0.5 = 0.3125.
            const float within = chordLength > 0.0f ? (g - chordStart) / chordLength : 0.0f;
            t = static_cast<float>(k) * kChordStep + kChordStep * within;
            break;
        }
        chordStart += chordLength;
    }
    out = GetSegmentCoefficients(index).At(t);
    return g;
}

float Spline_Z::GetPointBeyondEnd(float x, Vec3f& out) const
{
    const uint32_t count = segments.GetCount();
    if (count == 0)
        return 0.0f;
    Vec3f base;
    Vec3f direction;
    float distance;
    if (x < 0.0f) {
        const SplineSegment& first = segments[0];
        base = points[first.p0];
        // From the control point to the knot, so it points out of the curve, and its length is
        // also the limit of the extrapolation.
        direction = base - points[first.c1];
        distance = -x * length;
    } else {
        const SplineSegment& last = segments[count - 1];
        base = points[last.p3];
        direction = base - points[last.c2];
        distance = AbsF(x - 1.0f) * length;
    }
    const float reach = direction.Length();
    // A control point lying on its knot gives no direction, and dividing by its length would fail.
    if (reach <= kNearZero) {
        out = base;
        return 0.0f;
    }
    if (distance <= reach) {
        out = base + direction / reach * distance;
        return distance;
    }
    // The extrapolation stops at the control point's mirror.
    out = base + direction;
    return reach;
}

int32_t Spline_Z::GetSegmentAt(float f) const
{
    const uint32_t count = segments.GetCount();
    const float d = f * length;
    // Must precede the search, which would answer index 0 even without segments.
    if (count == 0 || d < 0.0f)
        return -1;
    float before = 0.0f;
    return static_cast<int32_t>(FindSegmentOfDistance(d, before));
}

float Spline_Z::FindClosestPoint(const Vec3f& point, float& best, int32_t& segmentIndex, Vec3f& chordVector,
                                 bool farthest) const
{
    segmentIndex = 0;
    float result = 0.0f;
    float before = 0.0f;
    bool first = true;
    const uint32_t count = segments.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        for (const SplineChord& chord : segments[i].chords) {
            const Vec3f v = chord.end - chord.start;
            const float reach = v.Length();
            // A chord of almost no length keeps its raw vector rather than being divided by a
            // value near 0; for a zero vector s is 0 and the distance is taken to the chord's
            // start.
            const Vec3f unit = v.LengthSq() <= kNearZero ? v : v / reach;
            const Vec3f offset = point - chord.start;
            const float s = ClampF(Vec3f::Dot(offset, unit), 0.0f, reach);
            const float distance = (offset - unit * s).Length();
            // Either way the distance is to the chord's nearest point, so farthest selects the
            // chord whose nearest point lies farthest away. Equal distances go to the later chord.
            const bool better = farthest ? distance >= best : distance <= best;
            // The first chord is taken unconditionally, so whatever the caller left in best does
            // not matter.
            if (first || better) {
                first = false;
                best = distance;
                segmentIndex = static_cast<int32_t>(i);
                chordVector = v;
                // With 30 before the chord, s = 2 and a total of 40, the fraction is 0.8. The
                // clamp absorbs rounding between the summed chords and the length.
                result = length > 0.0f ? SaturateF((before + s) / length) : 0.0f;
            }
            before += chord.length;
        }
    }
    return result;
}

float Spline_Z::FindClosestPoint2D(float x, float z, uint32_t mask, int32_t& segmentIndex, int32_t& chordIndex,
                                   Vec2f& out) const
{
    const Vec2f p(x, z);
    float best = kNoSegmentYet;
    segmentIndex = -1;
    chordIndex = -1;
    const uint32_t count = segments.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        const SplineSegment& segment = segments[i];
        // A mask of 0 matches no segment here, whereas IntersectSegment2D treats 0 as all
        // segments.
        if ((segment.mask & mask) == 0)
            continue;
        const int32_t chord = DescendToChord(segment, p);
        Vec2f onChord;
        const float distanceSq = ClosestPointOnSegment2D(GroundOf(segment.chords[chord].start),
                                                         GroundOf(segment.chords[chord].end), p, onChord);
        // Only a non-negative result counts as a distance, which leaves -1 free as the answer for
        // nothing found.
        if (distanceSq >= 0.0f && distanceSq <= best) {
            best = distanceSq;
            segmentIndex = static_cast<int32_t>(i);
            chordIndex = chord;
            out = onChord;
        }
    }
    return segmentIndex < 0 ? -1.0f : best;
}

float Spline_Z::IntersectSegment2D(const Vec2f& a, const Vec2f& b, int32_t& segmentIndex, int32_t& chordIndex,
                                   Vec2f& out, uint32_t mask) const
{
    const Vec2f line = b - a;
    float best = kNoSegmentYet;
    segmentIndex = -1;
    chordIndex = -1;
    const uint32_t count = segments.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        const SplineSegment& segment = segments[i];
        if (mask != 0 && (segment.mask & mask) == 0)
            continue;
        float segmentBest = kNoCrossingYet;
        int32_t segmentChord = -1;
        Vec2f segmentPoint;
        for (int32_t k = 0; k < SplineSegment::kChords; ++k) {
            const Vec2f start = GroundOf(segment.chords[k].start);
            const Vec2f end = GroundOf(segment.chords[k].end);
            // Two cross products of the same sign put both chord ends on one side of the line
            // through a and b, so no crossing is possible: 2 and 3 are skipped, 2 and -3 go on. A
            // zero, an end on the line, also goes on to the exact test.
            if (Vec2f::Cross(line, start - a) * Vec2f::Cross(line, end - a) > 0.0f)
                continue;
            Vec2f crossing;
            if (!IntersectSegments2D(crossing, start, end, a, b))
                continue;
            const float distanceSq = (crossing - a).LengthSq();
            if (distanceSq < segmentBest) {
                segmentBest = distanceSq;
                segmentChord = k;
                segmentPoint = crossing;
            }
        }
        // An equal distance lets the later segment win, while inside a segment the earlier chord
        // keeps it. A crossing exactly on a shared knot is therefore reported for the segment that
        // starts there.
        if (segmentChord >= 0 && segmentBest <= best) {
            best = segmentBest;
            segmentIndex = static_cast<int32_t>(i);
            chordIndex = segmentChord;
            out = segmentPoint;
        }
    }
    return segmentIndex < 0 ? -1.0f : best;
}
