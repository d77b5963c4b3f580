/*
 * Lets a mover catch hold of something in its path, hang from it, and climb onto it. StepCarried
 * drives this: while seeking, it hands the step's move to SeekHold, which sweeps for a hold and
 * records it in `surface`; once the hanging bit is set, it follows that record instead.
 * ClearSurfaceContact either lets go or starts Climb, which needs the hold node and the points
 * SeekHold left in `surface`. A climb that fails leaves the hanging bit set, so the mover stays on
 * its hold.
 */
#include "engine/physics/LodMove_Z.h"

#include "engine/maths/Mat4x4.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Sphere.h"
#include "engine/collision/ContactList.h"
#include "engine/scene/MoveHit.h"
#include "engine/physics/MoverQueries.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/WorldQueries.h"

namespace {

// Test flags, then three category masks. The rays, the sweeps and the free-space test in Climb
// share them, so a surface that can be held is judged by the same values as one that blocks the
// climb.
constexpr uint32_t kHangRayValues[4] = {0x202, 0xfc0, 0x18, 0};
constexpr float kHangUprightY = 0.95f;

Node_Z* HoldNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

bool HangRayHits(NodeWorld& world, const Vec3f& from, const Vec3f& to, MoveHit& hit)
{
    return CastMoverRay(world, from, to, hit, kHangRayValues);
}

} // namespace

// Bone positions come out in the node's space and are carried to world space by its matrix. On
// false, `first` may already hold an untransformed position, so callers must not read the outputs.
bool LodMove_Z::HangingBones(Vec3f& first, Vec3f& second)
{
    auto* skeleton = dynamic_cast<ObjectDatas_Z*>(skeletonInstance.Get());
    const Node_Z* node = GetNode();
    Quat ignored;
    if (skeleton == nullptr || node == nullptr || !skeleton->GetBoneTransform(carryBones[1], first, ignored) ||
        !skeleton->GetBoneTransform(carryBones[2], second, ignored))
        return false;
    const Mat4x4& world = node->GetWorldMatrix();
    first = Mat4x4::TransformPoint(first, world);
    second = Mat4x4::TransformPoint(second, world);
    return true;
}

bool LodMove_Z::StepCarried(SeadQuery&, const Vec3f& start, Vec3f& move, const Vec3f&, Vec3f&, float dt)
{
    if ((moveFlags & kFlagSeekHold) == 0 && (moveFlagsHigh & kHighHanging) == 0)
        return false;
    Vec3f first;
    Vec3f second;
    if (!HangingBones(first, second))
        return false;
    if ((moveFlagsHigh & kHighHanging) != 0) {
        // Pulled along with the hold, fully so after the first 0.2 s.
        const Vec3f middle = (first + second) * 0.5f;
        Vec3f follow;
        Vec3f correction;
        Vec3f target;
        // The follow is worked out for the midpoint between the two bones; the correction and
        // target are not used.
        ApplyHitImpulse(follow, middle, correction, target);
        const float held = surface.heldTime < kPickUpTime ? surface.heldTime : kPickUpTime;
        // Multiplying by 5 turns the capped time into a factor from 0 to 1: at 0.1 s half of the
        // follow is applied. The time is advanced after its use, so each step works with the time
        // held before it.
        move = follow * (held * 5.0f);
        surface.heldTime += dt;
        return true;
    }
    return SeekHold(start, move, first, second);
}

