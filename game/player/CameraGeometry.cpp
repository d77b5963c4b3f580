/*
 * Answers the cameras' spatial questions: where a followed object is, whether a sight line is
 * free, how high the ground lies, where a point falls on screen and how far a value moves in one
 * frame. The routines keep no state of their own. FindFreeViewpoint tests with IsSegmentBlocked
 * and leaves the pick to ChooseFreeViewpoint; both projections end in ProjectViewPoint, and both
 * damping routines take their step from CameraDampFraction.
 */
#include "game/player/CameraGeometry.h"

#include "engine/agents/Agent_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"
#include "engine/maths/ScalarMath.h"
#include "engine/play/GameWorld.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/NearestRayHit.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/WorldQueries.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"

namespace {

constexpr uint32_t kCameraClasses[4] = {0x204, 0x3FC1, 0, 0};
constexpr uint32_t kGroundRayClasses[4] = {514, 69569, 0, 0};
constexpr float kNoGround = -10000.0f;
constexpr float kGroundRayLength = 100.0f;
constexpr int kDirections = 16;
constexpr float kDirectionStep = 0.3926991f;
// About 1 / 0.033: in a frame of 0.033 s the damping step comes to rate - 1.
constexpr float kCameraFrameRate = 30.30303f;
constexpr float kNearestDepth = 0.1f;

uint32_t SurfaceKind(const MoveHit& hit) { return (hit.surfaceLow >> 16) & 0xF; }

const Node_Z* NodeOfHandle(Handle_Z handle)
{
    BaseObject_Z* object = handle.Get();
    if (const auto* node = dynamic_cast<const Node_Z*>(object))
        return node;
    const auto* agent = dynamic_cast<const Agent_Z*>(object);
    return agent != nullptr ? dynamic_cast<const Node_Z*>(agent->GetNode().Get()) : nullptr;
}

// Last step of both projections, for a point in view axes with z as depth. With viewport x 0,
// width 800 and scaleX 400, a point at view.x 1 and view.z 4 gives (0 + 400 + 100) / 800 = 0.625.
// out.z is the depth on success and 0 on failure.
bool ProjectViewPoint(const Vec3f& view, const Viewport_Z& viewport, Vec3f& out)
{
    if (view.z <= kNearestDepth) {
        out = Vec3f(0.5f, 0.5f, 0.0f);
        return false;
    }
    const float width = static_cast<float>(viewport.width > 0 ? viewport.width : 1);
    const float height = static_cast<float>(viewport.height > 0 ? viewport.height : 1);
    const float scaleX = viewport.projection[Viewport_Z::kScreenScaleX];
    const float scaleY = viewport.projection[Viewport_Z::kScreenScaleY];
    out.x = (static_cast<float>(viewport.x) + width * 0.5f + view.x / view.z * scaleX) / width;
    out.y = (static_cast<float>(viewport.y) + height * 0.5f - view.y / view.z * scaleY) / height;
    out.z = view.z;
    return true;
}

} // namespace

Vec3f CameraHeadOffset(Skel_Z* skeleton, const Quat& nodeRotation)
{
    constexpr int32_t kHeadBone = 15;
    if (skeleton == nullptr || skeleton->GetBoneCount() <= kHeadBone)
        return {};
    BoneNode_Z& head = skeleton->GetRoot()[kHeadBone];
    return Quat::RotateVector(nodeRotation, head.WorldMatrix().Translation());
}

Vec3f CameraFocusPoint(Handle_Z handle)
{
    const Node_Z* node = NodeOfHandle(handle);
    return node != nullptr ? node->GetWorldMatrix().Translation() : Vec3f{};
}

// out is written only when the answer is true, so a caller must not read it after false.
bool IsSegmentBlocked(const CameraQuery& query, const Segment& segment, MoveHit& out)
{
    if (query.world == nullptr)
        return false;
    MoveHit hit;
    hit.Reset(segment.length);
    SeadHitReport report;
    report.nearest = &hit;
    Sead_CallHits(*query.world, segment, report, kCameraClasses);
    if (hit.valid == 0 || SurfaceKind(hit) == 1)
        return false;
    out = hit;
    return true;
}

// Runs wrap past index 15: with 13 to 15 and 0 to 2 free, start 0 finds a run of 3, start 13 then
// finds 6, and the result is (13 + 3) % 16 = 0. The run limit of 16 ends the scan when nothing is
// blocked, which gives index 8.
int32_t ChooseFreeViewpoint(const bool (&blocked)[16], const float (&reach)[16], bool& anyFree)
{
    int32_t bestStart = -1;
    int32_t bestRun = 0;
    for (int32_t start = 0; start < kDirections; ++start) {
        int32_t run = 0;
        while (run < kDirections && !blocked[(start + run) % kDirections])
            ++run;
        if (run > bestRun) {
            bestRun = run;
            bestStart = start;
        }
    }
    anyFree = bestRun > 0;
    if (anyFree)
        return (bestStart + bestRun / 2) % kDirections;
    // With no reach above 0 the last direction, 15, is the answer, so the index is valid in that
    // case too.
    int32_t farthest = kDirections - 1;
    float best = 0.0f;
    for (int32_t i = 0; i < kDirections; ++i)
        if (reach[i] > best) {
            best = reach[i];
            farthest = i;
        }
    return farthest;
}

