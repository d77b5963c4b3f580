/*
 * Keeps a racer's place on a chain of path blocks and reads the course ahead from it. MoveCursor
 * gives a cursor without a block a starting one, lets the blocks track the point, and tries nearby
 * blocks when the place is still far from it. The distance and path queries walk on copies of the
 * stored position, though a path query also stores a starting block when there is none. The blocks
 * do the geometry through Track, Advance and DistanceToEnd, while the code here steps from block
 * to block and tidies the points they return.
 */
#include "game/ai/IAPathBlockManager.h"

#include <algorithm>
#include <cmath>

namespace {

// The cursor stays put while the racer is this near (squared) to its position.
constexpr float kNearSq = 900.0f;
// Re-acquisition looks only this near (squared) to the block's ends, and this many blocks away.
constexpr float kReacquireReachSq = 40000.0f;
constexpr int32_t kReacquireBlocks = 2;
// A query point nearer than this (squared) to the last one is not tracked again.
constexpr float kSameQuerySq = 0.25f;
constexpr float kShortCourseDirection = 1e-6f;
// Smoothing of the course ahead moves a point at most this far; widths widen at most this per unit.
constexpr float kAheadSmoothLimit = 20.0f;
constexpr float kWidthGrowth = 0.2f;
// GetPointAhead's look.
constexpr float kPointAheadDistance = 30.0f;
constexpr int32_t kPointAheadCount = 20;
constexpr float kProbeStep = 10.0f;

// Clamping t keeps the nearest point inside the segment: from (0,0) to (10,0), the point (13,4)
// gives t = 1.3, cut to 1, and so 9 + 16 = 25. A segment of no length uses t = 0, which avoids a
// division by zero.
float SegmentDistanceSq(const Vec2f& p, const Vec2f& a, const Vec2f& b)
{
    const Vec2f ab = b - a;
    const float lengthSq = ab.LengthSq();
    const float t = lengthSq > 0.0f ? std::clamp(Vec2f::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).LengthSq();
}

// The kind is tested first because the cast to a checkpoint block is valid for that kind only.
bool IsHeldCheckpoint(const PathCursor& cursor, const IAPathBlock* block)
{
    return block->kind == IAPathBlock::kCheckpoint
           && cursor.HoldsAt(static_cast<const IAPathBlockCheckpoint*>(block)->gatePoint);
}

/// Tracks the block position and steps it on while the blocks answer 1 (back while they answer
/// -1 when backward is allowed); the last answer.
int32_t TrackAlong(PathCursor& cursor, PathBlockPosition& at, const Vec2f& point, float& travel, bool backward)
{
    int32_t result = at.block->Track(cursor, at, point, travel);
    if (result == 1) {
        // Runs one way only: a point in the gap between two blocks, which the later one answers
        // with -1, ends the loop instead of bouncing back. When the chain runs out, the place
        // stays on its last block and 1 is returned.
        while (at.block->next != nullptr) {
            at.StepOnto(at.block->next, true);
            result = at.block->Track(cursor, at, point, travel);
            if (result != 1)
                break;
        }
    } else if (result == -1 && backward) {
        while (at.block->previous != nullptr) {
            at.StepOnto(at.block->previous, false);
            result = at.block->Track(cursor, at, point, travel);
            if (result != -1)
                break;
        }
    }
    return result;
}

/// Pulls the inner points toward their unmoved neighbours, each by at most kAheadSmoothLimit.
void SmoothAhead(Vec2f* points, int32_t count)
{
    const int32_t n = count - 1;
    // Fewer than five points are left alone. In longer paths the first point and the last two stay
    // where they are.
    if (n < 4)
        return;
    Vec2f previous = points[0];
    for (int32_t i = 1; i <= n - 2; ++i) {
        const Vec2f current = points[i];
        // The 1-2-1 weights halve a spike: a point 100 off the line between its neighbours would
        // move 50, which the limit cuts to 20, leaving it 80 off.
        Vec2f moved = (previous + current * 2.0f + points[i + 1]) * 0.25f;
        const Vec2f shift = moved - current;
        const float length = shift.Length();
        if (length > kAheadSmoothLimit)
            moved = current + shift * (kAheadSmoothLimit / length);
        // Carries the unmoved value on; otherwise the pull would run down the path through points
        // already smoothed.
        previous = current;
        points[i] = moved;
    }
}

// Widths are only lowered here, each side by itself. The forward pass limits the growth after a
// narrow spot and the backward pass the growth before one, so both are needed: with points 10
// apart, widths of 3, then 12 become 3 and 5.
void LimitWidths(const Vec2f* points, float (*widths)[2], int32_t count)
{
    for (int32_t i = 1; i < count; ++i) {
        const float grow = kWidthGrowth * (points[i] - points[i - 1]).Length();
        for (int32_t side = 0; side < 2; ++side)
            widths[i][side] = std::min(widths[i][side], widths[i - 1][side] + grow);
    }
    for (int32_t i = count - 2; i >= 0; --i) {
        const float grow = kWidthGrowth * (points[i] - points[i + 1]).Length();
        for (int32_t side = 0; side < 2; ++side)
            widths[i][side] = std::min(widths[i][side], widths[i + 1][side] + grow);
    }
}

/// Keeps the points at least step - 1 apart (the first and, when 1 or more away, the last too);
/// the count kept.
int32_t ThinOut(Vec2f* points, float (*widths)[2], int32_t count, float step)
{
    if (count <= 1)
        return count;
    // With a step of 10 the spacing is 9, so points at 0, 5, 10, 15 and 20 leave 0, 10 and 20.
    const float spacingSq = (step - 1.0f) * (step - 1.0f);
    int32_t kept = 1;
    // kept is never greater than i, so packing in place does not overwrite a point still to be
    // read.
    const auto keep = [&](int32_t i) {
        points[kept] = points[i];
        widths[kept][0] = widths[i][0];
        widths[kept][1] = widths[i][1];
    };
    for (int32_t i = 1; i < count - 1; ++i) {
        if ((points[i] - points[kept - 1]).LengthSq() >= spacingSq) {
            keep(i);
            ++kept;
        }
    }
    const Vec2f lastKept = points[kept - 1];
    const Vec2f last = points[count - 1];
    keep(count - 1);
    // A last point less than 1 away has been written to the slot but is not counted, so it drops
    // out.
    if ((last - lastKept).LengthSq() >= 1.0f)
        ++kept;
    return kept;
}

/// A point where the course turns back on itself moves to the middle of its neighbours.
void SmoothReversals(Vec2f* points, int32_t count)
{
    // Works in place and in order, so a point sees its earlier neighbour already moved. Two equal
    // points give a product of 0 and cause no change.
    for (int32_t i = 1; i + 1 < count; ++i) {
        if (Vec2f::Dot(points[i] - points[i - 1], points[i + 1] - points[i]) < 0.0f)
            points[i] = (points[i - 1] + points[i + 1]) * 0.5f;
    }
}

} // namespace

