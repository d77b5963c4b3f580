/*
 * Follows a course drawn as three lines in a spline network: a guide line and an edge on either
 * side. MarkLanes tags the segments of each line; BuildPath then finds where the three lines cross
 * the block's start and end, and lists the segments between. Tracking and sampling move along the
 * guide list, but return the middle between the edges, with half their distance as the width. Slot
 * 0 is the guide, slot 1 the edge on the +90 degree side and slot 2 the other, in the places,
 * lists and marks alike.
 */
#include "game/ai/IAPathBlock.h"

#include "engine/geometry/SplineNetwork.h"
#include "engine/kernel/Log_Z.h"
#include "engine/maths/Geometry2D.h"
#include "game/ai/IAPathBlockManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Segment ends this near (squared, in 3D) join one line.
constexpr float kLaneJoinSq = 0.01f;
// The probe reaches this far past the block's half width on either side.
constexpr float kLaneProbeMargin = 5.0f;
// Each next lane is searched from just past the last crossing.
constexpr float kLaneProbeStepPast = 0.3f;
// Nothing nearer than this counts as found.
constexpr float kLaneNothingFound = 1e20f;
constexpr float kLaneShortDirection = 1e-6f;
// Advance looks this far to each side for the edge lines.
constexpr float kLaneEdgeReach = 200.0f;
// The guide line of one block: every sub-span end of 32 segments, the place and the end.
constexpr int32_t kMostGuidePoints = IAPathBlockSpline::kMaxListSegments * SplineSegment::kChords + 2;
constexpr int32_t kMostAdvancePoints = 256;

Vec2f LaneGround(const Vec3f& v)
{
    return {v.x, v.z};
}

// A vector too short to divide by safely comes back unchanged, so the result is not always of
// length 1.
Vec2f LaneUnit(const Vec2f& v)
{
    const float lengthSq = v.LengthSq();
    return lengthSq > kLaneShortDirection ? v / std::sqrt(lengthSq) : v;
}

// Gives the direction in which the sub-span is drawn, which may be against the race, and does not
// normalise it. The place must name a valid segment and span.
Vec2f LaneSpanDirection(const Spline_Z& network, const SplineLanePlace& place)
{
    const SplineChord& chord = network.GetSegment(static_cast<uint32_t>(place.segment)).chords[place.span];
    return LaneGround(chord.end) - LaneGround(chord.start);
}

bool LaneEndsJoined(const Vec3f& a, const Vec3f& b)
{
    return (a - b).LengthSq() < kLaneJoinSq;
}

bool SegmentEndsJoin(const SplineSegment& a, const SplineSegment& b)
{
    // Compares both ends of one with both ends of the other, since joined segments may be drawn in
    // opposite directions.
    const Vec3f* ends[2] = {&SplineNetwork::FirstPoint(a), &SplineNetwork::LastPoint(a)};
    for (const Vec3f* end : ends) {
        if (LaneEndsJoined(*end, SplineNetwork::FirstPoint(b)) || LaneEndsJoined(*end, SplineNetwork::LastPoint(b)))
            return true;
    }
    return false;
}

bool IsLaneSegment(const Spline_Z& network, int32_t segment)
{
    return segment >= 0 && static_cast<uint32_t>(segment) < network.GetSegmentCount();
}

bool LaneSegmentsCross(const Vec2f& a, const Vec2f& b, const Vec2f& c, const Vec2f& d)
{
    Vec2f crossing;
    return IntersectSegments2D(crossing, a, b, c, d);
}

} // namespace

const Spline_Z* IAPathBlockSpline::Network() const
{
    return dynamic_cast<const Spline_Z*>(network.Get());
}

