/*
 * Flies, bounces, stops and carries thrown objects. SetupThrow loads the start velocity,
 * acceleration and damping factors; Update adds the acceleration to the velocity, and
 * MoveWithCollision sweeps the body sphere along the step through Fly and Bounce. Bounce reports
 * the hit, reflects and damps the motion, and decides whether the object comes to rest. Carrying
 * is a two-sided link that SetCarrier and Carry take apart together. Turns are not applied at
 * once: AlignUp sets the ends of a blend, which PlaceAt plays over the following steps.
 */
#include "engine/physics/ObjectThrow_Z.h"

#include "engine/scene/MoveHit.h"
#include "engine/scene/MoverAgentLink.h"
#include "engine/physics/MoverQueries.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"

#include <bit>

namespace {

constexpr uint32_t kThrowSwept = 0xc00;            // bits 10 and 11: the flight is swept
constexpr uint32_t kThrowWideCategories = 0x400;   // bit 10
constexpr uint32_t kThrowFreeSpaceTest = 0x1000;   // bit 12
constexpr uint32_t kThrowKeepPlace = 0x4;          // bit 2: a stop does not re-attach or turn
constexpr uint32_t kThrowWallSurface = 0x800;      // high surface bit 11 counts as a wall
constexpr uint32_t kThrowCarrierNode = 0x200;
constexpr uint32_t kThrowSkeletonNode = 0x4000;
constexpr uint32_t kThrowStaticNode = 0x2000;
constexpr uint32_t kThrowFrozenNode = 0x10000000;
constexpr float kThrowWallLimit = 0.707f;
constexpr float kThrowSteepSlope = 0.9396926f;     // 20 degrees from vertical
constexpr float kThrowSlopeLean = 0.3490658f;      // 20 degrees

ObjectThrow_Z* ThrowMoverOf(Handle_Z handle)
{
    return dynamic_cast<ObjectThrow_Z*>(handle.Get());
}

ObjectMove_Z* AnyMoverOf(Handle_Z handle)
{
    return dynamic_cast<ObjectMove_Z*>(handle.Get());
}

Node_Z* ThrowNodeOf(ObjectMove_Z* mover)
{
    return mover != nullptr ? mover->GetNode() : nullptr;
}

// Uses the same two bits in the same way as the base class, so a node that is both partner and
// carrier can be excluded twice and still comes back as it was.
void ThrowExclude(Node_Z* node)
{
    if (node == nullptr)
        return;
    if ((node->flags & Node_Z::kQueryable) != 0)
        node->flags |= 0x8000;
    node->flags &= ~Node_Z::kQueryable;
}

void ThrowRestore(Node_Z* node)
{
    if (node == nullptr)
        return;
    if ((node->flags & 0x8000) != 0)
        node->flags |= Node_Z::kQueryable;
    node->flags &= ~0x8000u;
}

/// v reflected on the unit normal when it runs into it.
Vec3f ReflectOn(const Vec3f& v, const Vec3f& n)
{
    // Example: v (1, -2, 0) on n (0, 1, 0) has along -2 and becomes (1, 2, 0). A v that already
    // leaves the surface is kept, so it is not turned back into it.
    const float along = Vec3f::Dot(v, n);
    return along < 0.0f ? v - n * (2.0f * along) : v;
}

} // namespace

void ObjectThrow_Z::Init()
{
    ObjectMove_Z::Init();
    blendTime = kBlendDone;
    moveFlags |= kThrowInitFlags;
    floorFactor = 0.0f;
    wallFactor = 0.0f;
    bounceCount = 0;
}

void ObjectThrow_Z::Reinit()
{
    // The carrier is let go before the base reset, because the release rewrites this object's move
    // flags and posts to its owner.
    SetCarrier(Handle_Z());
    ObjectMove_Z::Reinit();
    moveFlags |= kThrowInitFlags;
    ClearSurfaceContact(true);
    if (Node_Z* node = GetNode()) {
        node->flags |= Node_Z::kQueryable;
        blendStart = blendEnd = node->localRotation;
    }
    blendTime = kBlendDone;
    acceleration = Vec3f();
    thrower = Handle_Z();
    throwWord = 0;
    bounceCount = 0;
    floorFactor = 0.0f;
    wallFactor = 0.0f;
}

