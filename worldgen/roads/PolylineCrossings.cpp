#include "worldgen/roads/PolylineCrossings.h"

#include "engine/maths/Geometry2D.h"
#include "worldgen/roads/RoadShaping.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <emmintrin.h>

namespace {

constexpr float kCrossingBoxMargin = PolylineCrossings::kBoxMargin;
constexpr float kShortestBoxedCrossingSq = PolylineCrossings::kShortestBoxedSq;

/// Whether segment k of the points, from point k to point k + 1, crosses the segment no farther
/// than the limit from its start.
bool SegmentNearerThan(const Vec2f& segmentStart, const Vec2f& segmentEnd, const Vec2f* polyline, int32_t k,
                       float limitSq)
{
    Vec2f x;
    return IntersectSegments2D(x, segmentStart, segmentEnd, polyline[k], polyline[k + 1])
        && (x - segmentStart).LengthSq() < limitSq;
}

/// Bit k of above and of below: whether point k of the four lies strictly on one side of the
/// segment's line (Vec2f::Cross(s, p - segmentStart) > 0) or strictly on the other. Each lane
/// rounds as Cross does: the two differences, the two products, then their difference.
void FourSides(__m128 p01, __m128 p23, __m128 startX, __m128 startY, __m128 sx, __m128 sy, uint32_t& above,
               uint32_t& below)
{
    const __m128 dx = _mm_sub_ps(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)), startX);
    const __m128 dy = _mm_sub_ps(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1)), startY);
    const __m128 side = _mm_sub_ps(_mm_mul_ps(sx, dy), _mm_mul_ps(sy, dx));
    above = static_cast<uint32_t>(_mm_movemask_ps(_mm_cmpgt_ps(side, _mm_setzero_ps())));
    below = static_cast<uint32_t>(_mm_movemask_ps(_mm_cmplt_ps(side, _mm_setzero_ps())));
}

/// PolylineCrossingNearerThan over one whole run: every point's side of the segment's line is
/// found first, four points at a time, and only the segments whose ends are not strictly on one
/// side are met.
bool RunCrossingNearerThan(const Vec2f& segmentStart, const Vec2f& segmentEnd, const Vec2f* polyline, float limitSq)
{
    static_assert(PolylineCrossings::kRunSegments == 8, "a run's sides are found as two quads and a last point");
    static_assert(sizeof(Vec2f) == 2 * sizeof(float), "two points are loaded as four floats");
    const Vec2f s = segmentEnd - segmentStart;
    const __m128 startX = _mm_set1_ps(segmentStart.x);
    const __m128 startY = _mm_set1_ps(segmentStart.y);
    const __m128 sx = _mm_set1_ps(s.x);
    const __m128 sy = _mm_set1_ps(s.y);
    uint32_t above[3] = {};
    uint32_t below[3] = {};
    FourSides(_mm_loadu_ps(&polyline[0].x), _mm_loadu_ps(&polyline[2].x), startX, startY, sx, sy, above[0], below[0]);
    FourSides(_mm_loadu_ps(&polyline[4].x), _mm_loadu_ps(&polyline[6].x), startX, startY, sx, sy, above[1], below[1]);
    // The last point alone, in the first lane: nothing past it is read.
    const __m128 last = _mm_setr_ps(polyline[8].x, polyline[8].y, 0.0f, 0.0f);
    FourSides(last, last, startX, startY, sx, sy, above[2], below[2]);
    const uint32_t aboveAll = above[0] | (above[1] << 4) | ((above[2] & 1u) << 8);
    const uint32_t belowAll = below[0] | (below[1] << 4) | ((below[2] & 1u) << 8);
    constexpr uint32_t kSegments = (uint32_t{1} << PolylineCrossings::kRunSegments) - 1;
    // Segment k lies on one side when both its points do.
    for (uint32_t met = ~((aboveAll & (aboveAll >> 1)) | (belowAll & (belowAll >> 1))) & kSegments; met != 0;
         met &= met - 1) {
        if (SegmentNearerThan(segmentStart, segmentEnd, polyline, std::countr_zero(met), limitSq))
            return true;
    }
    return false;
}

/// NearestPolylineCrossing's test of each segment, up to the first crossing nearer than limitSq.
bool PolylineCrossingNearerThan(const Vec2f& segmentStart, const Vec2f& segmentEnd, const Vec2f* polyline,
                                int32_t count, float limitSq)
{
    if (count == PolylineCrossings::kRunSegments + 1)
        return RunCrossingNearerThan(segmentStart, segmentEnd, polyline, limitSq);
    const Vec2f s = segmentEnd - segmentStart;
    if (count < 2)
        return false;
    // Each point's side of the segment's line serves the two segments that share it.
    float c1 = Vec2f::Cross(s, polyline[0] - segmentStart);
    for (int32_t k = 0; k + 1 < count; ++k) {
        const float c0 = c1;
        c1 = Vec2f::Cross(s, polyline[k + 1] - segmentStart);
        if ((c0 > 0.0f && c1 > 0.0f) || (c0 < 0.0f && c1 < 0.0f))
            continue;
        Vec2f x;
        if (IntersectSegments2D(x, segmentStart, segmentEnd, polyline[k], polyline[k + 1])
            && (x - segmentStart).LengthSq() < limitSq)
            return true;
    }
    return false;
}

} // namespace

