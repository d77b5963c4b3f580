#pragma once

#include "engine/kernel/Vec2f.h"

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
    /// Point k now lies where the polyline says: the boxes grow to hold it.
    void PointMoved(int32_t k);

    /// Segments per run.
    static constexpr int32_t kRunSegments = 8;

private:
    struct Box {
        Vec2f low;
        Vec2f high;
    };

    const Vec2f* polyline = nullptr;
    int32_t count = 0;
    std::vector<Box> runs;
};
