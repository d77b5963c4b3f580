#pragma once

#include "engine/geometry/Spline_Z.h"
#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

/// A place on a spline network: the segment, its sub-span (chord, 0 to 7) and the ground-plane
/// point (x = world x, y = world z). Segment -1 for none.
struct SplinePlace {
    int32_t segment = -1;
    int32_t span = -1;
    Vec2f point;
};

/// The ground-plane queries of a race's spline network: the segments of a spline resource (the
/// type-25 object under a race's world object), each with its mark word (the lane marks 8, 16 and
/// 32), its length and eight sub-spans. Distances are squared and in the ground plane; the
/// segments' points are used as stored. Stateless; main thread.
class SplineNetwork {
public:
    static constexpr uint32_t kLaneMarks = 8u | 16u | 32u;

    /// Squared distance from point to the nearest point of the segment, that point and its
    /// sub-span.
    static float NearestOnSegment(const SplineSegment& segment, const Vec2f& point, int32_t& span, Vec2f& out);
    /// Among the segments whose mark word contains mark, the nearest point; -1.0 and segment -1
    /// when none carries it.
    static float NearestPoint(const Spline_Z& network, const Vec2f& point, uint32_t mark, SplinePlace& out);
    /// Among the segments whose mark word contains mark (all for 0), the crossing of from-to
    /// nearest to from; its squared distance from from, or a negative value when there is none.
    static float FirstCrossing(const Spline_Z& network, const Vec2f& from, const Vec2f& to, uint32_t mark,
                               SplinePlace& out);
    /// A segment's first and last point (first sub-span's start, eighth sub-span's end).
    static const Vec3f& FirstPoint(const SplineSegment& segment) { return segment.chords[0].start; }
    static const Vec3f& LastPoint(const SplineSegment& segment)
    {
        return segment.chords[SplineSegment::kChords - 1].end;
    }
    /// Builds a network of straight segments, one between each pair of consecutive points of each
    /// line, with no marks, through the spline's own reader (test and tool fixtures). False,
    /// logged, when a line has fewer than 2 points or the points do not fit.
    static bool BuildFromLines(Spline_Z& network, const std::vector<std::vector<Vec3f>>& lines);
};