void PolylineCrossings::Bind(const Vec2f* points, int32_t n)
{
    polyline = points;
    count = n;
    runs.clear();
    for (int32_t first = 0; first + 1 < n; first += kRunSegments) {
        const int32_t last = std::min(first + kRunSegments, n - 1);
        Box box{points[first], points[first]};
        for (int32_t k = first + 1; k <= last; ++k) {
            box.low = {std::min(box.low.x, points[k].x), std::min(box.low.y, points[k].y)};
            box.high = {std::max(box.high.x, points[k].x), std::max(box.high.y, points[k].y)};
        }
        runs.push_back(box);
    }
}

namespace {

/// A run's box against a query box, four lanes at once: the run's box (its low and high corners as
/// four floats, the high one negated) lies apart from the query's box when a lane of it is greater
/// than the same lane of the query (high.x, high.y, -low.x, -low.y). Negating is exact, so each lane
/// compares as the corners would one by one, a coordinate that is not a number (which meets) included.
__m128 NegateHigh()
{
    return _mm_setr_ps(0.0f, 0.0f, -0.0f, -0.0f);
}

__m128 RunBox(const float* lowAndHigh, __m128 negateHigh)
{
    return _mm_xor_ps(_mm_loadu_ps(lowAndHigh), negateHigh);
}

bool Apart(__m128 runBox, __m128 query)
{
    return _mm_movemask_ps(_mm_cmpgt_ps(runBox, query)) != 0;
}

/// The query of the box low .. high, as Apart reads it.
__m128 BoxQuery(const Vec2f& low, const Vec2f& high)
{
    return _mm_setr_ps(high.x, high.y, -low.x, -low.y);
}

/// Calls visit(from, to, box) for each run of points first .. last, in order, whose box (four
/// floats a run, from boxes) meets the query, with the run's share of the range, until visit
/// answers true; whether one did. Four runs are met at once: their lanes' answers packed to one
/// byte a lane, a run meets when its four bytes are clear.
template <class Visit>
bool ForRunsMeeting(const float* boxes, int32_t first, int32_t last, __m128 query, Visit&& visit)
{
    constexpr int32_t kRun = PolylineCrossings::kRunSegments;
    const auto share = [&](int32_t r, __m128 box) {
        return visit(std::max(r * kRun, first), std::min(r * kRun + kRun, last), box);
    };
    // The runs that hold a segment of the range: r x kRun < last.
    const int32_t rEnd = last > 0 ? (last + kRun - 1) / kRun : 0;
    const __m128 negateHigh = NegateHigh();
    int32_t r = first > 0 ? first / kRun : 0;
    for (; r + 4 <= rEnd; r += 4) {
        const float* four = boxes + 4 * r;
        const __m128i apart01 = _mm_packs_epi32(_mm_castps_si128(_mm_cmpgt_ps(RunBox(four, negateHigh), query)),
                                                _mm_castps_si128(_mm_cmpgt_ps(RunBox(four + 4, negateHigh), query)));
        const __m128i apart23 = _mm_packs_epi32(_mm_castps_si128(_mm_cmpgt_ps(RunBox(four + 8, negateHigh), query)),
                                                _mm_castps_si128(_mm_cmpgt_ps(RunBox(four + 12, negateHigh), query)));
        uint32_t apart = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(apart01, apart23)));
        apart |= apart >> 1;
        apart |= apart >> 2;
        // Bit 4k: run r + k meets.
        for (uint32_t met = ~apart & 0x1111u; met != 0; met &= met - 1) {
            const int32_t k = r + std::countr_zero(met) / 4;
            if (share(k, RunBox(boxes + 4 * k, negateHigh)))
                return true;
        }
    }
    for (; r < rEnd; ++r) {
        const __m128 box = RunBox(boxes + 4 * r, negateHigh);
        if (!Apart(box, query) && share(r, box))
            return true;
    }
    return false;
}

} // namespace

float PolylineCrossings::NearestInRange(int32_t first, int32_t last, const Vec2f& segmentStart,
                                        const Vec2f& segmentEnd, Vec2f& crossing, int32_t& segment) const
{
    if ((segmentEnd - segmentStart).LengthSq() < kShortestBoxedCrossingSq)
        return NearestPolylineCrossing(segmentStart, segmentEnd, polyline + first, last - first + 1, crossing, segment);
    const Vec2f low(std::min(segmentStart.x, segmentEnd.x) - kCrossingBoxMargin,
                    std::min(segmentStart.y, segmentEnd.y) - kCrossingBoxMargin);
    const Vec2f high(std::max(segmentStart.x, segmentEnd.x) + kCrossingBoxMargin,
                     std::max(segmentStart.y, segmentEnd.y) + kCrossingBoxMargin);
    // The runs are read in order and each keeps the first of equal distances, as one pass over
    // the whole range does.
    float best = -1.0f;
    ForRunsMeeting(RunBoxes(), first, last, BoxQuery(low, high), [&](int32_t from, int32_t to, __m128) {
        Vec2f runCrossing;
        int32_t runSegment = -1;
        const float d = NearestPolylineCrossing(segmentStart, segmentEnd, polyline + from, to - from + 1, runCrossing,
                                                runSegment);
        if (d >= 0.0f && (best < 0.0f || d < best)) {
            best = d;
            crossing = runCrossing;
            segment = from - first + runSegment;
        }
        return false;
    });
    return best;
}

