/*
 * Keeps a short local path ahead of each driver and picks the point to steer at. UpdatePathTarget
 * moves the path cursors and rebuilds the path when it is used up, lost or taken from another
 * cursor. PlanPath then finds the driver's segment, gathers obstacles, narrows the corridor and
 * smooths a line through it, in that order, since each step reads what the one before left in the
 * driver or in the shared pool and corridor arrays. The outcome is the driver's aim point and the
 * first curve ahead. Throughout, pathCount counts segments, so the path has one more point than
 * that.
 */
#include "game/ai/IAManipulator_G.h"

#include "game/ai/AIPlanar.h"
#include "game/ai/IAPathBlockManager.h"

#include <algorithm>
#include <cmath>

namespace {

// The local path: the chain ahead every 10 over 200, rebuilt when the driver strays 50 aside.
constexpr float kAheadBudget = 200.0f;
constexpr float kAheadSpacing = 10.0f;
constexpr int32_t kMostAheadPoints = 100;
constexpr float kStrayLimit = 50.0f;
// A driver may stand this far short of the first point and still count as on the path.
constexpr float kFirstSegmentBehind = -4.0f;
// The passed-gate flag must be seen on more than this many calls in a row, so the fifth one acts.
constexpr int32_t kWatchFrames = 4;
constexpr float kWatchReach = 5.0f;
// Sideways widening allowed per unit of path length: 1 over a segment of 10.
constexpr float kDrift = 0.1f;
constexpr int32_t kRelaxPasses = 20;
constexpr float kRelaxGain = 2.5f;
constexpr float kLeastLookAhead = 5.0f;
constexpr float kMostLookAhead = 20.0f;
constexpr float kCurveScan = 100.0f;
constexpr float kCurveTurn = 10.0f;
constexpr float kDegreesPerRadian = 57.29578f;

/// One point of the relaxed corridor.
struct CorridorEntry {
    // The point is always centre + normal * offset, with the offset held between low and high. The
    // turn is the sine of the bend at the point.
    Vec2f normal;
    Vec2f centre;
    Vec2f point;
    float low = 0.0f;
    float high = 0.0f;
    float offset = 0.0f;
    float turn = 0.0f;
};

} // namespace

// Returns the segment index, or -1 when p lies before the path or beyond all of it; lateral, along
// and distance then keep the caller's values, so callers set them first. On success along is the
// distance from the path's start, never negative, and distance is only ever raised.
int32_t IAManipulator_G::FindPathPoint(float& lateral, float& along, const AIDriver& driver, const Vec2f& p,
                                       float& distance) const
{
    // The segment nearest to p among those that p does not lie beyond. The first such segment
    // alone would do on a straight path, but where the path bends sharply a driver cutting the
    // bend lies alongside an earlier segment, far aside: its cursors would never move on again.
    int32_t best = -1;
    float bestLateral = 0.0f;
    float bestAlong = 0.0f;
    float bestGap = 0.0f;
    float d = 0.0f;
    for (int32_t i = 0; i < driver.pathCount; ++i) {
        const AIPathPoint& point = driver.path[i];
        const Vec2f rel = p - Vec2f{point.x, point.z};
        const Vec2f direction{point.dirX, point.dirZ};
        const float a = Vec2f::Dot(rel, direction);
        if (a < kFirstSegmentBehind && i == 0)
            return -1;
        if (a < point.length) {
            // Positive to the right of the path, as the corridor's normals.
            const float s = -RightCross(rel, direction);
            // Before its start, a segment is only as near as its start point.
            const float gap = a < 0.0f ? std::sqrt(a * a + s * s) : std::fabs(s);
            // The strict comparison gives a tie to the earlier segment.
            if (best < 0 || gap < bestGap) {
                best = i;
                bestGap = gap;
                bestLateral = s;
                bestAlong = d + a;
            }
        }
        // Skipped segments count as well, otherwise along would come out short.
        d += point.length;
    }
    if (best < 0)
        return -1;
    lateral = bestLateral;
    along = std::max(bestAlong, 0.0f);
    distance = std::max(distance, along);
    return best;
}

