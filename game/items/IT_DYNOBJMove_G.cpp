/*
 * Moves loose props as physics bodies: sets their mass and ranges, applies their forces, answers
 * their contacts and gives up those that are lost. Contacts and sounds meet in impactSpeed:
 * BeginStep clears it, OnCollide raises it and ApplyForces turns it into a sound, so a contact is
 * heard when it arrives between the other two. Removal is requested through releaseRequest, either
 * by a fall below the terrain or by distance from the player. Two further movers build on this
 * one, adding barrel collection to the contact and wind to the forces.
 */
#include "game/items/ItemMovers.h"

#include "engine/agents/Agent_Z.h"
#include "engine/geometry/WindVector.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/items/ItemAgents.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kInitialMass = 1000.0f;
constexpr float kInitialRange = 1000.0f;
constexpr float kAngularDampingScale = 0.001f;
constexpr float kSoundSpeed = 1.0f;
constexpr float kHardSoundSpeed = 5.0f;
constexpr int32_t kSoundSymbol = 132;
constexpr int32_t kHardSoundSymbol = 131;
constexpr uint32_t kPlayMode = 15;
constexpr float kClearedSpotRadius = 1.0f;
constexpr float kFarFromPlayer = 500.0f;
// A table that holds no density (or none at all) leaves the keywords' default.
constexpr float kFallbackDensity = 500.0f;
// Body flag bits 10 to 22, cleared when the body is set up.
constexpr uint32_t kSetupClearedBits = 0x7FFC00u;

Agent_Z* AgentOfNode(const Node_Z* node)
{
    return node != nullptr ? dynamic_cast<Agent_Z*>(node->ownerHandle.Get()) : nullptr;
}

} // namespace

// Gives 0 when there is no table, so callers treat a value that is not above 0 as unset and use
// their own default.
float IT_DYNOBJMove_G::GlobalParameter(int32_t entry)
{
    const ParameterStore* table = GetParameterStore();
    return table != nullptr ? table->Get(entry) : 0.0f;
}

// The base class goes first so that the values set here stand. Mass and the two ranges are
// placeholders until UpdateMass and ApplyForces work them out from the body's volume and radius.
void IT_DYNOBJMove_G::Init()
{
    PhysicObj_G::Init();
    moveFlags &= ~kSetupClearedBits;
    angularDampingScale = kAngularDampingScale;
    mass = kInitialMass;
    const float tableDensity = GlobalParameter(kDensityEntry);
    density = tableDensity > 0.0f ? tableDensity : kFallbackDensity;
    farSleepSeen = farSleepUnseen = kInitialRange;
    impactSpeed = soundCooldown = 0.0f;
    spotRegistered = movedOnce = 0;
    // The prop's collision hook decides on each contact (decor meshes are passed through).
    collisionFiltering = 1;
}

// Clears just the state of one run; density and the filtering flag stay as Init left them. With
// spotRegistered back at 0, the next ApplyForces registers the prop's spot anew.
void IT_DYNOBJMove_G::Reinit()
{
    PhysicObj_G::Reinit();
    moveFlags &= ~kSetupClearedBits;
    impactSpeed = soundCooldown = 0.0f;
    spotRegistered = movedOnce = 0;
}

// An explicit mass wins over the volume. Otherwise a body of volume 2 with density 500 weighs
// 1000, and one of volume 0.5 uses the small-body value in place of the density: 400 if that is
// 800, or 250 if it is unset. A volume of exactly 1 counts as small.
void IT_DYNOBJMove_G::UpdateMass()
{
    if (explicitMass != 0.0f) {
        PhysicObj_G::UpdateMass();
        return;
    }
    if (volume > 1.0f) {
        mass = volume * density;
        return;
    }
    const float small = GlobalParameter(kSmallBodyEntry);
    mass = volume * (small > 0.0f ? small : density);
}

void IT_DYNOBJMove_G::OnShapeChanged()
{
    // Before the first set-up the world computes the shape itself.
    if (setUp == 0)
        return;
    ComputeBoxAndMass();
    ComputeMassProperties();
}