namespace {

/// What AnyNearerInRange reads of a segment: whether its crossings are found through the boxes and,
/// when they are, the query of the box within which a crossing nearer than the limit lies.
struct NearerProbe {
    bool boxed = false;
    __m128 query = _mm_setzero_ps();

    NearerProbe(const Vec2f& segmentStart, const Vec2f& segmentEnd, float limitSq)
    {
        boxed = (segmentEnd - segmentStart).LengthSq() >= kShortestBoxedCrossingSq && limitSq > 0.0f;
        if (!boxed)
            return;
        // A crossing nearer than the limit lies within its root of the start on either axis, as
        // well as on the segment: the high corner is the lesser of the start plus that reach and
        // the segment's high plus the margin, the low one the greater of the start less the
        // reach and the segment's low less the margin. Negated, the low corner is found as the
        // high one. Each lane picks as std::min and std::max pick, between equal values or with
        // one that is not a number.
        const float reach = std::sqrt(limitSq) + kCrossingBoxMargin;
        const __m128 start = _mm_xor_ps(_mm_setr_ps(segmentStart.x, segmentStart.y, segmentStart.x, segmentStart.y),
                                        NegateHigh());
        const __m128 end =
            _mm_xor_ps(_mm_setr_ps(segmentEnd.x, segmentEnd.y, segmentEnd.x, segmentEnd.y), NegateHigh());
        query = _mm_min_ps(_mm_add_ps(start, _mm_set1_ps(reach)),
                           _mm_add_ps(_mm_max_ps(end, start), _mm_set1_ps(kCrossingBoxMargin)));
    }
};

} // namespace

// Taken twice a point and pass by the relaxation: the runs' tests are built in rather than called.
[[gnu::flatten]] bool PolylineCrossings::AnyNearerInRange(int32_t first, int32_t last, const Vec2f& segmentStart,
                                                          const Vec2f& segmentEnd, float limitSq) const
{
    const NearerProbe probe(segmentStart, segmentEnd, limitSq);
    if (!probe.boxed)
        return PolylineCrossingNearerThan(segmentStart, segmentEnd, polyline + first, last - first + 1, limitSq);
    return ForRunsMeeting(RunBoxes(), first, last, probe.query, [&](int32_t from, int32_t to, __m128) {
        return PolylineCrossingNearerThan(segmentStart, segmentEnd, polyline + from, to - from + 1, limitSq);
    });
}

[[gnu::flatten]] void PolylineCrossings::AnyNearerInRangeEach(int32_t first, int32_t last, const Vec2f& startA,
                                                              const Vec2f& endA, const Vec2f& startB, const Vec2f& endB,
                                                              float limitSq, bool& nearA, bool& nearB) const
{
    const NearerProbe a(startA, endA, limitSq);
    const NearerProbe b(startB, endB, limitSq);
    if (!a.boxed || !b.boxed) {
        nearA = AnyNearerInRange(first, last, startA, endA, limitSq);
        nearB = AnyNearerInRange(first, last, startB, endB, limitSq);
        return;
    }
    // Whether a crossing is near does not hang on the order the runs are read in: each segment
    // reads the runs its own box meets, until it finds one.
    nearA = false;
    nearB = false;
    // Most runs lie apart from both boxes: one test against the box around both says so. When a
    // box has a coordinate that is not a number, no run is passed over so: the query around both
    // is then all not numbers, which no box lies apart from.
    const bool ordered = _mm_movemask_ps(_mm_cmpunord_ps(a.query, b.query)) == 0;
    const __m128 both = ordered ? _mm_max_ps(a.query, b.query) : _mm_set1_ps(std::numeric_limits<float>::quiet_NaN());
    ForRunsMeeting(RunBoxes(), first, last, both, [&](int32_t from, int32_t to, __m128 box) {
        const bool readA = !nearA && !Apart(box, a.query);
        const bool readB = !nearB && !Apart(box, b.query);
        if (!readA && !readB)
            return false;
        const int32_t count = to - from + 1;
        if (readA)
            nearA = PolylineCrossingNearerThan(startA, endA, polyline + from, count, limitSq);
        if (readB)
            nearB = PolylineCrossingNearerThan(startB, endB, polyline + from, count, limitSq);
        return nearA && nearB;
    });
}

const float* PolylineCrossings::RunBoxes() const
{
    static_assert(sizeof(Box) == 4 * sizeof(float), "a run's box is read as four floats");
    return runs.empty() ? nullptr : &runs.front().low.x;
}
