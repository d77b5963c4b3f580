/*
 * Follows a point along the blocks of a path and lays out sample points ahead of it. Track
 * projects the point onto a block and returns 1 past its end, -1 at or before its start and 0
 * while on it, and StepOnto enters a neighbouring block. Advance writes points and widths at a
 * given spacing and spends a distance budget, whose remainder is left to the caller. Checkpoint
 * and finish blocks also record gates and arrival in the shared PathCursor.
 */
#include "game/ai/IAPathBlock.h"

#include "game/ai/PathCursor.h"

#include <algorithm>
#include <cmath>

namespace {

// Two points this close on each axis are the same point of a segment.
constexpr float kSamePoint = 1e-6f;
// A direction this short (squared) is used as it is.
constexpr float kShortDirection = 1e-6f;
// Shorter segments give no samples.
constexpr float kShortestSegment = 0.01f;
// How far to the side of the centre line a finish lane aims, and where the target counts as reached.
constexpr float kLaneOffset = 6.0f;
constexpr float kFinishReach = 5.0f;

bool SamePoint(const Vec2f& a, const Vec2f& b)
{
    return std::fabs(a.x - b.x) <= kSamePoint && std::fabs(a.y - b.y) <= kSamePoint;
}

// Points beyond either end land on that end: for a segment from (0,0) to (10,0), (12,3) gives
// (10,0). Rounding can shift the result slightly, hence the tolerance in SamePoint. A segment
// without length gives its start and avoids a division by zero.
Vec2f ProjectOnSegment(const Vec2f& p, const Vec2f& a, const Vec2f& b)
{
    const Vec2f ab = b - a;
    const float lengthSq = ab.LengthSq();
    if (lengthSq <= 0.0f)
        return a;
    return a + ab * std::clamp(Vec2f::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
}

void Put(Vec2f* points, float (*widths)[2], int32_t i, const Vec2f& p, float left, float right)
{
    points[i] = p;
    widths[i][0] = left;
    widths[i][1] = right;
}

} // namespace

// Going forward enters at the block's start, going back at its end. The road cursor and first lane
// are reset because they described the block just left. next must not be null.
void PathBlockPosition::StepOnto(IAPathBlock* next, bool forward)
{
    block = next;
    position = forward ? next->start : next->end;
    road = RouteCursor();
    lanes[0].segment = -1;
}

// The heading is stored as given, but back and front use its unit vector: position (10,0), heading
// (2,0) and backDistance 4 give back (6,0) and front (11,0).
PathGate PathGate::Make(const Vec2f& position, const Vec2f& heading, float width, float backDistance)
{
    PathGate gate;
    gate.position = position;
    gate.heading = heading;
    gate.width = width;
    const float lengthSq = heading.LengthSq();
    const Vec2f u = lengthSq > kShortDirection ? heading / std::sqrt(lengthSq) : heading;
    gate.back = position - u * backDistance;
    gate.front = position + u;
    return gate;
}

// The index goes back to -1 together with the list, since OnCrash uses lastCheckpoint to look up a
// gate.
void PathCursor::ResetGates()
{
    gatePassed = 0;
    lastCheckpoint = -1;
    gates.Clear();
}

// Both ends must lie within 1 unit of their counterparts, so the same stretch run the other way is
// a different block.
bool IAPathBlock::IsSameAs(const IAPathBlock& other) const
{
    return kind == other.kind && (start - other.start).LengthSq() < 1.0f && (end - other.end).LengthSq() < 1.0f;
}

bool IAPathBlock::BuildPath(PathChain&)
{
    return true;
}

const char* IAPathBlock::KindName() const
{
    switch (kind) {
    case kStraight: return "straight";
    case kCheckpoint: return "checkpoint";
    case kRoad: return "road";
    case kCrossCountry: return "cross-country";
    case kSpline: return "spline";
    case kFinish: return "finish";
    }
    return "unknown";
}

int32_t IAPathBlock::TrackSegment(PathBlockPosition& at, const Vec2f& point, float& travel) const
{
    // With 3 units left and travel 5, this returns 1 and leaves 2 for the next block. If travel
    // ends here, the new position comes from the projected point, not from travel.
    travel -= (end - at.position).Length();
    if (travel > 0.0f)
        return 1;
    const Vec2f projection = ProjectOnSegment(point, start, end);
    if (SamePoint(projection, start))
        return -1;
    if (SamePoint(projection, end))
        return 1;
    at.position = projection;
    at.widths[0] = at.widths[1] = width;
    return 0;
}

int32_t IAPathBlock::Track(PathCursor&, PathBlockPosition& at, const Vec2f& point, float& travel)
{
    return TrackSegment(at, point, travel);
}

int32_t IAPathBlock::AdvanceSegment(PathBlockPosition& at, const Vec2f& target, float& budget, float spacing,
                                    Vec2f* points, float (*widths)[2], int32_t room, bool writeEnd) const
{
    const Vec2f along = target - start;
    const float length = along.Length();
    if (length < kShortestSegment || room <= 0)
        return 0;
    const Vec2f u = along / length;
    // Samples are measured from start, so at.position must lie on the line. At 4 of 10 with
    // spacing 3 and budget 20, the points are 4, 7 and 10.
    float t = (at.position - start).Length() + std::min(spacing, budget);
    Put(points, widths, 0, at.position, width, width);
    int32_t count = 1;
    if (writeEnd && t > length) {
        budget -= (target - at.position).Length();
        // The budget reaches past the end, so only the current position is written and the rest
        // carries over: at 9 of 10, a budget of 20 leaves 19.
        if (budget > 0.0f || room < 2)
            return 1;
        Put(points, widths, 1, target, width, width);
        return 2;
    }
    // The budget is tested before each sample, so the last one can overshoot it and leave it
    // negative.
    while (t <= length && budget >= 0.0f && count < room) {
        Put(points, widths, count++, start + u * t, width, width);
        budget -= spacing;
        t += spacing;
    }
    return count;
}

int32_t IAPathBlock::Advance(PathCursor&, PathBlockPosition& at, float& budget, float spacing, Vec2f* points,
                             float (*widths)[2], int32_t room)
{
    return AdvanceSegment(at, end, budget, spacing, points, widths, room, true);
}

float IAPathBlock::DistanceToEnd(const PathBlockPosition& at) const
{
    return (end - at.position).Length();
}

int32_t IAPathBlockCheckpoint::Track(PathCursor& cursor, PathBlockPosition& at, const Vec2f& point, float& travel)
{
    const int32_t r = TrackSegment(at, point, travel);
    if (cursor.HoldsAt(gatePoint)) {
        const Vec2f toGate = gatePoint - start;
        // While the cursor holds here, a point beyond the gate is pinned to it. With start (0,0)
        // and gate (10,0), the point (12,1) gives 120 against 100. Travel is zeroed so nothing
        // carries into the next block.
        if (r > 0 || Vec2f::Dot(point - start, toGate) > toGate.LengthSq()) {
            at.position = gatePoint;
            travel = 0.0f;
            return 0;
        }
    }
    // Comparing the index keeps repeated calls past the end from reporting the same gate again.
    if (r > 0 && cursor.lastCheckpoint != checkpointIndex) {
        cursor.gatePassed = 1;
        cursor.lastCheckpoint = checkpointIndex;
    }
    return r;
}

// Lane -1 aims along the centre line; even and odd lanes go to opposite sides. For a block heading
// along (0,1) from (0,0) with a run-out of 30, lane 0 aims at (-6,30) and lane 1 at (6,30).
Vec2f IAPathBlockFinish::Target(const PathCursor& cursor) const
{
    Vec2f u = end - start;
    const float lengthSq = u.LengthSq();
    if (lengthSq > kShortDirection)
        u = u / std::sqrt(lengthSq);
    Vec2f side;
    if (cursor.finishLane != -1)
        side = (cursor.finishLane % 2 == 0) ? Vec2f{-kLaneOffset * u.y, kLaneOffset * u.x}
                                            : Vec2f{kLaneOffset * u.y, -kLaneOffset * u.x};
    return start + u * cursor.finishRunOut + side;
}

int32_t IAPathBlockFinish::Track(PathCursor& cursor, PathBlockPosition& at, const Vec2f& point, float& travel)
{
    // Travel is dropped and the result is 0 on every path, so a finish block never hands on to
    // another.
    travel = 0.0f;
    const Vec2f target = Target(cursor);
    const Vec2f projection = ProjectOnSegment(point, start, target);
    if (SamePoint(projection, target)) {
        cursor.finishReached = 1;
        return 0;
    }
    at.position = projection;
    at.widths[0] = at.widths[1] = width;
    if ((target - projection).LengthSq() < kFinishReach * kFinishReach)
        cursor.finishReached = 1;
    return 0;
}

int32_t IAPathBlockFinish::Advance(PathCursor& cursor, PathBlockPosition& at, float& budget, float spacing,
                                   Vec2f* points, float (*widths)[2], int32_t room)
{
    // Sampling runs to the lane target instead of the block's end, and the target itself is not
    // added as a closing point.
    return AdvanceSegment(at, Target(cursor), budget, spacing, points, widths, room, false);
}