bool FindFreeViewpoint(const CameraQuery& query, const Vec3f& centre, Vec3f& out, float radius)
{
    Vec3f candidates[kDirections];
    bool blocked[kDirections];
    float reach[kDirections];
    const Quat turn = Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), kDirectionStep);
    Vec3f v(radius, 0.0f, 0.0f);
    for (int32_t i = 0; i < kDirections; ++i) {
        candidates[i] = centre + v;
        Segment segment;
        Segment_Init(segment, centre, candidates[i]);
        MoveHit hit;
        blocked[i] = IsSegmentBlocked(query, segment, hit);
        reach[i] = blocked[i] ? hit.ray.distance : radius;
        v = Quat::RotateVector(turn, v);
    }
    bool anyFree = false;
    out = candidates[ChooseFreeViewpoint(blocked, reach, anyFree)];
    return anyFree;
}

// The higher of terrain and ray hit wins. From y 20 over terrain at 12, a hit 5 below gives 15 and
// hit 1, while a hit 10 below gives 12 and hit 0.
float GetGroundHeightBelow(World_Z* world, const Vec3f& point, bool useGeneratedTerrain, uint8_t& hit)
{
    float h = kNoGround;
    hit = 0;
    if (world == nullptr)
        return h;
    // The generated world answers its full altitude in one call (its height above the evaluator's
    // offset is part of it), so the terrain height is not added a second time.
    (void)useGeneratedTerrain;
    if (GenWorld_Z::Of(world) != nullptr) {
        const float g = GenWorld_Z::GetHeightAtDetail(point, world);
        if (g >= kNoGround)
            h = g;
    }
    if (NodeWorld* grid = GameWorld::AsNodeWorld(world->GetHandle())) {
        const MoveHit nearest = NearestRayHit(*grid, DownwardRay(point, kGroundRayLength), kGroundRayClasses);
        if (nearest.valid != 0 && point.y - nearest.ray.distance > h) {
            hit = 1;
            return point.y - nearest.ray.distance;
        }
    }
    return h;
}

bool ProjectToViewport(const Vec3f& point, const Camera_Z& camera, const Viewport_Z& viewport, Vec3f& out)
{
    return ProjectViewPoint(Mat4x4::TransformPoint(point, camera.GetInverseMatrix(0)), viewport, out);
}

bool ProjectToViewportByYaw(const Vec3f& point, const Camera_Z& camera, const Viewport_Z& viewport, Vec3f& out)
{
    Vec3f look = camera.GetViewDirection();
    look.y = 0.0f;
    Vec3f relative = point - camera.GetEyePosition();
    // A view straight up or down has no yaw; the offset then stays in world axes.
    if (look.NormalizeXZ()) {
        const Quat yaw = Quat::FromTwoVectors(Vec3f(0.0f, 0.0f, 1.0f), look);
        relative = Quat::InvRotateVector(yaw, relative);
    }
    return ProjectViewPoint(relative, viewport, out);
}

// The normal may have any length, as a copy is normalised; a zero normal returns the vector
// unchanged. For normal (0, 1, 0), the vector (3, -2, 0) becomes (3, 0, 0) and (3, 2, 0) stays as
// it is.
void ClipVectorToPlane(const Vec3f& normal, const Vec3f& vector, Vec3f& out)
{
    Vec3f n = normal;
    out = n.SetLength(1.0f) && Vec3f::Dot(vector, n) < 0.0f ? vector - n * Vec3f::Dot(vector, n) : vector;
}

void ProjectVectorOnPlane(const Vec3f& normal, Vec3f& out, const Vec3f& vector)
{
    Vec3f n = normal;
    out = n.SetLength(1.0f) ? vector - n * Vec3f::Dot(vector, n) : vector;
}

// At rate 1.5 and dt 0.033, step is about 0.5, a is 0.25 and the fraction is 0.375. Rates are
// expected to be 1 or more: a lower one makes the fraction negative and moves the value away from
// its target.
float CameraDampFraction(float rate, float dt)
{
    const float step = (rate - 1.0f) * kCameraFrameRate * dt;
    const float a = step * 0.5f;
    // Beyond this point step * (1 - a) would turn negative.
    if (a > 1.0f)
        return 1.0f;
    return MinF(step * (1.0f - a), 1.0f);
}

void DampVector(const Vec3f& from, Vec3f& out, const Vec3f& to, float rate, float dt)
{
    out = from + (to - from) * CameraDampFraction(rate, dt);
}

void DampFloatTowardsClamped(float value, float target, float rate, float dt, float& out)
{
    out = value + (target - value) * CameraDampFraction(rate, dt);
}
