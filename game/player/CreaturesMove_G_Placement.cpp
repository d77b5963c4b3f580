/*
 * Decides where a creature stands and which way it faces, and tracks what it touches: ground,
 * contact volumes, impacts and light volumes. Other code leaves wishes in fields such as
 * wantedFacing, lookAtPoint and the requested placement, and MoveToPos consumes them once per
 * step, ending in PlaceAt. Ground contact is settled at the start of that step, first from the
 * collision result and then from the generated terrain. Requery marks such as contactRequery make
 * the searches run on demand, not at every step.
 */
#include "game/player/CreaturesMove_G.h"

#include "engine/agents/AgentEnvironment.h"
#include "engine/agents/ContactVolume.h"
#include "engine/agents/VolumeAgent_Z.h"
#include "engine/maths/Sphere.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadQuery.h"
#include "engine/scene/WorldQueries.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/VolumeAgents.h"
#include "game/player/PlayerAgents.h"
#include "game/agents/StatesMachine_G.h"

#include <algorithm>
#include <cmath>

namespace {

const Vec3f kWorldUp(0.0f, 1.0f, 0.0f);
const Vec3f kForward(0.0f, 0.0f, 1.0f);
constexpr float kFacingHold = 0.25f;
constexpr float kTiltDamping = 1.12f;
/// The environment hand-over of the first contact: long enough to switch at once.
constexpr float kFirstContactStep = 1000.0f;
constexpr int32_t kGroundQueryHits = 32;
/// How far above the generated terrain a creature's feet still touch it.
constexpr float kTerrainContact = 0.0001f;

/// The shortest-arc rotation that turns world up into v.
Quat TiltRotation(const Vec3f& v)
{
    return Quat::FromTwoVectors(kWorldUp, v);
}

Vec3f Horizontal(Vec3f v)
{
    v.y = 0.0f;
    return v;
}

} // namespace

// Clears both pending requests, so a caller that wants one to survive must set it after this call.
// The rotation is normalised on a copy before it reaches the node. The teleport argument marks the
// motion for reseeding.
void CreaturesMove_G::PlaceAt(const Quat& rotation, const Vec3f& at, bool teleport)
{
    CacheAgentAndNode();
    placementPending = 0;
    positionForced = 0;
    Quat r = rotation;
    r.Normalize();
    if (node != nullptr) {
        // Through the mover's own setter, so that a proxy or a carried object moves along.
        SetPositionRotation(at, r);
        node->Update();
    }
    if (teleport)
        reseedMotion = 1;
}

void CreaturesMove_G::RequestPlacement(const Quat& rotation, const Vec3f& at)
{
    // Places the creature now; the fields set below make the next MoveToPos place it there again,
    // whatever target that step computed. placementPending has to be set after this call, which
    // clears it.
    PlaceAt(rotation, at, false);
    requestedRotation = rotation;
    requestedPosition = at;
    placementPending = 1;
    // Makes TrackContactVolume use its large first step, so the environment at the new place takes
    // over at once.
    contactFirstCall = 1;
}

void CreaturesMove_G::TurnToFace(const Vec3f& point)
{
    CacheAgentAndNode();
    placementPending = 0;
    positionForced = 0;
    if (node != nullptr) {
        const Vec3f forward = Quat::RotateVector(node->worldRotation, kForward);
        const Vec3f toward = point - node->GetWorldMatrix().Translation();
        // The arc between the two directions is in world space, so it goes on the left of the
        // current rotation. The direction is not flattened: a point above or below the creature
        // also tilts it.
        const Quat turned = Quat::Mul(Quat::FromTwoVectors(forward, toward), node->worldRotation);
        node->SetRotation(node->GetWorldMatrix().Translation(), turned);
        node->Update();
        node->flags |= Node_Z::kTransformDirty;
    }
    // With no wanted facing MoveToPos keeps the current heading; an old one would turn the
    // creature away from the point again.
    wantedFacing = Vec3f();
}

Vec3f CreaturesMove_G::GetForwardXZ() const
{
    const Node_Z* shown = node != nullptr ? node : GetNode();
    Vec3f forward = Horizontal(Quat::RotateVector(shown != nullptr ? shown->worldRotation : Quat(), kForward));
    forward.NormalizeXZ();
    return forward;
}

// A real direction, longer than about 0.03, is taken at once and restarts the hold timer. A
// near-zero one means stop, and is accepted only when the timer has passed kFacingHold or the
// creature already faces the earlier direction.
void CreaturesMove_G::SetWantedFacing(const Vec3f& direction)
{
    if (direction.x * direction.x + direction.z * direction.z > 0.001f) {
        wantedFacing = direction;
        facingHoldTimer = 0.0f;
        return;
    }
    if (facingHoldTimer > kFacingHold) {
        wantedFacing = direction;
        facingHoldTimer = 0.0f;
        return;
    }
    // A stop asked for just after a turn waits until the turn is done.
    Vec3f wanted = wantedFacing;
    wanted.NormalizeXZ();
    // A squared difference of 0.0001 between unit vectors is an angle of about 0.6 degrees.
    if ((GetForwardXZ() - wanted).LengthSq() < 0.0001f)
        wantedFacing = direction;
}