void IT_DYNOBJMove_G::ApplyPropForces(bool drag)
{
    AddWeight(kGravity);
    inWater = 0;
    // Damping, like the field limit below, is scaled by the mass, so light and heavy props slow
    // down at the same rate.
    ApplyLinearAngularDamping(mass * kDampingPerMass, mass * kDampingPerMass);
    if (drag)
        AddDragForces();
    ApplyBuoyancyIfImmersed(1.0f, 1.0f, 1.0f, 0.0f);
    uint32_t fieldFlags = 0;
    ApplyFieldClamped(fieldFlags, kFieldLimitPerMass * mass);
}

// Both limits are exclusive: a speed of 1 gives 0, meaning no sound, 3 and 5 give the normal
// symbol, and 5.1 gives the hard one.
int32_t IT_DYNOBJMove_G::ImpactSymbol(float speed)
{
    if (speed > kHardSoundSpeed)
        return kHardSoundSymbol;
    return speed > kSoundSpeed ? kSoundSymbol : 0;
}

// The first range follows the radius between 50 and 500, and the second is half of it. A radius of
// 0.5 gives 50 and 25, 4 gives 200 and 100, and 20 gives 500 and 250.
void IT_DYNOBJMove_G::RangesFor(float r, float& first, float& second)
{
    first = std::clamp(50.0f * r, 50.0f, 500.0f);
    second = first * 0.5f;
}

void IT_DYNOBJMove_G::PlayImpactSound(int32_t symbol, float pitch)
{
    auto* agent = dynamic_cast<Agent_Z*>(GetOwner().Get());
    if (agent == nullptr)
        return;
    // A sound that is still playing is not restarted and keeps its pitch; DuckSound is called in
    // both cases.
    if (!agent->IsSoundPlaying(symbol)) {
        uint32_t track = 0;
        agent->PlaySound(track, symbol, kPlayMode, nullptr);
        agent->SetSoundPitch(symbol, 0, pitch, nullptr);
    }
    agent->DuckSound(symbol);
}

// Returns false when there is no player position, and out must not be used then.
bool IT_DYNOBJMove_G::FindPlayerVehicle(Vec3f& out) const
{
    return GetLocalPlayerPosition(out);
}

void IT_DYNOBJMove_G::BeginStep(MotionState&, float)
{
    // The cooldown is kept across steps, so that the sound is heard at most every 0.5 s.
    impactSpeed = 0.0f;
}

void IT_DYNOBJMove_G::ApplyForces(MotionState&, float dt)
{
    // Impacts are ignored while the cooldown runs, including the step in which it runs out.
    if (soundCooldown > 0.0f) {
        soundCooldown -= dt;
    } else if (impactSpeed > kSoundSpeed) {
        // The threshold just tested is the one in ImpactSymbol, so the symbol is not 0 here. The
        // pitch rises with speed: 0.9 at 5 and 1.0 at 10.
        PlayImpactSound(ImpactSymbol(impactSpeed), 0.02f * impactSpeed + 0.8f);
        impactSpeed = 0.0f;
        soundCooldown = kSoundCooldown;
    }
    RangesFor(radius, farSleepSeen, farSleepUnseen);
    auto* agent = dynamic_cast<Agent_Z*>(GetOwner().Get());
    if (agent != nullptr && (agent->GetFlags() & kSpawnedFlag) != 0)
        agent->SetFlags(kRemoveWhenLostFlag);
    const Vec3f centre = state.position.Xyz();
    float ground = 0.0f;
    // Without a terrain height there is nothing to compare with, and the prop counts as not lost.
    // Below the limit, a removable prop is released and any other stays frozen in place.
    if (TerrainBaseHeight(centre, ground) && centre.y < ground - kLostDepth) {
        if (agent != nullptr && (agent->GetFlags() & kRemoveWhenLostFlag) != 0)
            releaseRequest = 1;
        else
            Freeze();
    }
    if (spotRegistered == 0)
        RegisterClearedSpot();
}

void IT_DYNOBJMove_G::RegisterClearedSpot()
{
    // Set before the checks, so a prop without terrain or node does not try again on each step.
    spotRegistered = 1;
    GenWorldTerrain_Z* terrain = GeneratedTerrain();
    const Node_Z* node = GetNode();
    if (terrain == nullptr || node == nullptr)
        return;
    const Vec3f at = node->GetWorldMatrix().Translation();
    ClearedSpotList& spots = terrain->ClearedSpots();
    // A place that an earlier spot covers is not added again, which keeps the list from growing
    // when props stand together or are set up anew.
    if (!spots.Covers(at.x, at.z))
        spots.Add({at.x, at.y, at.z, kClearedSpotRadius});
}