void ObjectThrow_Z::Update(float dt)
{
    if ((moveFlagsHigh & kHighThrown) != 0 && flightTimer > 0.0f) {
        // With 0.05 left and a dt of 0.1 the timer drops to -0.05 and OnLanded is called; the next
        // update no longer counts it down, so the call is not repeated.
        flightTimer -= dt;
        if (flightTimer < 0.0f)
            OnLanded();
    }
    velocity += acceleration * dt;
}

void ObjectThrow_Z::PlaceAt(const Vec3f&, const Vec3f& target, const Vec3f*, float dt, int32_t flag)
{
    SetPosition(target, flag);
    Node_Z* node = GetNode();
    if (node == nullptr || blendTime >= kBlendDone)
        return;
    const float t = blendTime < kBlendDone ? blendTime : kBlendDone;
    // The rotation is written before the time advances, so the first step shows blendStart; the
    // factor reaches 1 at a blendTime of 0.2.
    node->SetLocalRotation(Quat::Slerp(blendStart, blendEnd, t * 5.0f));
    node->Invalidate();
    blendTime += dt;
}

void ObjectThrow_Z::ExcludeFromCollision(float dt)
{
    ObjectMove_Z::ExcludeFromCollision(dt);
    ThrowExclude(ThrowNodeOf(AnyMoverOf(carrier)));
    ThrowExclude(ThrowNodeOf(AnyMoverOf(carried)));
    if (carried.Get() != nullptr)
        carryTimer += dt;
}

void ObjectThrow_Z::RestoreCollision(SeadQuery& query)
{
    // The base's free-space check runs while the carrier and the carried object are still out of
    // queries, so neither can make it fail unless it is also the partner.
    ObjectMove_Z::RestoreCollision(query);
    ThrowRestore(ThrowNodeOf(AnyMoverOf(carrier)));
    ThrowRestore(ThrowNodeOf(AnyMoverOf(carried)));
}

void ObjectThrow_Z::MoveStep(SeadQuery& query, const Vec3f& start, const Vec3f& previous, const Vec3f& target,
                             float dt, int32_t flag)
{
    ObjectMove_Z::MoveStep(query, start, previous, target, dt, flag);
    if ((moveFlags & 0x100000) != 0)
        OnThrowHit(query, previous, target);
}

void ObjectThrow_Z::MoveWithCollision(SeadQuery& query, const Vec3f& start, Vec3f& target, Vec3f&, Vec3f&, float dt)
{
    if ((moveFlags & kThrowSwept) == 0) {
        MoveStep(query, start, target, target, dt, 0);
        return;
    }
    Sphere body;
    NodeWorld* world = GetQueryWorld();
    if (!QueryContacts(body, kSphereBody, 0) || world == nullptr)
        return;
    ThrowFlight flight;
    flight.offset = body.centre - start;
    Vec3f displacement;
    Vec3f correction;
    Vec3f surfaceTarget;
    // The old contact has to be read before the later ApplyHit call, which clears it and looks for
    // a new one at the end point. The correction found here is handed to that call as the offset
    // of the new contact.
    ApplyHit(displacement, query, start, Vec3f(), correction, surfaceTarget, 0, true);
    AddExtraMove(displacement, dt);
    const Vec3f v = target - start + displacement;
    Vec3f end = start + v;
    const float length = v.Length();
    if (length > 0.000001f) {
        flight.direction = v / length;
        flight.remaining = length;
        flight.legStart = start;
        end = Fly(*world, flight, dt);
    }
    target = end;
    Vec3f ground;
    ApplyHit(ground, query, target, Vec3f(), correction, surfaceTarget, 0, false);
    // The start plus displacement is where the surface and the extra move alone would have taken
    // the object; OnThrowHit receives it as the previous position.
    MoveStep(query, start, start + displacement, target, dt, 0);
}

