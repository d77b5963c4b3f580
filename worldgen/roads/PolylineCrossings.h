#pragma once

#include "engine/maths/Vec2f.h"

#include <algorithm>
#include <cstdint>
#include <vector>

/// A polyline's crossings with segments, found as NearestPolylineCrossing finds them but without
/// testing every one of its segments: the polyline is cut into runs of segments, each with the box
/// of its points, and a run whose box lies apart from the segment's is passed over whole. The
/// polyline is the caller's; a point it moves while bound must be reported (PointMoved).
class PolylineCrossings {
public:
    /// Binds count points.
    void Bind(const Vec2f* points, int32_t count);
    /// NearestPolylineCrossing of the segment with the bound polyline: the same answer, crossing
    /// and segment index.
    float Nearest(const Vec2f& segmentStart, const Vec2f& segmentEnd, Vec2f& crossing, int32_t& segment) const
    {
        return NearestInRange(0, count - 1, segmentStart, segmentEnd, crossing, segment);
    }
    /// The same over the polyline's points first .. last (at least two, within the polyline),
    /// the segment index counted from first.
    float NearestInRange(int32_t first, int32_t last, const Vec2f& segmentStart, const Vec2f& segmentEnd,
                         Vec2f& crossing, int32_t& segment) const;
    /// Whether NearestInRange's answer would lie in [0, limitSq): some crossing of the segment
    /// lies nearer than that to its start. Only runs that can hold such a crossing are read, and
    /// the first one found ends the search.
    bool AnyNearerInRange(int32_t first, int32_t last, const Vec2f& segmentStart, const Vec2f& segmentEnd,
                          float limitSq) const;
    /// AnyNearerInRange of two segments over the same points, nearA for the first and nearB for
    /// the second: the same answers, with the runs' boxes read once for both.
    void AnyNearerInRangeEach(int32_t first, int32_t last, const Vec2f& startA, const Vec2f& endA, const Vec2f& startB,
                              const Vec2f& endB, float limitSq, bool& nearA, bool& nearB) const;
    /// Point k now lies where the polyline says: the boxes grow to hold it. Inline: the
    /// relaxation reports every point it moves, at least once a point and pass.
    void PointMoved(int32_t k)
    {
        const Vec2f& p = polyline[k];
        // The point ends one run and starts the next.
        const int32_t r = k / kRunSegments;
        if (k % kRunSegments == 0 && r > 0 && r - 1 < static_cast<int32_t>(runs.size()))
            runs[static_cast<size_t>(r - 1)].Grow(p);
        if (r < static_cast<int32_t>(runs.size()))
            runs[static_cast<size_t>(r)].Grow(p);
    }

    /// Segments per run.
    static constexpr int32_t kRunSegments = 8;
    /// A crossing lies on both segments, up to rounding and to the parallel tolerance of
    /// IntersectSegments2D, which lets a point lie off a segment's line by at most 1e-6 over the
    /// segment's length. A segment whose squared length is at least kShortestBoxedSq thus meets
    /// only segments whose box comes within kBoxMargin of its own; a shorter one may meet any.
    static constexpr float kBoxMargin = 1.0f;
    static constexpr float kShortestBoxedSq = 1e-4f;

private:
    struct Box {
        Vec2f low;
        Vec2f high;

        void Grow(const Vec2f& p)
        {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
    };

    /// The runs' boxes as four floats each, low corner first; null when there is none.
    const float* RunBoxes() const;

    const Vec2f* polyline = nullptr;
    int32_t count = 0;
    std::vector<Box> runs;
};