bool IAPathBlockSpline::ProbeLanes(const Spline_Z& network, const Vec2f& point, const Vec2f& heading, float width,
                                   bool useMarks, SplineLanePlace (&out)[3])
{
    // For a heading of (1,0), n is (0,1); with a width of 10 the probe runs from 15 on the left of
    // the point to 15 on its right. The heading's length scales this reach, so it should be a unit
    // vector.
    const Vec2f n{-heading.y, heading.x};
    const Vec2f a = point + n * (width + kLaneProbeMargin);
    const Vec2f b = point - n * (width + kLaneProbeMargin);
    SplinePlace found[3];
    // Lane 16 is met first from the +90 degree side, then the guide line, then lane 8.
    const uint32_t order[3] = {16, 32, 8};
    Vec2f from = a;
    for (int32_t i = 0; i < 3; ++i) {
        // Without marks a mask of 0 is passed and the order of the crossings alone tells the lines
        // apart. A single miss fails the probe before out is touched.
        if (SplineNetwork::FirstCrossing(network, from, b, useMarks ? order[i] : 0u, found[i]) < 0.0f)
            return false;
        from = found[i].point - n * kLaneProbeStepPast;
    }
    // Slots: lane 32, 16, 8.
    const SplinePlace* slots[3] = {&found[1], &found[0], &found[2]};
    for (int32_t k = 0; k < 3; ++k) {
        SplineLanePlace& place = out[k];
        place.segment = slots[k]->segment;
        place.span = slots[k]->span;
        place.point = slots[k]->point;
        // 1 means the segment is drawn along the heading and 0 against it; the list building and
        // the end tests depend on this flag.
        place.direction = Vec2f::Dot(LaneSpanDirection(network, place), heading) >= 0.0f ? 1 : 0;
    }
    return true;
}

bool IAPathBlockSpline::MarkLanes(Spline_Z& network, const Vec2f& point, const Vec2f& heading, float width)
{
    const uint32_t count = network.GetSegmentCount();
    // Old marks are cleared before the probe, so when the probe fails the network is left without
    // lane marks.
    for (uint32_t i = 0; i < count; ++i)
        network.SetSegmentMask(i, network.GetSegment(i).mask & ~SplineNetwork::kLaneMarks);
    SplineLanePlace places[3];
    if (!ProbeLanes(network, point, heading, width, false, places))
        return false;
    for (int32_t lane = 0; lane < 3; ++lane) {
        const uint32_t mark = kLaneMarks[lane];
        const auto seed = static_cast<uint32_t>(places[lane].segment);
        network.SetSegmentMask(seed, network.GetSegment(seed).mask | mark);
        // Spreads the mark from the seed to all segments joined to it, in passes until one adds
        // nothing. If segment 1 joins 2 and 2 joins the seed 3, the first pass marks 2, the second
        // marks 1 and the third ends the loop.
        for (bool grew = true; grew;) {
            grew = false;
            for (uint32_t i = 0; i < count; ++i) {
                const SplineSegment& candidate = network.GetSegment(i);
                if ((candidate.mask & mark) != 0)
                    continue;
                for (uint32_t k = 0; k < count; ++k) {
                    const SplineSegment& marked = network.GetSegment(k);
                    if ((marked.mask & mark) != 0 && SegmentEndsJoin(marked, candidate)) {
                        network.SetSegmentMask(i, candidate.mask | mark);
                        grew = true;
                        break;
                    }
                }
            }
        }
    }
    return true;
}

bool IAPathBlockSpline::BuildPath(PathChain&)
{
    // The marks must already be set, since these probes look for each line by its mark. The lists
    // are built only when all three lines are found at both ends.
    const Spline_Z* spline = Network();
    if (spline == nullptr || !ProbeLanes(*spline, start, startHeading, width, true, startPlaces)
        || !ProbeLanes(*spline, end, endHeading, width, true, endPlaces))
        return false;
    for (int32_t lane = 0; lane < 3; ++lane)
        BuildList(*spline, lane);
    return true;
}

void IAPathBlockSpline::BuildList(const Spline_Z& spline, int32_t lane)
{
    const uint32_t mark = kLaneMarks[lane];
    int32_t current = startPlaces[lane].segment;
    bool forward = startPlaces[lane].direction != 0;
    counts[lane] = 0;
    for (;;) {
        // An entry packs the segment index and the kBackward bit into 16 bits, so indices must
        // stay below that bit. When start and end lie on the same segment, the list has this one
        // entry.
        lists[lane][counts[lane]++] = static_cast<uint16_t>(current | (forward ? 0 : kBackward));
        if (current == endPlaces[lane].segment)
            return;
        const SplineSegment& segment = spline.GetSegment(static_cast<uint32_t>(current));
        const Vec3f& exit = forward ? SplineNetwork::LastPoint(segment) : SplineNetwork::FirstPoint(segment);
        int32_t next = -1;
        // The first marked segment touching the exit wins, so at a fork the lower index is taken.
        // The end that touches decides the direction: entered at its first point it runs forward,
        // at its last point backward.
        for (uint32_t i = 0; i < spline.GetSegmentCount() && next < 0; ++i) {
            const SplineSegment& other = spline.GetSegment(i);
            if (static_cast<int32_t>(i) == current || (other.mask & mark) == 0)
                continue;
            if (LaneEndsJoined(SplineNetwork::FirstPoint(other), exit)) {
                next = static_cast<int32_t>(i);
                forward = true;
            } else if (LaneEndsJoined(SplineNetwork::LastPoint(other), exit)) {
                next = static_cast<int32_t>(i);
                forward = false;
            }
        }
        // The line stops before the end segment is reached, and the list keeps what was found so
        // far.
        if (next < 0)
            return;
        if (counts[lane] == kMaxListSegments) {
            // The list has room for 32: a longer line is cut here and tracking clamps at its end.
            LogF(kLogChannel, 0, ">? spline course: lane %u runs on past %d segments", mark, kMaxListSegments);
            return;
        }
        current = next;
    }
}