Vec3f ObjectThrow_Z::Fly(NodeWorld& world, ThrowFlight& flight, float dt)
{
    const bool wide = (moveFlags & kThrowWideCategories) != 0;
    const uint32_t values[4] = {(moveFlags & kThrowFreeSpaceTest) != 0 ? 0x202u : 2u, wide ? 0xfc0u : 0x1c0u, 8,
                                wide ? 0u : 0xe00u};
    Sphere body;
    QueryContacts(body, kSphereBody, 0);
    // Each turn flies one leg. It covers the full remaining distance if nothing is hit; otherwise
    // it ends at the bounce position, from which the next leg starts in the reflected direction.
    for (int32_t bounces = 0; bounces <= kMaxBouncesPerCall; ++bounces) {
        MoveHit hit;
        if (!SweepMoverSphere(world, flight.legStart + flight.offset, flight.direction, flight.remaining, body.radius,
                              hit, values))
            return flight.legStart + flight.direction * flight.remaining;
        if (bounces == kMaxBouncesPerCall)
            break;   // a seventh hit in one call: the object stays where its last leg began
        if (Bounce(hit, flight, dt, 0) || flight.remaining <= 0.0f)
            return flight.bouncePosition;
        flight.legStart = flight.bouncePosition;
    }
    return flight.legStart;
}

bool ObjectThrow_Z::Bounce(const MoveHit& hit, ThrowFlight& flight, float, int32_t flag)
{
    const Vec3f& n = hit.ray.normal;
    const float up = GetBounceUp();
    if (n.y > up)
        moveFlagsHigh |= kHighFloor;
    else if (n.y < -up)
        moveFlagsHigh |= kHighCeiling;
    else
        moveFlagsHigh |= kHighWall;

    // Taking off the offset turns a sphere centre into the object's position, and 0.01 along the
    // normal keeps the next leg from starting in contact.
    flight.bouncePosition = hit.ray.point + n * 0.01f - flight.offset;
    // The hit is reported before a stop can clear thrower and throwWord, which NotifyOwnerHit
    // reads.
    OnImpact(hit, flight.bouncePosition, flag);
    flight.remaining -= (flight.bouncePosition - flight.legStart).Length();

    velocity = ReflectOn(velocity, n);
    velocity.ClampLength(kMaxSpeed);
    const float speed = velocity.Length();
    flight.direction = ReflectOn(flight.direction, n);
    blendTime = kBlendDone;

    if (partner.Get() != nullptr)
        return false;   // the thrower still holds on: only the reflection applies
    // Flat ground can count as a wall too, since the surface bit overrides the slope. Example:
    // with 3 units left and 1 flown, 2 remain, and a wallFactor of 0.5 cuts that to 1.
    const bool wall = n.y < kThrowWallLimit || (hit.surfaceHigh & kThrowWallSurface) != 0;
    bool stops;
    if (wall) {
        velocity *= wallFactor;
        velocity.ClampLength(kMaxSpeed);
        flight.remaining *= wallFactor;
        stops = wallFactor == 0.0f;
    } else {
        velocity *= floorFactor;
        velocity.ClampLength(kMaxSpeed);
        flight.remaining *= floorFactor;
        ++bounceCount;
        // The speed compared here is the one before damping. Floor hits are counted, and the
        // eleventh ends the motion unless floorFactor is 0.99 or more.
        stops = speed < minimumSpeed || floorFactor == 0.0f || (bounceCount > 10 && floorFactor < 0.99f);
    }
    if (stops) {
        // NotifyStopped ends the running blend, so AlignUp has to come after it. AlignUp also has
        // to follow the attachment, because it works out the local rotation for the current
        // parent.
        NotifyStopped();
        if ((moveFlags & kThrowKeepPlace) == 0 && (hit.surfaceHigh & kThrowWallSurface) == 0) {
            if (n.y >= kThrowWallLimit && hit.node != nullptr) {
                AttachNodeTo(nodeHandle, *hit.node, false);
                AlignUp(n);
            } else {
                AlignUp(Vec3f(0.0f, 1.0f, 0.0f));
            }
        }
        return true;
    }
    if (!CanBeThrown(hit))
        return true;
    return flight.remaining < 0.000001f;
}

