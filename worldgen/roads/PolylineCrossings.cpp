#include "worldgen/roads/PolylineCrossings.h"

#include "worldgen/roads/RoadShaping.h"

#include <algorithm>

namespace {

// A crossing lies on both segments, up to rounding and to the parallel tolerance of
// IntersectSegments2D, which lets a point lie off a segment's line by at most 1e-6 over the
// segment's length. A segment at least kShortestBoxed long is thus met only by runs whose box
// comes within kCrossingBoxMargin of its own; a shorter one is tested against every segment.
constexpr float kCrossingBoxMargin = 1.0f;
constexpr float kShortestBoxedCrossingSq = 1e-4f;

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

void PolylineCrossings::PointMoved(int32_t k)
{
    const Vec2f& p = polyline[k];
    // The point ends one run and starts the next.
    for (const int32_t r : {k / kRunSegments - (k % kRunSegments == 0 ? 1 : 0), k / kRunSegments}) {
        if (r < 0 || r >= static_cast<int32_t>(runs.size()))
            continue;
        Box& box = runs[static_cast<size_t>(r)];
        box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
        box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
    }
}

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
    for (int32_t r = std::max(first, 0) / kRunSegments; r * kRunSegments < last; ++r) {
        const Box& box = runs[static_cast<size_t>(r)];
        if (box.high.x < low.x || box.low.x > high.x || box.high.y < low.y || box.low.y > high.y)
            continue;
        const int32_t from = std::max(r * kRunSegments, first);
        const int32_t to = std::min(r * kRunSegments + kRunSegments, last);
        Vec2f runCrossing;
        int32_t runSegment = -1;
        const float d = NearestPolylineCrossing(segmentStart, segmentEnd, polyline + from, to - from + 1, runCrossing,
                                                runSegment);
        if (d >= 0.0f && (best < 0.0f || d < best)) {
            best = d;
            crossing = runCrossing;
            segment = from - first + runSegment;
        }
    }
    return best;
}