// Returns true when a new path was built, which is when obstacles cached by point index no longer
// fit. A false result means that the old path was kept or that no path could be fetched.
bool IAManipulator_G::UpdatePathTarget(AIDriver& driver, const Vec3f& position)
{
    const Vec2f p{position.x, position.z};
    if (driver.pathCount >= 1) {
        float lateral = 0.0f;
        float along = 0.0f;
        float distance = 0.0f;
        const int32_t segment = FindPathPoint(lateral, along, driver, p, distance);
        if (segment < 0 || std::fabs(lateral) > kStrayLimit) {
            driver.pathTarget = position;
            // A count of -1 marks the path for rebuilding: it lets the cursors move below and
            // defeats the early return that keeps the path.
            driver.pathCount = -1;
        } else if (segment > 1 && segment < driver.pathCount) {
            // Once the driver is past the first two segments, the path is started again from the
            // segment it has reached. With points 10 apart that happens about every 20.
            driver.pathTarget = {driver.path[segment].x, position.y, driver.path[segment].z};
            driver.pathCount = -1;
        }
    } else {
        driver.pathTarget = position;
    }
    IAPathBlockManager* paths = context.paths;
    if (driver.pathCount < 1 && paths != nullptr) {
        const Vec2f target{driver.pathTarget.x, driver.pathTarget.z};
        if (driver.mainCursor >= 0)
            paths->MoveCursor(driver.mainCursor, target, driver.cursorTravel);
        // The alternative cursor moves along even when it is not followed, since FollowPath
        // switches only between cursors that stand close together.
        if (driver.alternativeCursor >= 0)
            paths->MoveCursor(driver.alternativeCursor, target, driver.cursorTravel);
        driver.cursorTravel = 0.0f;
    }
    driver.alternativePath.gatePassed = 0;
    PathCursor& main = driver.mainPath;
    if (main.gatePassed != 0 && main.lastCheckpoint >= 0) {
        // The path has passed a gate. If after these calls the progress still waits for a
        // checkpoint within kWatchReach of that gate, the passage is forced, so a driver that
        // missed the checkpoint itself is not held up by it.
        if (++driver.checkpointWatch > kWatchFrames) {
            driver.checkpointWatch = 0;
            main.gatePassed = 0;
            if (uint32_t(main.lastCheckpoint) < main.gates.GetCount()) {
                const Vec2f gate = main.gates[uint32_t(main.lastCheckpoint)].position;
                const Vec2f next{driver.progress.nextCheckpoint.x, driver.progress.nextCheckpoint.z};
                if ((next - gate).Length() < kWatchReach)
                    driver.progress.forcedPassage = driver.progress.forcedCompanion = 1;
            }
        }
    } else {
        driver.checkpointWatch = 0;
    }
    if (driver.followedCursor < 0)
        driver.followedCursor = driver.mainCursor;
    const auto keep = [&driver] {
        std::copy(std::begin(driver.path), std::end(driver.path), std::begin(driver.previousPath));
    };
    // A path of one or two segments is rebuilt every time, because it leaves too little to plan
    // on.
    if (driver.followedCursor == driver.builtFromCursor && driver.pathCount > 2) {
        keep();
        return false;
    }
    driver.builtFromCursor = driver.followedCursor;
    Vec2f points[kMostAheadPoints];
    float widths[kMostAheadPoints][2];
    int32_t count = 0;
    if (paths != nullptr && driver.followedCursor >= 0)
        count = paths->GetPathAhead(driver.followedCursor, kAheadBudget, kAheadSpacing, points, widths,
                                    kMostAheadPoints, false);
    count = std::min(count, AIDriver::kPathPoints);
    // With no points this becomes -1, which makes the next call try again.
    driver.pathCount = count - 1;
    if (count < 1)
        return false;
    float total = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        AIPathPoint& point = driver.path[i];
        point.x = points[i].x;
        point.z = points[i].y;
        // Bounds are signed offsets from the path line, so the left width turns negative.
        point.lo = -widths[i][0];
        point.hi = widths[i][1];
        if (i + 1 < count) {
            const Vec2f step = points[i + 1] - points[i];
            point.length = step.Length();
            const Vec2f unit = point.length > 1e-6f ? step / point.length : Vec2f{0.0f, 1.0f};
            point.dirX = unit.x;
            point.dirZ = unit.y;
            total += point.length;
            // The distance at the segment's end, not its start: with points 10 apart the first
            // holds 10 and the second 20.
            point.along = total;
        }
    }
    AIPathPoint& last = driver.path[count - 1];
    last.length = 0.0f;
    last.along = total;
    if (count == 1) {
        last.dirX = 0.0f;
        last.dirZ = 1.0f;
        last.lo = -1.0f;
        last.hi = 1.0f;
    } else {
        // The final point has no segment ahead and borrows the direction of the one before.
        last.dirX = driver.path[count - 2].dirX;
        last.dirZ = driver.path[count - 2].dirZ;
        last.lo -= 1.0f;
        last.hi += 1.0f;
    }
    keep();
    return true;
}