// Searches from the head up to the first checkpoint, so the cursor is not put beyond that gate; a
// checkpoint at the head is taken without a search. On equal distances the earlier block wins, and
// an empty chain leaves the cursor as it was.
void IAPathBlockManager::PlaceOnNearestBlock(const PathChain& chain, PathCursor& cursor, const Vec2f& point)
{
    if (chain.head != nullptr) {
        IAPathBlock* best = chain.head;
        if (best->kind != IAPathBlock::kCheckpoint) {
            float bestSq = SegmentDistanceSq(point, best->start, best->end);
            for (IAPathBlock* b = best->next; b != nullptr && b->kind != IAPathBlock::kCheckpoint; b = b->next) {
                const float d = SegmentDistanceSq(point, b->start, b->end);
                if (d < bestSq) {
                    bestSq = d;
                    best = b;
                }
            }
        }
        PathBlockPosition& at = cursor.position;
        at.Reset();
        at.block = best;
        // The place is set to the block's start, not to its nearest point; the Track that follows
        // in MoveCursor brings it up to the query.
        at.position = best->start;
        at.query = point;
        at.widths[0] = at.widths[1] = best->width;
    }
}

void IAPathBlockManager::MoveCursor(int32_t id, const Vec2f& point, float travel)
{
    PathCursor* cursor = CursorOf(id);
    if (cursor == nullptr)
        return;
    // The low bits of the id choose the chain, so ids that differ by a multiple of kMaxChains
    // share one. The mask works as a remainder only while kMaxChains is a power of two.
    if (cursor->position.block == nullptr)
        PlaceOnNearestBlock(chains[static_cast<size_t>(id & (kMaxChains - 1))], *cursor, point);
    PathBlockPosition& at = cursor->position;
    if (at.block == nullptr)
        return;
    at.query = point;
    // An answer of 0 means a block accepted the point, but the place it found can still be far
    // away, so only then are other blocks tried. After 1 or -1 the place stays as tracking left
    // it.
    if (TrackAlong(*cursor, at, point, travel, true) == 0)
        Reacquire(*cursor, point);
}