// Moves place to the point of the lane's list nearest to q and returns 0. At or before the start
// it sets place to the start and returns -1; at or past the end it sets the end and returns 1. If
// nothing is found, place is unchanged and the answer is also 0.
int32_t IAPathBlockSpline::TrackLane(const Spline_Z& spline, int32_t lane, SplineLanePlace& place,
                                     const Vec2f& q) const
{
    const SplineLanePlace& first = startPlaces[lane];
    const SplineLanePlace& last = endPlaces[lane];
    SplineLanePlace found = place;
    float best = kLaneNothingFound;
    // Starting with the current segment gives a small distance early, which lets the loop skip
    // more. At a best of 25 (5 units), a segment 40 long is skipped once its middle knot is over
    // 25 away. On a tie the current segment is kept, so the place does not flicker at a joint.
    if (IsLaneSegment(spline, place.segment))
        best = SplineNetwork::NearestOnSegment(spline.GetSegment(static_cast<uint32_t>(place.segment)), q,
                                               found.span, found.point);
    for (int32_t i = 0; i < counts[lane]; ++i) {
        const int32_t index = lists[lane][i] & ~kBackward;
        if (!IsLaneSegment(spline, index))
            continue;
        const SplineSegment& segment = spline.GetSegment(static_cast<uint32_t>(index));
        // A bounding circle around the middle knot spares the exact search of far segments.
        if ((LaneGround(segment.chords[4].start) - q).Length() > std::sqrt(best) + segment.length * 0.5f)
            continue;
        int32_t span = 0;
        Vec2f on;
        const float d = SplineNetwork::NearestOnSegment(segment, q, span, on);
        if (d < best) {
            best = d;
            found = {static_cast<uint8_t>((lists[lane][i] & kBackward) != 0 ? 0 : 1), index, span, on};
        }
    }
    if (!(best < kLaneNothingFound))
        return 0;
    // Positive when the found point lies further along the sub-span, as drawn, than the given
    // place; used only when both are on the same span.
    const auto along = [&](const SplineLanePlace& mark) {
        return Vec2f::Dot(found.point - mark.point, LaneSpanDirection(spline, found));
    };
    if (found.segment == first.segment) {
        // On a segment run backward the spans count down: with the start on span 5, span 6 lies
        // before it and span 4 after it. A point exactly on the start counts as before.
        const bool before = first.direction != 0
                                ? found.span < first.span || (found.span == first.span && along(first) <= 0.0f)
                                : found.span > first.span || (found.span == first.span && along(first) >= 0.0f);
        if (before) {
            place = first;
            return -1;
        }
    }
    if (found.segment == last.segment) {
        const bool beyond = last.direction != 0
                                ? found.span > last.span || (found.span == last.span && along(last) >= 0.0f)
                                : found.span < last.span || (found.span == last.span && along(last) <= 0.0f);
        if (beyond) {
            place = last;
            return 1;
        }
    }
    place = found;
    return 0;
}

