/*
 * Moves thrown items and debris as physics bodies, from launch until they run out of life or drop
 * far below the terrain. Throw, AimAtPlayer and Launch go through SendOff and restart the age;
 * after that the force methods add weight, drag, buoyancy and field forces, while UpdateFromWorld
 * ages the body, fades its node and freezes it with a release request. The linked kind hangs on a
 * damped spring while its link resolves and otherwise uses the free behaviour. Debris checks its
 * life about once a second and picks sounds from the strongest impact its collision hook has kept.
 */
#include "game/items/ItemMovers.h"

#include "engine/agents/Agent_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/LocalPlayer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kThrownClearedBits = 0x7FFC00u;
constexpr float kDragCap = 10.0f;
constexpr float kFieldScalePerMass = 100.0f;
constexpr uint32_t kDebrisPlayMode = 15;
constexpr float kSoundNear = 50.0f;
constexpr float kSoundFar = 500.0f;
constexpr float kFadeFar = 350.0f;
constexpr float kCheckSeconds = 1.0f;
constexpr float kDebrisSoundCooldown = 0.5f;
constexpr float kFallenDepth = 20.0f;
// The hanging spring and its damper.
constexpr float kSpringStiffness = 2000.0f;
constexpr float kDamperGain = 10.0f;
constexpr float kDamperReach = 10.0f;
constexpr float kHangingDrag = 5.0f;
constexpr float kHangingDragCap = 100.0f;
constexpr float kHangingSpinDrag = 0.01f;

/// The node placed at the position, turned about up to face along the velocity.
void PlaceAlong(Node_Z& node, const Vec3f& position, const Vec3f& velocity)
{
    // The angle is 0 along +z and a quarter turn along +x. Only the horizontal part counts, so a
    // climbing or falling body stays upright, and a zero velocity gives angle 0.
    const Quat turn = Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), std::atan2(velocity.x, velocity.z));
    node.SetRotation(position, turn);
    node.flags |= Node_Z::kTransformDirty;
    node.Update();
}

/// Sends a thrown or launched body off: placed at the position facing along the velocity, moving and
/// spinning, awake and regrouped.
void SendOff(PhysicObj_G& body, const Vec3f& position, const Vec3f& velocity, const Vec3f& spin)
{
    if (Node_Z* node = body.GetNode())
        PlaceAlong(*node, position, velocity);
    // The position reaches the body only through its node, so this has to follow PlaceAlong. For a
    // body without a node the position argument goes unused here.
    body.TakeNodePlacement();
    body.state.velocity = Vec4f(velocity, 0.0f);
    body.state.angularVelocity = Vec4f(spin, 0.0f);
    body.asleep = 0;
    body.regroupRequest = 1;
}

/// Shows the node at the alpha of the life left (once per change of alpha) and keeps it out of
/// the queries and the collision grid while it fades.
void ShowFade(Node_Z& node, float left, float& shown)
{
    const float alpha = ThrownMove_G::FadeAlpha(left);
    if (alpha != shown) {
        node.extraFactors[0] = node.extraFactors[1] = node.extraFactors[2] = 1.0f;
        node.extraFactors[3] = alpha;
        shown = alpha;
    }
    // Both flags are written on each call, even at alpha 1, so a caller that wants the node
    // queryable must set that flag again afterwards.
    node.flags &= ~Node_Z::kQueryable;
    node.flags |= Node_Z::kNoCollisionGrid;
}

} // namespace

// Only the last second of life fades, in steps of a tenth: 5 s left gives 1, and 0.34 s left gives
// trunc(3.9) / 10 = 0.3. The steps keep ShowFade from writing the factors each frame.
float ThrownMove_G::FadeAlpha(float left)
{
    const float f = std::clamp(left, 0.0f, 1.0f);
    return std::trunc(f * 10.0f + 0.5f) / 10.0f;
}

void ThrownMove_G::Init()
{
    PhysicObj_G::Init();
    // Set after the base call, so these values hold whatever the base has written.
    density = kDensity;
    moveFlags &= ~kThrownClearedBits;
    age = 0.0f;
}