// Asks for release when a removable prop is more than 500 from the player. Without a player
// position the prop is kept.
void IT_DYNOBJMove_G::UpdateFromWorld(float)
{
    if (updatesSuspended != 0)
        return;
    UpdateViewerDistance();
    const auto* agent = dynamic_cast<const Agent_Z*>(GetOwner().Get());
    Vec3f player;
    if (agent != nullptr && (agent->GetFlags() & kRemoveWhenLostFlag) != 0 && FindPlayerVehicle(player) &&
        (state.position.Xyz() - player).Length() > kFarFromPlayer)
        releaseRequest = 1;
}

// When no player position is available, the last measured distance stays in use.
void IT_DYNOBJMove_G::UpdateViewerDistance()
{
    if (viewerRules == 0)
        return;
    Vec3f player;
    if (FindPlayerVehicle(player))
        viewerDistance = (state.position.Xyz() - player).Length();
}

// Returns whether the contact is to be treated as solid; false lets the prop pass through. A
// contact whose node has no agent is solid and leaves impactSpeed alone, so it makes no sound.
bool IT_DYNOBJMove_G::OnCollide(PhysicObj_Z* other, PhysContact& contact)
{
    const Node_Z* node = other != nullptr ? other->GetNode() : dynamic_cast<const Node_Z*>(Handle_Z(contact.objectKey).Get());
    Agent_Z* agent = AgentOfNode(node);
    if (agent == nullptr)
        return true;
    // The contact's normal speed is the closing speed.
    impactSpeed = std::max(impactSpeed, contact.normalSpeed);
    if (auto* breakable = dynamic_cast<IT_Break*>(agent)) {
        const Node_Z* own = GetNode();
        // Passes the speed squared, so a hit at 6 arrives as 36. The place is the prop's own node
        // or, without one, the node that was hit.
        breakable->HitByBody(GetHandle(), contact.normalSpeed * contact.normalSpeed,
                             own != nullptr ? own->GetWorldMatrix().Translation() : node->GetWorldMatrix().Translation());
        return true;
    }
    if ((agent->kindFlags & kBreakableDecorKind) == 0)
        return true;
    auto* decor = dynamic_cast<IT_DECORDYNMESH_G*>(agent);
    // Answers two cases at once: an agent that is not such a decor is solid, and a decor already
    // broken is passed through.
    if (decor == nullptr || decor->broken != 0)
        return decor == nullptr;
    if (contact.normalSpeed < kBreakSpeed)
        return true;
    // The contact that breaks the decor is also dropped, so the prop carries on through it; a hit
    // below kBreakSpeed leaves the decor solid.
    decor->BreakWithEffects(node);
    return false;
}

bool IT_DYNCOLLECTMove_G::OnCollide(PhysicObj_Z* other, PhysContact& contact)
{
    constexpr uint32_t kLocalVehicle = 0x4;
    constexpr uint32_t kCars = 0x4 | 0x8 | 0x200;
    const Node_Z* node = other != nullptr ? other->GetNode() : nullptr;
    // A node with any one of the three bits can collect the barrel. CollectBarrel is told whether
    // bit 0x4 was among them: a marker of 0x8 passes false, 0x4 passes true.
    if (node != nullptr && (node->markerFlags & kCars) != 0)
        if (auto* barrel = dynamic_cast<IT_DYNCOLLECT_G*>(GetOwner().Get()))
            CollectBarrel(*barrel, (node->markerFlags & kLocalVehicle) != 0);
    // Collecting does not replace the ordinary contact: sound, breaking and the returned answer
    // still come from the base mover.
    return IT_DYNOBJMove_G::OnCollide(other, contact);
}

void RollingBushMove_G::ApplyExternalForces()
{
    IT_DYNOBJMove_G::ApplyExternalForces();
    // Multiplying by the mass makes the wind's acceleration the same for any bush, whatever it
    // weighs.
    AddForce(WindVector * mass);
}