// Needs a current path from UpdatePathTarget. When no line can be drawn through the corridor, the
// driver aims 20 straight ahead.
void IAManipulator_G::PlanPath(AIDriver& driver, bool rebuilt)
{
    const Vec2f p{driver.position.x, driver.position.z};
    float lateral = 0.0f;
    float along = 0.0f;
    float distance = 0.0f;
    FindPathPoint(lateral, along, driver, p, distance);
    int32_t k = 0;
    // Stops at the first segment ending at or beyond the driver: at 14 along a path spaced by 10,
    // k is 1. If the driver was not found, along is 0 and k stays 0.
    while (k < driver.pathCount - 1 && driver.path[k].along < along)
        ++k;
    obstacles.Clear();
    obstacles.EnsureCapacity();
    CollectObstacles(driver, k, lateral, rebuilt);
    NarrowCorridor(driver, lateral, k);
    if (!SmoothPath(driver, k, p, along))
        driver.aimPoint = driver.position + driver.forward * 20.0f;
}

// Shrinks the bounds of each point from k on to an opening between obstacles. The pool is walked
// once and never back, so its list must run in ascending order of point; node 0 ends it. The final
// point keeps its full width.
void IAManipulator_G::NarrowCorridor(const AIDriver& driver, float lateral, int32_t k)
{
    const int32_t points = driver.pathCount + 1;
    for (int32_t i = 0; i < points; ++i) {
        corridorLow[i] = driver.path[i].lo;
        corridorHigh[i] = driver.path[i].hi;
    }
    uint16_t node = obstacles.First();
    const auto skipTo = [&](int32_t point) {
        while (node != 0 && obstacles.At(node).point < point)
            node = obstacles.At(node).next;
    };
    skipTo(k);
    float lo = corridorLow[k];
    float hi = corridorHigh[k];
    for (; node != 0 && obstacles.At(node).point == k; node = obstacles.At(node).next) {
        const AIObstaclePool::Node& o = obstacles.At(node);
        if (hi < o.low || lo > o.high)
            continue;
        // The obstacle spans the whole corridor, so there is no side to choose. Its own bounds
        // become the corridor, which leaves the driver room instead of none.
        if (o.low <= lo && hi <= o.high) {
            lo = o.low;
            hi = o.high;
            break;
        }
        // Beside the driver, the side is settled by where it already is. At lateral 1, an obstacle
        // from -3 to 0 has its middle at -1.5, so the corridor begins at 0.
        if ((o.low + o.high) * 0.5f <= lateral)
            lo = o.high;
        else
            hi = o.low;
    }
    corridorLow[k] = lo;
    corridorHigh[k] = hi;
    for (int32_t i = k + 1; i < driver.pathCount; ++i) {
        const float drift = kDrift * driver.path[i - 1].length;
        // The corridor narrows at once but widens slowly, so the line is not drawn sharply aside
        // behind an obstacle. After bounds of 0 to 5, a point 10 further on with -5 to 5 gets -1
        // to 5. This reads the finished bounds of the previous point, hence the ascending order.
        lo = std::max(corridorLow[i], corridorLow[i - 1] - drift);
        hi = std::min(corridorHigh[i], corridorHigh[i - 1] + drift);
        const float driftLo = lo;
        const float driftHi = hi;
        float gap = -1e6f;
        float gapLo = lo;
        float gapHi = hi;
        skipTo(i);
        for (; node != 0 && obstacles.At(node).point == i; node = obstacles.At(node).next) {
            const AIObstaclePool::Node& o = obstacles.At(node);
            if (!(lo < o.high && hi > o.low))
                continue;
            if (o.type == 2) {
                // A box to drive over: the corridor keeps to it.
                lo = std::max(lo, o.low);
                hi = std::min(hi, o.high);
                // Further obstacles at this point are ignored; the next skipTo passes over them.
                break;
            }
            if (o.type == 3 && hi - lo > gap) {
                gap = hi - lo;
                gapLo = std::max(o.low, lo);
                gapHi = std::max(o.high, hi);
            }
            if (o.low < lo) {
                lo = o.high;
                // An obstacle covering both edges leaves the bounds crossed: -2 to 2 behind one
                // from -3 to 3 becomes 3 to -3. The negative width is caught at the end of the
                // loop.
                if (hi < o.high)
                    hi = o.low;
            } else if (hi < o.high) {
                hi = o.low;
            } else if (hi - o.high < o.low - lo) {
                hi = o.low;
            } else {
                // The obstacle lies inside the corridor with at least as much room on its right.
                // The right part is kept and the left one remembered, in case later obstacles use
                // up the right.
                const float below = o.low - lo;
                const float oldLo = lo;
                lo = o.high;
                if (below > gap) {
                    gap = below;
                    gapLo = oldLo;
                    gapHi = o.low;
                }
            }
        }
        // For example, -10 to 10 with an obstacle from -2 to 1 keeps 1 to 10 and remembers -10 to
        // -2. Another from 3 to 9 leaves just 1 to 3, so the remembered 8 wins over 2.
        if (gap > hi - lo) {
            lo = gapLo;
            hi = gapHi;
        }
        if (hi - lo > 0.0f) {
            corridorLow[i] = lo;
            corridorHigh[i] = hi;
        } else {
            // Nothing is left open, so the obstacles are disregarded here and the following points
            // still have bounds to start from.
            corridorLow[i] = driftLo;
            corridorHigh[i] = driftHi;
        }
    }
}