void ThrownMove_G::Reinit()
{
    PhysicObj_G::Reinit();
    density = kDensity;
    moveFlags &= ~kThrownClearedBits;
    age = 0.0f;
}

void ThrownMove_G::FreeForces()
{
    AddWeight(kGravity);
    AddAirDrag(airDrag, kDragCap);
    AddDragForces();
    ApplyBuoyancyIfImmersed(1.0f, 1.0f, 1.0f, 0.0f);
    uint32_t fieldFlags = 0;
    ApplyFieldScaled(fieldFlags, kFieldScalePerMass * mass);
    // The pull grows with the distance from the anchor, and the mass factor makes the acceleration
    // independent of mass: strength 2 at a distance of 3 accelerates by 6.
    if (pullStrength != 0.0f && anchorSet != 0)
        AddForceAtPoint((anchor - state.position.Xyz()) * (pullStrength * mass), state.position.Xyz());
}

void ThrownMove_G::ApplyExternalForces()
{
    FreeForces();
}

// Adds no force: the first call records the current position as the anchor, and until then
// FreeForces leaves out the pull.
void ThrownMove_G::ApplyForces(MotionState&, float)
{
    if (anchorSet != 0)
        return;
    anchor = state.position.Xyz();
    anchorSet = 1;
}

void ThrownMove_G::FreezeThrown()
{
    Freeze();
    releaseRequest = 1;
}

void ThrownMove_G::FreeUpdate(float dt)
{
    age += dt;
    const Vec3f centre = state.position.Xyz();
    float ground = 0.0f;
    // The ground height counts only when the terrain query succeeds; elsewhere age alone ends the
    // flight. With ground at 30, the body freezes once its centre is below 10.
    if (age > lifetime || (TerrainBaseHeight(centre, ground) && ground - kFallenDepth > centre.y)) {
        FreezeThrown();
        return;
    }
    if (Node_Z* node = GetNode())
        ShowFade(*node, lifetime - age, shownAlpha);
}

void ThrownMove_G::UpdateFromWorld(float dt)
{
    FreeUpdate(dt);
}

void ThrownMove_G::UpdateViewerDistance()
{
    viewerDistance = (state.position.Xyz() - GetLocalPlayerPosition()).Length();
}

void ThrownMove_G::Throw(const Vec3f& position, const Vec3f& velocity, const Vec3f& spin)
{
    SendOff(*this, position, velocity, spin);
    age = 0.0f;
    startPoint = position;
    thrown = 1;
}

// The target is the player's position at this moment and is not followed later. The velocity is
// used as given, so the caller does the aiming.
void ThrownMove_G::AimAtPlayer(const Vec3f& position, const Vec3f& velocity, const Vec3f& spin)
{
    hasTarget = 1;
    target = GetLocalPlayerPosition();
    Throw(position, velocity, spin);
}

void LinkedThrownMove_G::Init()
{
    ThrownMove_G::Init();
    link = Handle_Z();
    lifetime = kLinkedLifetime;
    thrown = 1;
    attachOffset = boneOffset = 0.0f;
}

void LinkedThrownMove_G::Reinit()
{
    ThrownMove_G::Reinit();
    link = Handle_Z();
    lifetime = kLinkedLifetime;
    thrown = 1;
    attachOffset = boneOffset = 0.0f;
}

// Fails, leaving the output untouched, when the link is empty, is not an ObjectMove_Z or has no
// node. The offset is added along world up, whatever the node's rotation.
bool LinkedThrownMove_G::FindHangingPoint(Vec3f& out) const
{
    // The bone stands for its creature's node: nothing links a body to a creature's bone yet.
    const auto* creature = dynamic_cast<const ObjectMove_Z*>(link.Get());
    const Node_Z* node = creature != nullptr ? creature->GetNode() : nullptr;
    if (node == nullptr)
        return false;
    out = node->GetWorldMatrix().Translation() + Vec3f(0.0f, boneOffset, 0.0f);
    return true;
}