void CreaturesMove_G::SetLookAt(const Vec3f& point)
{
    wantedFacing = Vec3f();
    lookAtPoint = point;
    lookAtActive = 1;
}

// Consumes a pending placement if there is one. Otherwise it takes the tilt out of the rotation,
// turns the heading towards the look-at point or the wanted facing by at most turnRate * dt, and
// puts heading and damped tilt together again for PlaceAt.
void CreaturesMove_G::MoveToPos(SeadQuery&, const Vec3f&, Vec3f& target, Vec3f&, Vec3f& result, float dt)
{
    CacheAgentAndNode();
    result = target;
    if (node == nullptr)
        return;
    UpdateGroundContact();
    // Must follow UpdateGroundContact, which clears kOnGround when the collision step found no
    // floor; the terrain test can then set it again.
    StandOnTerrain(target);
    result = target;
    if (placementPending != 0) {
        placementPending = 0;
        PlaceAt(requestedRotation, requestedPosition, false);
        lookAtActive = 0;
        return;
    }
    const Vec3f t = target;
    // The node's rotation was built as tilt times yaw, so multiplying by the inverse tilt from the
    // left leaves the upright part.
    Quat upright = Quat::Mul(TiltRotation(tiltUp).Conjugate(), node->worldRotation);
    upright.Normalize();
    moveFlags |= kFlagSurfaceMoved;
    Vec3f f = Horizontal(Quat::RotateVector(upright, kForward));
    f.SetLength(1.0f);
    Vec3f d;
    if (lookAtActive != 0) {
        d = Horizontal(lookAtPoint - t);
        d.SetLength(1.0f);
        // The look-at ends by itself once the creature faces the point; until then it overrides
        // wantedFacing.
        if ((d - f).LengthSq() < 0.0001f)
            lookAtActive = 0;
    } else {
        const Quat& s = surfaceRotationDelta;
        // The surface's own rotation is applied to both the wanted and the current heading. The
        // creature is carried round with it, and none of the turn allowed for this step is used
        // up.
        wantedFacing = Horizontal(Quat::RotateVector(s, wantedFacing));
        f = Horizontal(Quat::RotateVector(Quat::Mul(s, upright), kForward));
        f.NormalizeXZ();
        d = wantedFacing;
        if (!d.SetLength(1.0f))
            d = f;
    }
    Vec3f turn = Quat::ToRotationVector(Quat::FromTwoVectors(f, d));
    // Exactly opposite directions have no shortest arc of their own: the half turn is about up.
    if (Vec3f::Dot(f, d) < 0.0f && (turn.Length() < 0.01f || Vec3f::Cross(f, d).LengthSq() < 1e-8f))
        turn = Vec3f(0.0f, 3.14f, 0.0f);
    tiltUp.DampTowards(kWorldUp, kTiltDamping, dt);
    const Quat tilt = TiltRotation(tiltUp);
    // The rotation vector's length is the angle in radians. With a turnRate of 3 and a dt of 0.02
    // the limit is 0.06 a step, so a half turn takes about 53 steps.
    turn.ClampLength(turnRate * dt);
    f = Quat::RotateVector(Quat::FromRotationVector(turn), f);
    // Rebuilding the yaw from the flat heading keeps pitch and roll errors from piling up over the
    // steps. A heading of (1, 0, 0) gives a quarter turn, about 1.57.
    Quat yaw = Quat::FromAxisAngle(kWorldUp, std::atan2(f.x, f.z));
    // A forced rotation skips the turn limit and holds for this one step; the tilt is still
    // applied on top of it.
    if (rotationForced != 0) {
        yaw = requestedRotation;
        rotationForced = 0;
    }
    if (positionForced != 0) {
        positionForced = 0;
        PlaceAt(Quat::Mul(tilt, yaw), requestedPosition, false);
        lookAtActive = 0;
    } else {
        PlaceAt(Quat::Mul(tilt, yaw), t, false);
    }
    if (agent != nullptr) {
        const auto* machine = dynamic_cast<const StatesMachine_G*>(stateMachine.Get());
        if (machine != nullptr && machine->GetRequestedState() == 1)
            agent->OnMovedB();
        else
            agent->OnMovedA();
    }
    stateFrameByte = 0;
}

void CreaturesMove_G::UpdateGroundContact()
{
    // The step's landing and ground snap found a floor under the creature and its impact record
    // took it: the creature stands; a step that found none leaves it falling.
    if ((moveFlagsHigh & kHighFloor) != 0)
        moveFlags |= kOnGround;
    else
        moveFlags &= ~kOnGround;
}