// Returns true only when a hold was taken; until SetSurfaceContact runs, each refusal leaves
// `surface` and the move untouched.
bool LodMove_Z::SeekHold(const Vec3f& start, Vec3f& move, const Vec3f& first, const Vec3f& second)
{
    Node_Z* node = GetNode();
    NodeWorld* world = GetQueryWorld();
    const auto* object = node != nullptr ? dynamic_cast<const NodeObject_Z*>(node->object) : nullptr;
    Sphere body;
    if (object == nullptr || world == nullptr || !object->FindNamedSphere(NameKeyOf("DURL"), body))
        return false;
    // Refuses a tilted mover: 0.95 is the cosine of about 18 degrees, the largest lean allowed.
    if (Quat::RotateVector(node->worldRotation, Vec3f(0.0f, 1.0f, 0.0f)).y < kHangUprightY)
        return false;
    // The length is needed to make the sweep direction a unit vector, so a zero move has to leave
    // here before the division.
    const float length = move.Length();
    if (length <= 0.0f)
        return false;
    // Sweeps at the height of the bones, above or below the mover's own position, but keeps its x
    // and z.
    const Vec3f origin(start.x, (first.y + second.y) * 0.5f, start.z);
    const float radius = GetHangReach() + body.radius;
    MoveHit hit;
    if (!SweepMoverSphere(*world, origin, move / length, length, radius, hit, kHangRayValues))
        return false;
    // The second sweep goes straight at the surface the first one met, so a slanted approach still
    // ends at the point facing the mover. The direction is copied out first because the sweep
    // resets `hit`.
    const Vec3f inward = -hit.ray.normal;
    if (!SweepMoverSphere(*world, origin, inward, length + radius, radius, hit, kHangRayValues) || hit.node == nullptr)
        return false;
    auto* holdObject = dynamic_cast<NodeObject_Z*>(hit.object);
    const float t = hit.ray.patchU < 0.0f ? 0.0f : (hit.ray.patchU > 1.0f ? 1.0f : hit.ray.patchU);
    NodeObject_Z::HoldInfo info;
    if (holdObject != nullptr)
        holdObject->GetHoldInfo(hit.node->GetWorldMatrix(), t, hit.ray.point, info);
    else
        info.first = info.second = hit.ray.point;
    // Worked example: a body radius of 0.5 gives h = 0.3. With flags 0 and a1 = 2, an a2 of 0.1
    // picks info.first, 1.8 picks info.second (2 - 1.8 = 0.2), and 1 keeps the hit point. An a1 of
    // 0.2 is refused outright. The flag bits switch these cases off one by one.
    const float h = 0.6f * body.radius;
    Vec3f hang = hit.ray.point;
    if (info.a1 < h && (info.flags & 0x6) == 0)
        return false;
    if (info.a2 < h && (info.flags & 0x2) == 0)
        hang = info.first;
    else if (info.a1 - info.a2 < h && (info.flags & 0x4) == 0)
        hang = info.second;
    hang += hit.ray.normal * GetHangOffset() + Vec3f(0.0f, GetHangDrop(), 0.0f);

    MoveHit check;
    if ((moveFlags & kFlagConfirmHold) != 0) {
        // Looks down from 1 unit above the hang point to 1 below it, shifted past the surface
        // against its normal. The ray must land on the same object, otherwise something else
        // covers the hold.
        const Vec3f from = hang - hit.ray.normal * GetHangCheckDistance() + Vec3f(0.0f, 1.0f, 0.0f);
        if (!HangRayHits(*world, from, from - Vec3f(0.0f, 2.0f, 0.0f), check) || check.object != hit.object)
            return false;
    }
    MoveHit hold = hit;
    hold.ray.point = hang;
    hold.ray.patchU = t;
    hold.ray.normal = inward;
    SetSurfaceContact(hold, inward);
    // Must follow SetSurfaceContact, which fills the record. This point, in the hold's space, is
    // the one ClimbPoint later accepts without probing.
    if ((moveFlags & kFlagConfirmHold) != 0)
        surface.carriedPoint = Mat4x4::TransformPoint(check.ray.point, Mat4x4::Invert(hit.node->GetWorldMatrix()));
    Vec3f follow;
    Vec3f correction;
    Vec3f target;
    ApplyHitImpulse(follow, hang, correction, target);
    // The step in which the hold is taken does not move the mover; following starts with the next
    // StepCarried.
    move = Vec3f();
    moveFlagsHigh |= kHighHanging;
    return true;
}

// With `release` the hold is simply dropped and the base clears the contact. Without it, a hanging
// mover tries to climb, and the result tells whether it did.
bool LodMove_Z::ClearSurfaceContact(bool release)
{
    if (release) {
        moveFlagsHigh &= ~kHighHanging;
        return ObjectThrow_Z::ClearSurfaceContact(true);
    }
    if ((moveFlagsHigh & kHighHanging) == 0)
        return false;
    return Climb();
}