bool ObjectThrow_Z::OnImpact(const MoveHit& hit, const Vec3f&, int32_t)
{
    NotifyOwnerHit(hit.node, hit.ray.point, hit.surfaceLow, hit.surfaceHigh, 0);
    // The patch under the object is kept by the surfaces' own hit (face and patch coordinates):
    // the bits tell the later contact which kind of patch the hit gave.
    if ((hit.surfaceLow & 0x8) != 0)
        moveFlagsHigh |= kHighPatchStored;
    else if ((hit.surfaceLow & 0x10) != 0 && hit.faceIndex >= 0)
        moveFlagsHigh |= kHighPatchRefreshed;
    if ((hit.surfaceLow & 0x8) != 0)
        return true;
    const Vec3f& n = hit.ray.normal;
    contactNormal = n;
    // The lean is limited to 20 degrees: a 45 degree normal (0.707, 0.707, 0) gives about (0.342,
    // 0.940, 0). Flatter ground and normals that do not point up are taken as they are, which also
    // avoids a cross product of almost no length.
    if (n.y >= kThrowSteepSlope || n.y <= 0.0f) {
        slopeDirection = n;
    } else {
        Vec3f across = Vec3f::Cross(Vec3f(0.0f, 1.0f, 0.0f), n);
        across.Normalize();
        slopeDirection = Quat::RotateVector(Quat::FromAxisAngle(across, kThrowSlopeLean), Vec3f(0.0f, 1.0f, 0.0f));
    }
    if (GetBounceUp() > n.y)
        moveFlagsHigh |= kHighSteep;
    return true;
}

void ObjectThrow_Z::NotifyOwnerHit(Node_Z* node, const Vec3f&, uint32_t low, uint32_t, int32_t)
{
    const Handle_Z a = owner;
    const Handle_Z v = node != nullptr && AgentExists(node->ownerHandle) ? node->ownerHandle : Handle_Z();
    ObjectMove_Z* throwerMove = AnyMoverOf(thrower);
    const Handle_Z t = throwerMove != nullptr && AgentExists(throwerMove->GetOwner()) ? throwerMove->GetOwner()
                                                                                       : Handle_Z();
    ObjectMove_Z* namedMove = AnyMoverOf(Handle_Z(throwWord));
    const Handle_Z o = namedMove != nullptr && AgentExists(namedMove->GetOwner()) ? namedMove->GetOwner() : Handle_Z();
    // A hit on a curved surface (bit 3) carries no keys; PostTo sends nothing for a zero key.
    const bool curved = (low & 0x8) != 0;
    const int32_t baseKey = curved ? 0 : 73;
    const int32_t secondKey = curved ? 0 : 75;

    if (v && agentLink != nullptr) {
        uint32_t word = low;
        if (agentLink->GetLinkA(a, word))
            PostTo(v, static_cast<int32_t>(word), t ? t : a, kNoValue);
        word = low;
        if (agentLink->GetLinkB(v, word))
            PostTo(a, static_cast<int32_t>(word), v, kNoValue);
    }
    PostTo(a, baseKey, v ? v : a, kNoValue);
    // A set v means that node is not null, so its flags can be read here. The test asks for bit
    // 0x2000 set and bit 0x10000000 clear.
    if (v && (node->flags & (kThrowStaticNode | kThrowFrozenNode)) == kThrowStaticNode)
        PostTo(v, 77, a, kNoValue);
    // Unknown agents are empty handles, so v is tested as well; otherwise two empty handles would
    // count as a match.
    if (v && o == v) {
        PostTo(a, 70, o, kNoValue);
        PostTo(t, 70, o, kNoValue);
    }
    PostTo(t, secondKey, a, kNoValue);
    if (o && o == v) {
        PostTo(a, 71, o, kNoValue);
        PostTo(t, 71, o, kNoValue);
    }
}

