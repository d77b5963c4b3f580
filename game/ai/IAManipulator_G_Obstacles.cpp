/*
 * Turns what stands in a driver's way into lateral intervals on the segments of its local path,
 * measured from the path line with the right side positive. CollectObstacles fills the shared
 * obstacle pool, which PlanPath empties first and NarrowCorridor then reads to shrink the
 * corridor. Results for static boxes are kept in the driver's cache and replayed until the path is
 * rebuilt, while racers are added afresh on each call because they move. The racer pass also sets
 * the follow speed with which FollowPath caps the target speed.
 */
#include "game/ai/IAManipulator_G.h"

#include "game/ai/AIPlanar.h"
#include "game/ai/AIVehicleBoxes.h"
#include "game/vehicles/MVehicle_G.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStaticMargin = 2.0f;
constexpr float kPlayerMargin = 2.0f;
constexpr float kRacerMargin = 0.2f;
constexpr float kPrediction = 2.0f;
// Added to the length of the driver's own velocity before contact is predicted, so a closing racer
// is noticed earlier than the true speeds would give.
constexpr float kOwnLead = 2.5f;
constexpr float kBehindReach = 1.0f;
constexpr float kAheadReach = 15.0f;
// A racer blocks everything from its near edge out to this offset, so the corridor cannot lead
// around its far side.
constexpr float kOpenSide = 100.0f;
constexpr float kPlayerFollowTime = 0.5f;
constexpr float kRacerFollowTime = 0.01f;
// Box classes (bits 26 to 28): 1 low boxes to drive over or around, 2 solid, 4 never in the way.
constexpr int32_t kCrossableClass = 1;
constexpr int32_t kSolidClass = 2;
constexpr int32_t kIgnoredClass = 4;
constexpr uint32_t kSolidKinds = 7;
constexpr int32_t kLastTrailType = 3;
// Obstacle types: a box to drive over, one to drive around when there is room, a prop, a racer.
constexpr int32_t kDriveOverType = 2;
constexpr int32_t kDriveAroundType = 3;
constexpr int32_t kPropType = 4;
constexpr int32_t kRacerType = 4;

/// The disc a vehicle keeps clear: half its width.
float Clearance(const MVehicle_G& vehicle)
{
    return 0.5f * vehicle.bodyWidth;
}

} // namespace

// Treats the other vehicle as a disc of the summed radii and finds where the relative motion
// enters it. The motion covers kPrediction seconds, so the root t is a share of that horizon and
// is scaled back to seconds. With rel 10 ahead, motion -16 and radius 2, t is (160 - 32) / 256 =
// 0.5, giving 1 second. Returns -1 for no contact within the horizon and 0 when the discs already
// overlap, but without relative motion even an overlap gives -1.
float TimeToContact(const Vec2f& rel, const Vec2f& motion, float radius)
{
    const float m2 = motion.LengthSq();
    if (m2 < 1e-8f)
        return -1.0f;
    const float r2 = radius * radius;
    const float d2 = rel.LengthSq();
    if (d2 < r2)
        return 0.0f;
    const float b = Vec2f::Dot(rel, motion);
    if (b >= 0.0f)
        return -1.0f;
    // The left side is the squared distance at the closest approach; beyond the radius the paths
    // miss each other.
    if (d2 - b * b / m2 > r2)
        return -1.0f;
    const float t = (-b - std::sqrt(std::max(b * b - m2 * (d2 - r2), 0.0f))) / m2;
    return t <= 1.0f ? t * kPrediction : -1.0f;
}