// Finds where the mover will stand and leaves it in surface.carriedPoint, in the hold's space so
// that it stays right if the hold moves.
bool LodMove_Z::ClimbPoint(NodeWorld& world, Node_Z& hold)
{
    if ((moveFlags & kFlagConfirmHold) != 0)
        return true;
    const Mat4x4& holdWorld = hold.GetWorldMatrix();
    const Vec3f p1 = Mat4x4::TransformPoint(surface.carriedPoint, holdWorld);
    // The direction runs from the carried point to the offset point; if the two coincide there is
    // no direction to probe and the climb is refused.
    Vec3f u = Mat4x4::TransformPoint(surface.offsetPoint, holdWorld) - p1;
    if (!u.SetLength(1.0f))
        return false;
    const float check = GetHangCheckDistance();
    const Vec3f a = p1 + u * GetHangOffset();
    // Two parallel probes, 0.5 and 1 unit above `a`, reach `check` to either side of it along u.
    // Both must be clear; then a ray from the far end of the upper one, 2 units down, must find
    // something to stand on.
    const Vec3f c = a - u * check + Vec3f(0.0f, 0.5f, 0.0f);
    const Vec3f d = c + u * (2.0f * check);
    const Vec3f e = c + Vec3f(0.0f, 0.5f, 0.0f);
    const Vec3f f = d + Vec3f(0.0f, 0.5f, 0.0f);
    MoveHit hit;
    if (HangRayHits(world, c, d, hit) || HangRayHits(world, e, f, hit) ||
        !HangRayHits(world, f, f - Vec3f(0.0f, 2.0f, 0.0f), hit))
        return false;
    surface.carriedPoint = Mat4x4::TransformPoint(hit.ray.point, Mat4x4::Invert(holdWorld));
    return true;
}

// Each exit after ExcludeFromCollision has to pass through RestoreCollision, or the excluded nodes
// would stay out of later queries.
bool LodMove_Z::Climb()
{
    Node_Z* hold = HoldNodeOf(surface.node);
    NodeWorld* world = GetQueryWorld();
    Node_Z* node = GetNode();
    if (hold == nullptr || world == nullptr || node == nullptr)
        return false;
    SeadQuery query;
    ExcludeFromCollision(0.0f);
    bool climbed = ClimbPoint(*world, *hold);
    const Vec3f w = Mat4x4::TransformPoint(surface.carriedPoint, hold->GetWorldMatrix());
    Sphere body;
    if (climbed && QueryContacts(body, kSphereBody, 0)) {
        const Vec3f x = GetWorldPosition();
        // Moves the body sphere to the landing point with its offset from the mover kept: a centre
        // 1 unit above the position is tested 1 unit above `w`. A single contact there cancels the
        // climb.
        const Sphere placed{w + (body.centre - x), body.radius};
        ContactList contacts;
        SeadHitReport report;
        report.contacts = &contacts;
        Sead_QueryBox(*world, placed, report, kHangRayValues);
        climbed = contacts.count == 0;
    }
    if (!climbed) {
        RestoreCollision(query);
        return false;
    }
    // Clearing the seek bit as well keeps StepCarried from catching the same hold again on the
    // next step.
    moveFlags &= ~kFlagSeekHold;
    moveFlagsHigh &= ~kHighHanging;
    MoveHit onHold;
    onHold.ray.point = w;
    onHold.node = hold;
    onHold.object = hold->object;
    onHold.valid = 1;
    SetSurfaceContact(onHold, Vec3f());
    // Read before the move, since corrections[4] needs the old position: climbing from height 0 to
    // height 2 stores -2 in y.
    const Vec3f x = GetWorldPosition();
    MoveStep(query, x, x, w, 0.0f, 0);
    SetPosition(w, 0);
    node->Update();
    corrections[4] = x - w;
    RestoreCollision(query);
    return true;
}