// Lays a line from the driver through the narrowed corridor, relaxes its bends and takes the aim
// point and the next curve from it. When it returns false, the aim point and the curves are
// untouched.
bool IAManipulator_G::SmoothPath(AIDriver& driver, int32_t k, const Vec2f& position, float along)
{
    if (k + 1 >= driver.pathCount)
        return false;
    const AIPathPoint* path = driver.path;
    const int32_t i0 = path[k + 1].along - along < 1.0f ? k + 2 : k + 1;
    CorridorEntry entries[AIDriver::kPathPoints + 1];
    int32_t count = 0;
    // The first entry is the driver itself. Its bounds and turn stay 0 and the passes below never
    // move it.
    entries[count].centre = entries[count].point = position;
    ++count;
    const auto at = [path](int32_t i) { return Vec2f{path[i].x, path[i].z}; };
    for (int32_t i = i0; i <= driver.pathCount && i >= 1; ++i) {
        Vec2f c = i < driver.pathCount ? at(i + 1) - at(i - 1) : at(i) - at(i - 1);
        if (c.LengthSq() > 1e-6f)
            c = c / c.Length();
        const Vec2f n{-c.y, c.x};
        Vec2f a = at(i) + n * corridorLow[i];
        Vec2f b = at(i) + n * corridorHigh[i];
        const Vec2f d = i == i0 ? Vec2f{path[i0].dirX, path[i0].dirZ} : Vec2f{path[i - 1].dirX, path[i - 1].dirZ};
        const Vec2f from = at(i - 1);
        const float da = Vec2f::Dot(d, a - from);
        const float db = Vec2f::Dot(d, b - from);
        bool cut = false;
        // In a sharp bend one end of the cross-section can fall behind the previous point, which
        // would fold the line back. The section is cut where it crosses: with da = 6 and db = -2,
        // b moves to three quarters of the way from a.
        if (da >= 0.0f && db < 0.0f) {
            b = a + (b - a) * (da / (da - db));
            cut = true;
        } else if (da < 0.0f && db > 0.0f) {
            a = a + (b - a) * (da / (da - db));
            cut = true;
        }
        const float w = cut ? (b - a).Length() : corridorHigh[i] - corridorLow[i];
        CorridorEntry& e = entries[count++];
        e.normal = n;
        e.centre = e.point = (a + b) * 0.5f;
        // Offsets are counted from the middle of the section, so the bounds are symmetric and 0 is
        // the centre.
        e.low = -0.5f * w;
        e.high = 0.5f * w;
    }
    for (int32_t pass = 0; pass < kRelaxPasses && count >= 3; ++pass) {
        // The turns are all measured before any point moves, so the outcome of a pass does not
        // depend on the order of the entries.
        for (int32_t j = 1; j + 1 < count; ++j) {
            const Vec2f v1 = entries[j].point - entries[j - 1].point;
            const Vec2f v2 = entries[j + 1].point - entries[j].point;
            if (v1.LengthSq() > 0.1f && v2.LengthSq() > 0.1f)
                entries[j].turn = RightCross(v1, v2) / (v1.Length() * v2.Length());
        }
        for (int32_t j = 1; j + 1 < count; ++j) {
            CorridorEntry& e = entries[j];
            // Each point slides towards the inside of its bend, less a share of its neighbours'
            // turns. A lone turn of 0.2 moves its point by 0.5 and each straight neighbour by
            // 0.125 the other way, before clamping.
            e.offset += kRelaxGain * (e.turn - 0.25f * (entries[j - 1].turn + entries[j + 1].turn));
            e.offset = std::clamp(e.offset, e.low, e.high);
            e.point = e.centre + e.normal * e.offset;
        }
        CorridorEntry& last = entries[count - 1];
        // The end has no bend of its own and yields against the turn before it, which straightens
        // the line's exit.
        last.offset = std::clamp(last.offset - entries[count - 2].turn, last.low, last.high);
        last.point = last.centre + last.normal * last.offset;
    }
    if (count < 3)
        return false;
    // Half the speed, within limits: 30 looks 15 ahead, anything under 10 looks 5 and anything
    // over 40 looks 20.
    const float lookAhead = std::clamp(0.5f * driver.velocity.Length(), kLeastLookAhead, kMostLookAhead);
    float walked = 0.0f;
    Vec2f aim = entries[0].point;
    bool reached = false;
    for (int32_t j = 0; j + 2 < count; ++j) {
        const Vec2f step = entries[j + 1].point - entries[j].point;
        const float length = step.Length();
        if (walked + length > lookAhead) {
            // Interpolates within the step: with steps of 10 and a look-ahead of 15, the aim lies
            // halfway along the second.
            aim = length > 0.01f ? entries[j].point + step * ((lookAhead - walked) / length) : entries[j].point;
            walked += length;
            reached = true;
            break;
        }
        walked += length;
        aim = entries[j + 1].point;
    }
    // A line this short gives no dependable direction.
    if (walked <= 1.0f)
        return false;
    Vec2f ahead = aim - entries[0].point;
    if (!reached) {
        if (driver.forward.LengthSq() < 0.0001f)
            return false;
        const float length = ahead.Length();
        // The line ended early, so its overall direction is stretched to the full look-ahead
        // distance.
        ahead = length > 1e-6f ? ahead * (lookAhead / length) : ahead;
    }
    driver.aimPoint = {entries[0].point.x + ahead.x, driver.position.y, entries[0].point.y + ahead.y};
    AICurveEntry found[AIDriver::kCurveEntries];
    int32_t foundCount = 0;
    float scanned = (entries[1].point - entries[0].point).Length();
    // Looks for the first curve only: gentle bends before it are skipped, while a gentle bend or a
    // turn to the other side after it ends the search. Bends of 5, 15, 20 and 3 degrees record the
    // 15 and the 20.
    for (int32_t j = 2; j + 1 < count && scanned < kCurveScan; ++j) {
        const Vec2f in = entries[j].point - entries[j - 1].point;
        const Vec2f out = entries[j + 1].point - entries[j].point;
        const float inLength = in.Length();
        const float outLength = out.Length();
        scanned += inLength;
        if (inLength < 1e-6f || outLength < 1e-6f)
            continue;
        const float angle =
            std::asin(std::clamp(RightCross(in / inLength, out / outLength), -1.0f, 1.0f)) * kDegreesPerRadian;
        if (std::fabs(angle) <= kCurveTurn) {
            if (foundCount > 0)
                break;
            continue;
        }
        if (foundCount > 0 && (angle > 0.0f) != (found[foundCount - 1].angle > 0.0f))
            break;
        // The first bend also counts the step leading into it; later ones add just the step out,
        // so no step is counted twice.
        const float length = foundCount == 0 ? inLength + outLength : outLength;
        // When the table is full, further bends overwrite its last slot.
        const int32_t slot = std::min(foundCount, AIDriver::kCurveEntries - 1);
        found[slot] = {entries[j].point.x, entries[j].point.y, angle, length};
        foundCount = std::min(foundCount + 1, AIDriver::kCurveEntries);
    }
    driver.curveCount = foundCount;
    std::copy(found, found + foundCount, driver.curves);
    return true;
}