void IAPathBlockManager::Reacquire(PathCursor& cursor, const Vec2f& point)
{
    PathBlockPosition& at = cursor.position;
    const IAPathBlock* block = at.block;
    if (IsHeldCheckpoint(cursor, block))
        return;
    float best = (point - at.position).LengthSq();
    if (best < kNearSq)
        return;
    const float toStart = (at.position - block->start).LengthSq();
    const float toEnd = (at.position - block->end).LengthSq();
    // Only the blocks beyond the nearer end are tried, the ones ahead on a tie. A place 150 from
    // that end gives 22500 and is within reach; from 200 on the search is given up.
    const bool forward = toEnd <= toStart;
    if ((forward ? toEnd : toStart) >= kReacquireReachSq)
        return;
    const PathBlockPosition from = at;
    IAPathBlock* tried = from.block;
    for (int32_t k = 0; k < kReacquireBlocks; ++k) {
        tried = forward ? tried->next : tried->previous;
        if (tried == nullptr)
            break;
        // Each try starts from the original position, so what one block did to its scratch copy
        // does not carry over to the next.
        PathBlockPosition scratch = from;
        scratch.StepOnto(tried, forward);
        float noTravel = 0.0f;
        tried->Track(cursor, scratch, point, noTravel);
        // The added 1 makes a candidate beat the current place by more than one squared unit, so
        // the cursor does not jump between places that are equally good.
        const float score = (scratch.position - point).LengthSq() + 1.0f;
        if (score < best) {
            best = score;
            at = scratch;
        }
        // A checkpoint that holds the cursor can be chosen itself, but nothing beyond it is tried.
        if (IsHeldCheckpoint(cursor, tried))
            break;
    }
}

// Works on a copy, so the stored position does not move. Without track the whole chain is measured
// from its head. With it, a point more than half a unit from the last query is first tracked
// forward; otherwise the stored place is used.
float IAPathBlockManager::GetRemainingDistance(int32_t id, const Vec2f* point, bool track)
{
    PathCursor* cursor = CursorOf(id);
    if (cursor == nullptr)
        return 0.0f;
    const PathChain& chain = chains[static_cast<size_t>(id & (kMaxChains - 1))];
    PathBlockPosition at = cursor->position;
    if (!track) {
        if (chain.head == nullptr)
            return 0.0f;
        at.StepOnto(chain.head, true);
        at.query = chain.head->start;
    } else if (point != nullptr && (*point - at.query).LengthSq() > kSameQuerySq) {
        if (at.block == nullptr)
            return 0.0f;
        at.query = *point;
        float noTravel = 0.0f;
        TrackAlong(*cursor, at, *point, noTravel, false);
    }
    if (at.block == nullptr)
        return 0.0f;
    // Must be read here, before the loop steps the copy onto later blocks.
    const Vec2f offset = at.position - at.query;
    float total = at.block->DistanceToEnd(at);
    while (at.block->next != nullptr) {
        at.StepOnto(at.block->next, true);
        total += at.block->DistanceToEnd(at);
    }
    const IAPathBlock& last = *at.block;
    Vec2f direction = last.end - last.start;
    const float lengthSq = direction.LengthSq();
    if (lengthSq > kShortCourseDirection)
        direction = direction / std::sqrt(lengthSq);
    // Corrects for the gap between place and query along the last block's direction: a query 3
    // ahead of its place gives -3 and so a shorter total. The result is then kept from falling
    // below the straight line from the query to the end.
    total += Vec2f::Dot(offset, direction);
    return std::max(total, (last.end - at.query).Length());
}