int32_t IAPathBlockSpline::Track(PathCursor& cursor, PathBlockPosition& at, const Vec2f& point, float& travel)
{
    const Spline_Z* spline = Network();
    if (spline == nullptr)
        return IAPathBlock::Track(cursor, at, point, travel);
    if (at.lanes[0].segment < 0) {
        // A position not yet on the lanes starts at the end places if it is within 10 units of the
        // block's end, as when the block is entered from behind, and at the start places
        // otherwise.
        const SplineLanePlace* places = (at.position - end).LengthSq() < 100.0f ? endPlaces : startPlaces;
        std::copy(places, places + 3, at.lanes);
    }
    travel = 0.0f;
    // The guide line alone decides whether the point has left the block; in that case the edges,
    // position and widths are not updated.
    const int32_t guide = TrackLane(*spline, 0, at.lanes[0], point);
    if (guide != 0)
        return guide;
    // The race's way along the guide line: a guide drawn against the race runs its sub-spans
    // backward, and the sub-span's own direction would put each edge on the other's side.
    Vec2f t = LaneUnit(LaneSpanDirection(*spline, at.lanes[0]));
    if (at.lanes[0].direction == 0)
        t = -t;
    for (int32_t lane = 1; lane < 3; ++lane) {
        // In a bend an edge can run past its list while the guide is still inside the block. If
        // the wider search finds nothing either, the edge stays at the list's end.
        if (TrackLane(*spline, lane, at.lanes[lane], point) == 0)
            continue;
        // Off its list: the nearest point of the whole line.
        SplinePlace nearest;
        if (SplineNetwork::NearestPoint(*spline, point, kLaneMarks[lane], nearest) < 0.0f)
            continue;
        SplineLanePlace& place = at.lanes[lane];
        place.segment = nearest.segment;
        place.span = nearest.span;
        place.point = nearest.point;
        place.direction = Vec2f::Dot(LaneSpanDirection(*spline, place), t) >= 0.0f ? 1 : 0;
    }
    // Only the distances to the edges are used, set off square to the race direction. With g at
    // (0,0), t = (1,0), the left edge 6 away and the right 4, the ends are (0,6) and (0,-4), the
    // position is (0,1) and each width is 5.
    const Vec2f g = at.lanes[0].point;
    const Vec2f m{-t.y, t.x};
    const Vec2f left = g + m * (g - at.lanes[1].point).Length();
    const Vec2f right = g - m * (g - at.lanes[2].point).Length();
    at.position = (left + right) * 0.5f;
    at.widths[0] = at.widths[1] = (left - right).Length() * 0.5f;
    return 0;
}

int32_t IAPathBlockSpline::GuidePoints(const Spline_Z& spline, const SplineLanePlace& place, Vec2f* out,
                                       int32_t room) const
{
    const SplineLanePlace& last = endPlaces[0];
    int32_t n = 0;
    // Answers whether there is room for another point, so a full array ends the walk.
    const auto add = [&](const Vec2f& p) {
        if (n < room)
            out[n++] = p;
        return n < room;
    };
    add(place.point);
    int32_t entry = 0;
    // On the list, the direction comes from the entry's flag and not from the place.
    while (entry < counts[0] && (lists[0][entry] & ~kBackward) != place.segment)
        ++entry;
    // A place off the list walks its own segment only.
    const bool onList = entry < counts[0];
    for (int32_t i = entry; onList ? i < counts[0] : i == entry; ++i) {
        const int32_t segment = onList ? lists[0][i] & ~kBackward : place.segment;
        const bool forward = onList ? (lists[0][i] & kBackward) == 0 : place.direction != 0;
        if (!IsLaneSegment(spline, segment))
            break;
        const SplineSegment& chords = spline.GetSegment(static_cast<uint32_t>(segment));
        // The first segment is entered at the place's own span, later ones at the end they are run
        // from.
        int32_t span = i == entry ? place.span : (forward ? 0 : SplineSegment::kChords - 1);
        for (; span >= 0 && span < SplineSegment::kChords; span += forward ? 1 : -1) {
            if (segment == last.segment && span == last.span) {
                add(last.point);
                return n;
            }
            if (!add(LaneGround(forward ? chords.chords[span].end : chords.chords[span].start)))
                return n;
        }
        // Reached when the walk entered the last segment beyond the end's span and so never met
        // it; the end point still closes the line.
        if (segment == last.segment) {
            add(last.point);
            return n;
        }
    }
    return n;
}