void ObjectThrow_Z::SetOwner(const Handle_Z* ownerNode)
{
    ObjectMove_Z::SetOwner(ownerNode);
    const Node_Z* node = GetNode();
    if (node == nullptr)
        return;
    blendStart = blendEnd = node->localRotation;
    blendTime = kBlendDone;
    nodeObject = node->object != nullptr ? node->object->GetHandle() : Handle_Z();
    if ((node->flags & kThrowSkeletonNode) != 0 && node->linkedObject != nullptr)
        skeletonInstance = node->linkedObject->GetHandle();
}

void ObjectThrow_Z::DropToRoot()
{
    ObjectMove_Z::DropToRoot();
    // A floorFactor of 0 makes a damped floor hit a stop, the negative timer keeps Update from
    // calling OnLanded, and a wallFactor above 1 speeds the object up at walls until the clamp.
    floorFactor = 0.0f;
    flightTimer = -1.0f;
    wallFactor = 1.1f;
    minimumSpeed = 2.0f;
}

void ObjectThrow_Z::NotifyStopped()
{
    ObjectMove_Z::NotifyStopped();
    blendTime = kBlendDone;
    thrower = Handle_Z();
    throwWord = 0;
}

float ObjectThrow_Z::GetBounceUp() { return 0.707f; }
float ObjectThrow_Z::GetBounceFriction() { return 0.173f; }
float ObjectThrow_Z::GetBounceSide() { return 0.707f; }
float ObjectThrow_Z::GetSlopeLimit() { return 1.0f; }
void ObjectThrow_Z::OnLanded() {}
bool ObjectThrow_Z::CanBeThrown(const MoveHit&) { return true; }
void ObjectThrow_Z::OnThrowHit(SeadQuery&, const Vec3f&, const Vec3f&) {}
void ObjectThrow_Z::AddExtraMove(Vec3f&, float) {}

void ObjectThrow_Z::SetupThrow(const ThrowRecord& record)
{
    const float* w = record.words;
    // Two of the words hold handle bits in float storage; bit_cast takes them unchanged, where a
    // numeric conversion would alter them.
    throwWord = std::bit_cast<uint32_t>(w[ThrowRecord::kThrowWord]);
    thrower = Handle_Z(std::bit_cast<uint32_t>(w[ThrowRecord::kThrower]));
    floorFactor = w[ThrowRecord::kFloorFactor];
    wallFactor = w[ThrowRecord::kWallFactor];
    minimumSpeed = w[ThrowRecord::kMinimumSpeed];
    flightTimer = w[ThrowRecord::kFlightTime];
    const int sv = ThrowRecord::kStartVelocity;
    velocity = Vec3f(w[sv], w[sv + 1], w[sv + 2]);
    velocity.ClampLength(kMaxSpeed);
    moveFlagsHigh |= kHighThrown;
    acceleration = Vec3f(0.0f, w[ThrowRecord::kGravity], 0.0f);
    blendTime = kBlendDone;
    // While the thrower is the partner it is left out of collision and Bounce reflects without
    // damping; MoveStep drops the link once the two no longer touch.
    partner = thrower;
    SetCarrier(Handle_Z());
    ClearSurfaceContact(true);
    bounceCount = 0;
    AlignUp(Vec3f(0.0f, 1.0f, 0.0f));
}

void ObjectThrow_Z::SetCarrier(Handle_Z newCarrier)
{
    // The field is emptied first to end the mutual calls: Carry on the old carrier calls
    // SetCarrier on this object again, which then finds no carrier.
    if (ObjectThrow_Z* old = ThrowMoverOf(carrier)) {
        carrier = Handle_Z();
        old->Carry(Handle_Z());
    }
    if (newCarrier.Get() != nullptr) {
        velocity = Vec3f();
        acceleration = Vec3f();
        moveFlagsHigh &= ~kHighThrown;
    }
    moveFlagsHigh &= ~(1u << 2);   // bit 34: held for 0.2 s
    carrier = newCarrier;
}