// The caller's arrays need room for max entries. Entry 0 is the cursor's own place, and the walk
// goes on until the distance, the room or the chain runs out. Returns 0 when there is no cursor,
// no room or no block to start from.
int32_t IAPathBlockManager::GetPathAhead(int32_t id, float distance, float step, Vec2f* points, float (*widths)[2],
                                         int32_t max, bool stopAtCheckpoint)
{
    PathCursor* cursor = CursorOf(id);
    if (cursor == nullptr || max < 1)
        return 0;
    if (cursor->position.block == nullptr)
        PlaceOnNearestBlock(chains[static_cast<size_t>(id & (kMaxChains - 1))], *cursor, cursor->position.position);
    if (cursor->position.block == nullptr)
        return 0;
    PathBlockPosition at = cursor->position;
    points[0] = at.position;
    widths[0][0] = at.widths[0];
    widths[0][1] = at.widths[1];
    int32_t count = 1;
    float budget = distance;
    for (IAPathBlock* block = at.block;;) {
        // The gate point closes the path, also when the checkpoint is the cursor's own block. If
        // the array is full, it is left out.
        if (stopAtCheckpoint && block->kind == IAPathBlock::kCheckpoint) {
            if (count < max) {
                points[count] = static_cast<const IAPathBlockCheckpoint*>(block)->gatePoint;
                widths[count][0] = widths[count][1] = block->width;
                ++count;
            }
            break;
        }
        // Sampling at half the step gives the smoothing closer points to work on, and ThinOut
        // later widens the spacing again. Advance lowers budget by what it used, so the next block
        // gets only the rest.
        count += block->Advance(*cursor, at, budget, step * 0.5f, points + count, widths + count, max - count);
        if (budget <= 0.0f || count >= max || block->next == nullptr)
            break;
        at.StepOnto(block->next, true);
        block = at.block;
    }
    // The order matters: the width limits depend on the distances between smoothed points, and
    // both passes work on the dense points, so thinning comes after them.
    SmoothAhead(points, count);
    LimitWidths(points, widths, count);
    count = ThinOut(points, widths, count, step);
    SmoothReversals(points, count);
    return count;
}

bool IAPathBlockManager::GetPointAhead(int32_t id, Vec2f& out)
{
    Vec2f points[kPointAheadCount];
    float widths[kPointAheadCount][2];
    const int32_t count =
        GetPathAhead(id, kPointAheadDistance, kPointAheadDistance, points, widths, kPointAheadCount, false);
    if (count < 1)
        return false;
    // With a step of 30 the second point is usually about 29 or more away, or is the end of a
    // shorter course. A single point is the cursor's own place.
    out = count == 1 ? points[0] : points[1];
    return true;
}

// Moves the real cursor to the point, reads the path and puts the position back, even one that had
// no block. The caller's arrays must hold kProbePoints entries.
int32_t IAPathBlockManager::ProbePathAhead(int32_t id, const Vec2f& point, float distance, Vec2f* points,
                                           float (*widths)[2])
{
    PathCursor* cursor = CursorOf(id);
    if (cursor == nullptr)
        return 0;
    const PathBlockPosition saved = cursor->position;
    MoveCursor(id, point, 0.0f);
    const int32_t count = GetPathAhead(id, distance, kProbeStep, points, widths, kProbePoints, false);
    cursor->position = saved;
    return count;
}