// Projects the eight corners onto the ground plane and measures them against each path segment, so
// a long box yields one obstacle for every segment it lies beside. Corners from -1 to 1 aside with
// a margin of 2 block -3 to 3. The interval holds for the whole segment, however little of it the
// box covers.
void IAManipulator_G::AddBoxObstacles(AIDriver& driver, const AIStaticBox& box, int32_t type, float margin, bool cache)
{
    Vec2f corners[8];
    const Vec3f c = box.box.Centre();
    const Vec3f h = box.box.halfExtents;
    int32_t n = 0;
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2)
                corners[n++] = PlanarOf(c + box.box.Axis(0) * (h.x * float(sx)) + box.box.Axis(1) * (h.y * float(sy))
                                    + box.box.Axis(2) * (h.z * float(sz)));
    for (int32_t i = 0; i < driver.pathCount; ++i) {
        const AIPathPoint& p = driver.path[i];
        const Vec2f at{p.x, p.z};
        const Vec2f direction{p.dirX, p.dirZ};
        float aLow = 1e30f, aHigh = -1e30f, low = 1e6f, high = -1e6f;
        for (const Vec2f& corner : corners) {
            const float a = Vec2f::Dot(corner - at, direction);
            const float l = RightCross(direction, corner - at);
            aLow = std::min(aLow, a);
            aHigh = std::max(aHigh, a);
            low = std::min(low, l);
            high = std::max(high, l);
        }
        if (aHigh < 0.0f || aLow > p.length)
            continue;
        AIObstacle o;
        o.low = low - margin;
        o.high = high + margin;
        o.start = p.along - p.length;
        o.end = p.along;
        o.type = type;
        o.point = i;
        obstacles.Add(o);
        if (cache)
            driver.obstacleCache.Add(o);
    }
}

// Returns the type under which the box enters the pool, or -1 to leave it out. Solid boxes take
// the caller's type.
int32_t IAManipulator_G::ObstacleType(const AIDriver& driver, const AIStaticBox& box, int32_t type) const
{
    const int32_t kind = box.Class();
    if (kind == kIgnoredClass)
        return -1;
    if (kind == kCrossableClass) {
        const RaceWorld world = context.World();
        const Vec3f c = box.box.Centre();
        const int32_t road = world.roads != nullptr ? world.roads->GetNearestRoadIndex({c.x, c.z}) : -1;
        const bool trail = road >= 0 && world.roads->Road(road).Type() <= kLastTrailType;
        // Away from the trails each driver keeps its own fixed choice for a box.
        const float noise = world.world != nullptr
                                ? world.world->GetGroundRandom({c.x * float(driver.driverIndex + 1), 0.0f, c.z})
                                : 0.0f;
        return trail || noise >= 0.5f ? kDriveOverType : kDriveAroundType;
    }
    // Without terrain the noise above is 0, so away from trails a crossable box is driven around.
    return (box.flags & kSolidKinds) != 0 || kind == kSolidClass ? type : -1;
}

void IAManipulator_G::CollectObstacles(AIDriver& driver, int32_t k, float lateral, bool rebuilt)
{
    if (rebuilt) {
        Vec2f low{1e30f, 1e30f};
        Vec2f high{-1e30f, -1e30f};
        // The last point, at index pathCount, has no segment of its own but still widens the
        // searched rectangle.
        for (int32_t i = 0; i <= driver.pathCount; ++i) {
            const AIPathPoint& p = driver.path[i];
            const float w = std::max(-p.lo, p.hi);
            low = {std::min(low.x, p.x - w), std::min(low.y, p.z - w)};
            high = {std::max(high.x, p.x + w), std::max(high.y, p.z + w)};
        }
        ++staticQueries;
        boxScratch.clear();
        AIStaticBoxes* source = context.staticBoxes != nullptr ? context.staticBoxes : &worldBoxes;
        source->QueryBoxes(low, high, boxScratch);
        driver.obstacleCache.Clear();
        for (const AIStaticBox& box : boxScratch) {
            const int32_t type = ObstacleType(driver, box, kPropType);
            if (type >= 0)
                AddBoxObstacles(driver, box, type, kStaticMargin, true);
        }
    } else {
        // Cached entries name path points by index, so they hold only while driver.path stays
        // unchanged.
        for (uint32_t i = 0; i < driver.obstacleCache.GetCount(); ++i)
            obstacles.Add(driver.obstacleCache[i]);
    }
    // This must follow the loop over boxScratch, because the racers' boxes reuse and clear that
    // buffer.
    AddRacerObstacles(driver, k, lateral);
}