// While hanging, the age stands still and the lifetime is renewed, so the countdown starts only
// once the hanging point is lost.
void LinkedThrownMove_G::UpdateFromWorld(float dt)
{
    Vec3f hanging;
    Node_Z* node = GetNode();
    if (FindHangingPoint(hanging)) {
        lifetime = kLinkedLifetime;
        if (node != nullptr) {
            node->flags &= ~Node_Z::kQueryable;
            node->flags |= Node_Z::kNoCollisionGrid;
        }
        return;
    }
    FreeUpdate(dt);
    // Must come after FreeUpdate, whose fade clears this flag; a body that has lost its link stays
    // queryable.
    if (node != nullptr)
        node->flags |= Node_Z::kQueryable;
}

void LinkedThrownMove_G::ApplyExternalForces()
{
    Vec3f hanging;
    if (!FindHangingPoint(hanging)) {
        FreeForces();
        return;
    }
    AddWeight(kGravity);
    AddAirDrag(kHangingDrag, kHangingDragCap);
    const Vec3f w = state.angularVelocity.Xyz();
    const float spin = w.Length();
    // The threshold keeps the division below away from zero. The torque grows with spin up to 10
    // and then stays level: at spin 20 the factor 10 / 20 halves it.
    if (spin > 0.0001f) {
        const Vec3f local = w * (-kHangingSpinDrag * dragConstant * radius * std::min(spin, kDragCap) / spin);
        AddTorque(Mat4x4::RotateVector(local, worldInertia) * angularDampingScale);
    }
    density = 1.0f;
    AddDragForces();
    PullTowards(hanging);
}

// Spring and damper both act at the attach point, which turns with the body, so an offset from the
// centre also swings it. Both scale with mass: 0.01 of stretch within reach accelerates by 20.
void LinkedThrownMove_G::PullTowards(const Vec3f& hangingPoint)
{
    const Vec3f centre = state.position.Xyz();
    const Vec3f attach = centre + Quat::RotateVector(state.orientation, Vec3f(0.0f, attachOffset, 0.0f));
    Vec3f delta = hangingPoint - attach;
    if (const float length = delta.Length(); length > kSpringReach)
        delta = delta * (kSpringReach / length);
    AddForceAtPoint(delta * (mass * kSpringStiffness), attach);
    Vec3f damping = PointVelocity(attach) * -1.0f;
    // Shortens the vector but keeps its direction, so a point speed of 25 damps like 10, which is
    // a force of 100 times the mass.
    if (const float length = damping.Length(); length > kDamperReach)
        damping = damping * (kDamperReach / length);
    AddForceAtPoint(damping * (mass * kDamperGain), attach);
}

void IT_DebrisMove::Init()
{
    PhysicObj_G::Init();
    density = kDensity;
    moveFlags &= ~kThrownClearedBits;
    age = 0.0f;
    // No real alpha equals -1, so the first ShowFade is certain to write the node's factors.
    shownAlpha = -1.0f;
    buoyant = 1;
    SetContactSwitches(true);
    // The collision hook measures the impacts.
    collisionFiltering = 1;
}

void IT_DebrisMove::Reinit()
{
    PhysicObj_G::Reinit();
    density = kDensity;
    moveFlags &= ~kThrownClearedBits;
    age = 0.0f;
    shownAlpha = -1.0f;
    buoyant = 1;
    SetContactSwitches(true);
}

void IT_DebrisMove::ApplyExternalForces()
{
    AddWeight(kGravity);
    AddAirDrag(airDrag, kDragCap);
    AddDragForces();
    ApplyBuoyancyIfImmersed(1.0f, 1.0f, 1.0f, 0.0f);
    if (buoyant != 0) {
        uint32_t fieldFlags = 0;
        ApplyFieldScaled(fieldFlags, kFieldScalePerMass * mass);
    }
}

bool IT_DebrisMove::OnCollide(PhysicObj_Z*, PhysContact& contact)
{
    // Keeps the hardest hit since the last sound, since several contacts can arrive before
    // ApplyForces looks.
    impactSpeed = std::max(impactSpeed, contact.normalSpeed);
    return true;
}