int32_t IAPathBlockSpline::Advance(PathCursor& cursor, PathBlockPosition& at, float& budget, float spacing,
                                   Vec2f* points, float (*widths)[2], int32_t room)
{
    const Spline_Z* spline = Network();
    if (spline == nullptr || spacing <= 0.0f)
        return IAPathBlock::Advance(cursor, at, budget, spacing, points, widths, room);
    if (at.lanes[0].segment < 0)
        std::copy(startPlaces, startPlaces + 3, at.lanes);
    // One more than the rounded budget: 30 at a spacing of 5 gives 33 / 5, so 6, and then 7.
    const auto wanted = static_cast<int32_t>(std::trunc((budget + (spacing + 1.0f) * 0.5f) / spacing)) + 1;
    const int32_t count = std::min({wanted, room, kMostAdvancePoints});
    if (count <= 0)
        return 0;
    Vec2f guide[kMostGuidePoints];
    const int32_t guideCount = GuidePoints(*spline, at.lanes[0], guide, kMostGuidePoints);
    int32_t n = 0;
    float walked = 0.0f;
    for (int32_t i = 0; i + 1 < guideCount && n < count; ++i) {
        const Vec2f piece = guide[i + 1] - guide[i];
        const float length = piece.Length();
        // The length left over from one piece counts toward the next. With a spacing of 5 and
        // pieces of 7 and 6, points fall at 5 on the first and at 3 on the second, and 3 is
        // carried on. The first point lies one spacing past the place, not on it.
        float at0 = spacing - walked;
        while (at0 <= length && n < count) {
            points[n++] = guide[i] + piece * (length > 0.0f ? at0 / length : 0.0f);
            at0 += spacing;
        }
        walked = length - (at0 - spacing);
    }
    // The rest of the line is shorter than one spacing, so the budget passes to the next block
    // untouched.
    if (n == 0)
        return 0;
    // One point has no neighbour to give a direction, so it stays on the guide line with the
    // block's own width.
    if (n == 1) {
        widths[0][0] = widths[0][1] = width;
        budget -= spacing;
        budget -= (points[0] - end).Length();
        return 1;
    }
    // The loop below overwrites points with the centred course, while its directions must come
    // from the unmoved guide points.
    Vec2f written[kMostAdvancePoints];
    std::copy(points, points + n, written);
    SplineLanePlace left = at.lanes[1];
    SplineLanePlace right = at.lanes[2];
    Vec2f previousLeft = left.point;
    Vec2f previousRight = right.point;
    for (int32_t i = 0; i < n; ++i) {
        const Vec2f p = written[i];
        // Taken from the point before to the point after; the first and last points use their one
        // neighbour.
        const Vec2f d = written[std::min(i + 1, n - 1)] - written[std::max(i - 1, 0)];
        const Vec2f m = LaneUnit(Vec2f{-d.y, d.x});
        // Where the line square to the course cuts the previous edge-to-edge line, as on the
        // inside of a tight bend, the edge place is held, which keeps the edge from running back.
        // Each side is tested by itself.
        if (!LaneSegmentsCross(p, p + m * kLaneEdgeReach, previousLeft, previousRight))
            TrackLane(*spline, 1, left, p);
        if (!LaneSegmentsCross(p, p - m * kLaneEdgeReach, previousLeft, previousRight))
            TrackLane(*spline, 2, right, p);
        const Vec2f edgeLeft = p + m * (p - left.point).Length();
        const Vec2f edgeRight = p - m * (p - right.point).Length();
        points[i] = (edgeLeft + edgeRight) * 0.5f;
        widths[i][0] = widths[i][1] = (edgeLeft - edgeRight).Length() * 0.5f;
        previousLeft = edgeLeft;
        previousRight = edgeRight;
    }
    // The straight gap to the block's end is charged as well: with a budget of 30, two points 5
    // apart that stop 2 short of the end leave 18 for the next block.
    budget -= spacing * static_cast<float>(n);
    budget -= (points[n - 1] - end).Length();
    return n;
}

float IAPathBlockSpline::DistanceToEnd(const PathBlockPosition& at) const
{
    const Spline_Z* spline = Network();
    if (spline == nullptr)
        return IAPathBlock::DistanceToEnd(at);
    // Adds up the straight pieces of the guide line from the place to the block's end.
    const auto measure = [&](const SplineLanePlace& place) {
        Vec2f guide[kMostGuidePoints];
        const int32_t count = GuidePoints(*spline, place, guide, kMostGuidePoints);
        float total = 0.0f;
        for (int32_t i = 0; i + 1 < count; ++i)
            total += (guide[i + 1] - guide[i]).Length();
        return total;
    };
    if (at.lanes[0].segment >= 0)
        return measure(at.lanes[0]);
    // A negative value means the length from the start is not measured yet; it is worked out at
    // the first request and then reused for positions not yet on the lanes.
    if (cachedLength < 0.0f)
        cachedLength = measure(startPlaces[0]);
    return cachedLength;
}