void ObjectThrow_Z::Carry(Handle_Z object)
{
    if (ObjectThrow_Z* held = ThrowMoverOf(carried)) {
        carried = Handle_Z();
        PostTo(held->GetOwner(), 65, GetHandle(), kNoValue);
        // Three flags are parked in bits 4 to 6 while the object is carried and return here:
        // 0x6000 became 0x50 on pick-up, and 0x50 becomes 0x6000 again.
        const uint32_t saved = held->moveFlags;
        held->moveFlags &= ~0x16070u;
        held->moveFlags |= ((saved & 0x10) != 0 ? 0x4000u : 0u) | ((saved & 0x40) != 0 ? 0x2000u : 0u) |
                           ((saved & 0x20) != 0 ? 0x10000u : 0u);
        if (auto* other = AnyMoverOf(partner))
            other->partner = Handle_Z();
        partner = Handle_Z();
        held->SetCarrier(Handle_Z());
    }
    // An empty handle, or one of another type, makes the call a plain release.
    ObjectThrow_Z* next = ThrowMoverOf(object);
    if (next == nullptr)
        return;
    // An object attached to a carrier node is moved to the root first, so that node's motion no
    // longer reaches it while it is held.
    if (Node_Z* node = next->GetNode(); node != nullptr && node->parent != nullptr &&
                                        (node->parent->flags & kThrowCarrierNode) != 0) {
        if (Node_Z* root = dynamic_cast<Node_Z*>(node->GetRoot().Get()))
            next->AttachNodeTo(node->GetHandle(), *root, true);
    }
    const uint32_t f = next->moveFlags;
    next->moveFlags |= ((f & 0x4000) != 0 ? 0x10u : 0u) | ((f & 0x2000) != 0 ? 0x40u : 0u) |
                       ((f & 0x10000) != 0 ? 0x20u : 0u);
    next->moveFlags &= ~0x16000u;
    next->SetCarrier(GetHandle());
    // The carrier's timer: it grows while it carries and starts the pick-up curve when negative.
    carryTimer = -10.0f;
    carried = object;
}

void ObjectThrow_Z::HideSkeletonPart(NameKey_Z key)
{
    if (auto* skeleton = dynamic_cast<ObjectDatas_Z*>(skeletonInstance.Get()))
        skeleton->HideAndLockPart(key);
}

void ObjectThrow_Z::AlignUp(const Vec3f& direction)
{
    Node_Z* node = GetNode();
    if (node == nullptr)
        return;
    blendStart = node->localRotation;
    const Vec3f up = Quat::RotateVector(node->worldRotation, Vec3f(0.0f, 1.0f, 0.0f));
    // The turn from the present up axis to direction is applied on top of the world rotation, so
    // the object is tilted from its present pose and not set to a fixed one.
    const Quat world = Quat::Mul(Quat::FromTwoVectors(up, direction), node->worldRotation);
    // A root passes no transform on: under it the local rotation is the world one.
    const Node_Z* parent = node->parent;
    Quat local = parent != nullptr && parent->parent != nullptr ? Quat::Mul(parent->worldRotation.Conjugate(), world)
                                                                : world;
    local.Normalize();
    blendEnd = local;
    blendTime = 0.0f;
}

// Names no target, so GetCachedTarget has nothing to keep, returns null and asks again on the next
// call.
Handle_Z ObjectThrow_Z::GetTargetHandle(int32_t)
{
    return Handle_Z();
}

BaseObject_Z* ObjectThrow_Z::GetCachedTarget()
{
    // The kept handle is resolved on every call, so that a target deleted meanwhile is asked
    // for again instead of being used.
    if (BaseObject_Z* kept = cachedTarget.Get())
        return kept;
    cachedTarget = Handle_Z();
    const Handle_Z handle = GetTargetHandle(0);
    BaseObject_Z* target = handle.Get();
    if (target)
        cachedTarget = handle;
    return target;
}