// The bounds are exclusive: a speed of exactly 5 gives 131 and exactly 0.5 gives 0, which means no
// sound.
int32_t IT_DebrisMove::ImpactSymbol(float speed)
{
    if (speed > 5.0f)
        return 132;
    if (speed > 1.0f)
        return 131;
    return speed > 0.5f ? 134 : 0;
}

void IT_DebrisMove::PlayImpactSound(int32_t symbol)
{
    auto* agent = dynamic_cast<Agent_Z*>(GetOwner().Get());
    // A symbol that is still playing is not started again, so rapid hits do not stack the same
    // sound.
    if (agent == nullptr || agent->IsSoundPlaying(symbol))
        return;
    if (auto* node = dynamic_cast<Node_Z*>(agent->GetNode().Get())) {
        node->userFloat0 = kSoundNear;
        node->userFloat1 = kSoundFar;
    }
    uint32_t track = 0;
    agent->PlaySound(track, symbol, kDebrisPlayMode, nullptr);
}

bool IT_DebrisMove::FindPlayerVehicle(Vec3f& out) const
{
    return GetLocalPlayerPosition(out);
}

// Adds no force; it spends the recorded impact on a sound. Hits during the cooldown are still kept
// by OnCollide, so a hard one is heard when the pause ends.
void IT_DebrisMove::ApplyForces(MotionState&, float dt)
{
    if (soundCooldown > 0.0f) {
        soundCooldown -= dt;
        return;
    }
    if (const int32_t symbol = ImpactSymbol(impactSpeed); symbol != 0) {
        PlayImpactSound(symbol);
        impactSpeed = 0.0f;
        soundCooldown = kDebrisSoundCooldown;
    }
}

void IT_DebrisMove::FreezePiece()
{
    Freeze();
    releaseRequest = 1;
    // Makes UpdateFromWorld return at once until Launch clears it.
    parked = 1;
}

void IT_DebrisMove::UpdateFromWorld(float dt)
{
    if (parked != 0)
        return;
    accumulator += dt;
    if (accumulator < kCheckSeconds)
        return;
    Vec3f player;
    if (FindPlayerVehicle(player)) {
        const float d = (state.position.Xyz() - player).Length();
        // A large piece near the player gets its full lifetime back, even if an earlier check had
        // cut it.
        if (radius > kLargeRadius && d < kNearPlayer) {
            lifetime = kLargeLifetime;
        } else {
            // 50 units inside kNearPlayer gives e = 0.5 and a cap of 7.5 s; at kNearPlayer and
            // beyond the cap is 10 s. The min means this branch can only shorten the life.
            const float e = std::clamp((kNearPlayer - d) * 0.01f, 0.0f, 1.0f);
            lifetime = std::min(lifetime, (2.0f - e) * 5.0f);
        }
    }
    // Adds the whole time gathered since the last check, so the part beyond one second is not
    // lost.
    age += accumulator;
    if (age > lifetime) {
        FreezePiece();
        return;
    }
    accumulator = 0.0f;
    const Vec3f centre = state.position.Xyz();
    float ground = 0.0f;
    if (!TerrainBaseHeight(centre, ground))
        return;
    if (ground - kFallenDepth > centre.y) {
        FreezePiece();
        return;
    }
    if (Node_Z* node = GetNode()) {
        node->userFloat0 = kSoundNear;
        node->userFloat1 = kFadeFar;
        ShowFade(*node, lifetime - age, shownAlpha);
    }
}

void IT_DebrisMove::UpdateViewerDistance()
{
    viewerDistance = (state.position.Xyz() - GetLocalPlayerPosition()).Length();
}

void IT_DebrisMove::Launch(const Vec3f& position, const Vec3f& velocity, const Vec3f& spin)
{
    SendOff(*this, position, velocity, spin);
    age = 0.0f;
    launchPosition = position;
    thrown = 1;
    parked = 0;
}