// With the ground at 5, a target at 4.8 is raised to 5, one at 5.00005 keeps its height but counts
// as standing, and one at 5.1 is left alone. kOnGround is only ever set here, so a floor found by
// the collision step stays valid above the terrain.
void CreaturesMove_G::StandOnTerrain(Vec3f& target)
{
    // The generated terrain is no node of the collision grid, so the step's rays never meet it:
    // its altitude is asked directly, as the vehicles' ground probe does.
    const World_Z* world = dynamic_cast<const World_Z*>(GetQueryWorld());
    if (GenWorld_Z::Of(world) == nullptr)
        return;
    const float ground = GenWorld_Z::GetHeightAtDetail(target, world);
    if (target.y > ground + kTerrainContact)
        return;
    target.y = std::max(target.y, ground);
    moveFlags |= kOnGround;
}

void CreaturesMove_G::CollideLinkedObjects(SeadQuery& query)
{
    LodMove_Z::CollideLinkedObjects(query);
}

void CreaturesMove_G::RunGroundQuery()
{
    ++groundQueries;
    NodeWorld* world = GetQueryWorld();
    SeadResult results[kGroundQueryHits];
    SeadQuery query = MakeSeadQuery(world != nullptr ? world->GetWorldIndex() : Node_Z::kNoWorld, results,
                                    kGroundQueryHits);
    CollideLinkedObjects(query);
    groundQueried = 1;
    // Comes last, since the marks belong to the query that CollideLinkedObjects has just used.
    ClearSeadQueryMarks(query);
}

void CreaturesMove_G::RequestGroundQuery()
{
    // The mover finds its world through its node's world index at every query: clearing the mark
    // is what attaches it again.
    groundQueried = 0;
}

void CreaturesMove_G::RunCollisionQuery(SeadQuery&, float dt)
{
    if (contactRequery != 0) {
        moveFlags &= ~kFlagGroundEffect;
        // Emptied before the search, so a creature that has left its volume without entering
        // another ends up with none.
        contactVolume = Handle_Z();
        contactRequery = 0;
        Sphere contact;
        NodeWorld* world = GetQueryWorld();
        if (world != nullptr && QueryContacts(contact, kSphereCollect, 0))
            if (VolumeAgent_Z* found = FindContactVolume(*world, contact))
                contactVolume = found->GetHandle();
    }
    TrackContactVolume(dt);
}

// Runs at every collision query, not just after a new search. contactFirstCall is cleared only
// once a volume exists, so the large first step waits for the first real contact.
void CreaturesMove_G::TrackContactVolume(float dt)
{
    if (contactVolume.Get() == nullptr)
        return;
    const float step = contactFirstCall != 0 ? kFirstContactStep : dt;
    contactFirstCall = 0;
    const Node_Z* shown = node != nullptr ? node : GetNode();
    const Vec3f at = shown != nullptr ? shown->GetWorldMatrix().Translation() : position;
    SpawnOnAgentObject(contactVolume, &environment, environmentOwner, at, step);
}

// Records the surface that was hit and starts the action waiting for an impact. That action is
// used once; on a material with kMaterialNoAction it stays waiting for a later impact.
bool CreaturesMove_G::OnImpact(const MoveHit& hit, const Vec3f& at, int32_t flag)
{
    LodMove_Z::OnImpact(hit, at, flag);
    impactSurface = hit.node;
    groundMaterial = hit.surfaceLow;
    impactValue = hit.surfaceHigh;
    impactPoint = hit.ray.point;
    if ((groundMaterial & kMaterialNoAction) == 0 && nextImpactAction != 0) {
        SetActionAt(nextImpactAction);
        nextImpactAction = 0;
    }
    return true;
}

void CreaturesMove_G::ReevaluateLight()
{
    lightReevaluate = 0;
    CacheAgentAndNode();
    NodeWorld* world = GetQueryWorld();
    if (node == nullptr || world == nullptr)
        return;
    const LightVolumeAgent_G* volume = QueryCollisionVolumes(*world, node->GetWorldMatrix().Translation());
    Node_Z* lit = volume != nullptr ? dynamic_cast<Node_Z*>(volume->GetNode().Get()) : nullptr;
    if (lit != nullptr) {
        // The node's own light is saved only on the way in from outside. Passing straight from one
        // volume into another would otherwise save the first volume's light as the creature's own.
        if (ownLightKept == 0) {
            ownLight = node->lightData;
            ownLightKept = 1;
        }
        // The volume's own light, else the light its node is lit by.
        node->lightData = lit->lightData != nullptr ? lit->lightData : lit->FindLightData();
    } else if (ownLightKept != 0) {
        node->lightData = ownLight;
        ownLightKept = 0;
    }
}