void IAManipulator_G::AddRacerObstacles(AIDriver& driver, int32_t k, float lateral)
{
    const MVehicle_G* own = driver.Vehicle();
    if (driver.avoidance == nullptr)
        return;
    const float D = own != nullptr ? Clearance(*own) : driver.vehicleHalfWidth;
    const Vec2f forward = PlanarOf(driver.forward);
    Vec2f ownVelocity = PlanarOf(driver.velocity);
    const float ownSpeed = ownVelocity.Length();
    // A standing vehicle has no direction to lengthen, and dividing by its speed would fail.
    if (ownSpeed > 1e-6f)
        ownVelocity = ownVelocity + ownVelocity * (kOwnLead / ownSpeed);
    const Vec2f at = PlanarOf(driver.position);
    for (int32_t index = 0; index < driver.racerCount; ++index) {
        const auto* other = dynamic_cast<const MVehicle_G*>(driver.avoidance[index].Get());
        if (other == nullptr || other == own)
            continue;
        const float E = Clearance(*other);
        const Vec2f rel = PlanarOf(other->position) - at;
        const float L = Vec2f::Dot(rel, forward);
        const float S = RightCross(forward, rel);
        // With a half width D of 1, racers from 2 behind to 16 ahead are considered.
        if (L < -(D + kBehindReach) || L > D + kAheadReach)
            continue;
        const Vec2f otherVelocity = PlanarOf(other->velocity);
        const float contact = TimeToContact(rel, (otherVelocity - ownVelocity) * kPrediction, D + E);
        const float s = lateral;
        AIObstacle o;
        o.type = kRacerType;
        bool add = false;
        if (S > 0.0f) {
            // The blocked range starts at least 0.5 beside the driver's own offset, so the driver
            // never lies inside it. With s = 0 and D + E = 2, a racer at S = 5 blocks from 2
            // outwards, one at S = 3 from 0.5.
            o.low = std::max(0.5f + s, s + S - (D + E) - 1.0f);
            o.high = kOpenSide;
            add = o.low < driver.path[k].hi;
        } else {
            o.low = -kOpenSide;
            o.high = std::min(s - 0.5f, s + S + (D + E) + 1.0f);
            add = o.high > driver.path[k].lo;
        }
        // Racers move, so they block just the current segment and the next one.
        for (int32_t i = k; add && i <= std::min(k + 1, driver.pathCount); ++i) {
            o.point = i;
            o.start = driver.path[i].along - driver.path[i].length;
            o.end = driver.path[i].along;
            obstacles.Add(o);
        }
        const bool player = index == 0 || other->isPlayerVehicle != 0;
        if (contact >= 0.0f && contact < kPrediction && L > 0.0f) {
            driver.follow = 1;
            driver.followTimer = player ? kPlayerFollowTime : kRacerFollowTime;
            driver.followSpeed = player ? otherVelocity.Length() - 1.0f : otherVelocity.Length();
        }
        // The rate at which the distance grows, from the true velocities without the lead. Unless
        // the racer is pulling away, its actual boxes are added too; coinciding positions count as
        // not pulling away.
        const float separating = rel.LengthSq() > 1e-12f ? Vec2f::Dot(otherVelocity - PlanarOf(driver.velocity), rel) / rel.Length() : 0.0f;
        if (separating <= 0.01f)
            AddVolumeObstacles(driver, *other, player ? kPlayerMargin : kRacerMargin);
    }
}

// These obstacles are never cached, as the vehicle will have moved by the next call.
void IAManipulator_G::AddVolumeObstacles(AIDriver& driver, const MVehicle_G& vehicle, float margin)
{
    boxScratch.clear();
    AppendVehicleBoxes(vehicle, boxScratch);
    for (const AIStaticBox& box : boxScratch) {
        const int32_t type = ObstacleType(driver, box, kRacerType);
        if (type >= 0)
            AddBoxObstacles(driver, box, type, margin, false);
    }
}
