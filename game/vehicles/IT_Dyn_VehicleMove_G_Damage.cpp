/*
 * Turns the vehicle's contacts into impact records and damage, and decides from them when the
 * vehicle is wrecked, repaired and put back on the road. OnContactCreated reshapes a contact, then
 * OnCollide raises game events and passes it to RecordImpact and AddCollisionDamage, which keep
 * the strongest values in the shared record. UpdateWreck spreads those values over the owner's
 * damage zones, tests the wreck conditions and clears the step's damage, so it has to follow the
 * step's contacts. UpdateAirtime and UpdateWaterDamage feed the same process with landings and
 * deep water.
 */
#include "engine/maths/FastRandom.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/items/ItemAgents.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/vehicles/VehicleServices.h"

#include <algorithm>
#include <cmath>

namespace {

// Height lost between the last ground contact and the landing, beyond which UpdateAirtime deals
// full damage.
constexpr float kCrashLandingDrop = 100.0f;
// Reached at a contact speed of 40, since RecordImpact throws one part for every two units of
// speed.
constexpr int32_t kMaxLooseParts = 20;
constexpr float kPartCooldown = 1.0f;
constexpr float kEffectImpulse = 10.0f;
// Bits of the agents' game-kind words (Agent_Z::kindFlags) that the hook reads: the items keep
// their pick-up and breakable bits there, a vehicle's physics agent its own vehicle bit and the
// bits of the vehicle's owner.
constexpr uint32_t kFlagTraffic = 2;
constexpr uint32_t kFlagPlayerSide = 4;
constexpr uint32_t kFlagMission = 8;
constexpr uint32_t kFlagSoft = 0x20;
constexpr uint32_t kFlagPickup = 0x40;
constexpr uint32_t kFlagVehicleBody = 0x200;
constexpr uint32_t kFlagStrong = 0x100;
constexpr uint32_t kFlagMapObject = 0x400;
constexpr uint32_t kFlagBreakable = 0x800000;
// A contact flag of the body: a hub traffic vehicle that the player catches by touching it.
constexpr uint32_t kContactCatchableHubVehicle = 2;
// A contact flag of the body: a livery object that the player's vehicle collects by touching it.
constexpr uint32_t kContactLivery = 0x400;

// This is the cosine of 45 degrees. Comparing it with the dot product of two unit vectors tests
// whether they lie within 45 degrees of each other.
const float kRoot2 = 0.70710678f;

Vec3f Xyz(const Vec4f& v) { return v.Xyz(); }

// Gives null for a missing body, for a body without an owner and for an owner of another type, so
// callers need a single test.
ABC_Agent* AgentOfBody(PhysicObj_Z* body)
{
    return body != nullptr ? dynamic_cast<ABC_Agent*>(body->GetOwner().Get()) : nullptr;
}

// A null agent gives 0, so callers can test bits without checking the pointer first. Equally, a
// set bit proves that the agent exists.
uint32_t FlagsOf(const ABC_Agent* agent)
{
    const auto* kinded = dynamic_cast<const Agent_Z*>(agent);
    return kinded != nullptr ? kinded->kindFlags : 0u;
}

/// The record is the body's own (the commit fills it for the first body; seen from the other
/// body its normal and motion turn round). A record not yet committed is the caller's.
bool IsOwnRecord(const PhysContact& contact, const PhysicObj_Z* body)
{
    return contact.body == nullptr || contact.body == body;
}

/// The agent of the node that a world contact came from: world contacts name their node.
ABC_Agent* AgentOfTouchedNode(const PhysContact& contact)
{
    const auto* node = dynamic_cast<const Node_Z*>(Handle_Z(contact.objectKey).Get());
    return node != nullptr ? dynamic_cast<ABC_Agent*>(node->ownerHandle.Get()) : nullptr;
}

} // namespace

// Body-frame directions: eight around the car in steps of 45 degrees, then up, then a zero vector.
// The last entry has a zero dot product with any direction, so zone 9 takes no share of a
// directional impact. The order must match the zone indices of the damage sets.
const Vec3f IT_Dyn_VehicleMove_G::kZoneDirections[ZoneValueSet::kZoneCount] = {
    {kRoot2, 0, kRoot2}, {0, 0, 1}, {-kRoot2, 0, kRoot2}, {-1, 0, 0}, {-kRoot2, 0, -kRoot2},
    {0, 0, -1},          {kRoot2, 0, -kRoot2}, {1, 0, 0}, {0, 1, 0},   {0, 0, 0},
};

// Without an owner the result is -1, which matches none of the categories tested in this code.
int32_t IT_Dyn_VehicleMove_G::Category() const
{
    return ownerAgent != nullptr ? ownerAgent->category : -1;
}

bool IT_Dyn_VehicleMove_G::IsRemoteCopy() const
{
    return ownerAgent != nullptr && ownerAgent->isRemote != 0;
}

// Keeps two clocks: airtime runs while no wheel touches, partialAirtime while at least one wheel
// is off the ground.
void IT_Dyn_VehicleMove_G::UpdateAirtime(float dt)
{
    // Copied before the clock is reset, so the value survives for the one step in which the last
    // wheel lands. After 0.8 of partial airtime that step reads 0.8, and the next one reads 0.
    record.touchdownPartialAirtime = record.partialAirtime;
    const float height = state.position.y;
    if (IsAnyWheelOnGround()) {
        // The drop is measured from the height at the last step with a wheel down, so this test
        // must come before the two resets below.
        if (record.airtime > 0.0f && record.takeoffHeight - height > kCrashLandingDrop && ownerAgent != nullptr)
            AddDamageValue(ownerAgent->damage, MVehicle_G::kDamageSet, 9, 1.0f);
        record.airtime = 0.0f;
        record.takeoffHeight = height;
    } else {
        record.airtime += dt;
    }
    if (AreAllWheelsOnGround()) {
        record.partialAirtime = 0.0f;
    } else {
        record.partialAirtime += dt;
        record.touchdownPartialAirtime = 0.0f;
    }
}

// Gives the share of a hit that this vehicle takes, which is the other mass divided by the sum. A
// vehicle of 1000 hit by one of 3000 gets 0.75, the heavier one 0.25. The fixed world counts as
// immovable and gives 1.
float IT_Dyn_VehicleMove_G::MassRatio(PhysicObj_Z* other) const
{
    if (other == nullptr)
        return 1.0f;
    float otherMass = other->mass;
    // Between vehicles the tuning mass is used on both sides rather than the physics mass, so the
    // two shares add up to 1.
    if (FlagsOf(AgentOfBody(other)) & kFlagVehicleBody)
        if (const auto* vehicle = dynamic_cast<const IT_Dyn_VehicleMove_G*>(other))
            otherMass = vehicle->Param(2);
    const float self = Param(2);
    return self + otherMass > 0.0f ? 1.0f - self / (self + otherMass) : 1.0f;
}

// True while the wheel has sunk less than the material's soft depth limit. Such contacts are
// ordinary suspension work, so RecordImpact and AddCollisionDamage both ignore them.
bool IT_Dyn_VehicleMove_G::IsWheelContactWithinTravel(const PhysContact& contact) const
{
    return contact.probe != nullptr && IsOwnRecord(contact, this) && contact.material.softDepthLimit > contact.depth;
}

// Runs from either body's side of a pair, so everything directional is first turned to this
// vehicle's view. The early false results skip collision damage: an owner that is not solid, a map
// object reached, or a decor item that is broken or breaks now.
bool IT_Dyn_VehicleMove_G::OnCollide(PhysicObj_Z* other, PhysContact& contact)
{
    const bool mine = IsOwnRecord(contact, this);
    PhysicObj_Z* against = mine ? other : contact.body;
    if (against != nullptr && (ownerAgent == nullptr || ownerAgent->solid == 0))
        return false;
    // The probe belongs to the record's own body. Seen from the other side it must not be taken
    // for one of this vehicle's wheels.
    ContactProbe* wheel = mine ? contact.probe : nullptr;
    if (wheel != nullptr && contact.generatedGround != 0)
        wheel->flags |= 1u;
    // The vehicle's flags are those of its physics agent, the body's own, as the other body's are.
    ABC_Agent* self = AgentOfBody(this);
    ABC_Agent* object = against != nullptr ? AgentOfBody(against) : (mine ? AgentOfTouchedNode(contact) : nullptr);
    const uint32_t mineFlags = FlagsOf(self);
    const uint32_t objectFlags = FlagsOf(object);
    const Vec3f normal = Xyz(contact.normal) * (mine ? 1.0f : -1.0f);
    const Vec3f up = Quat::RotateVector(state.orientation, Vec3f(0.0f, 1.0f, 0.0f));
    // Only the record's owner sets the damping, and only for body contacts. The factor is 0 when
    // the surface faces along the car's up axis and full against a wall, so landing flat on the
    // belly gets no approach damping.
    if (wheel == nullptr && mine) {
        const bool heavy = ((mineFlags | objectFlags) & (kFlagMission | kFlagStrong)) != 0;
        const float term = (objectFlags & kFlagSoft) == 0 ? Param(283) : (heavy ? Param(284) : Param(285));
        contact.material.approachDamping = term * (1.0f - std::fabs(Vec3f::Dot(up, normal)));
    }
    VehicleServices* services = VehicleServices::Current();
    if (services != nullptr && against != nullptr) {
        // Either body of the pair may run the hook first: the player's vehicle catches the other.
        const auto* againstVehicle = dynamic_cast<const IT_Dyn_VehicleMove_G*>(against);
        if (record.hasLocalPlayer != 0 && (against->contactFlags & kContactCatchableHubVehicle) != 0)
            services->CatchHubVehicle(*against);
        else if (againstVehicle != nullptr && againstVehicle->HasLocalPlayer() &&
                 (contactFlags & kContactCatchableHubVehicle) != 0)
            services->CatchHubVehicle(*this);
        if (record.hasLocalPlayer != 0 && (against->contactFlags & kContactLivery) != 0)
            services->CollectLiveryOnContact(against->GetOwner());
        else if (againstVehicle != nullptr && againstVehicle->HasLocalPlayer() && (contactFlags & kContactLivery) != 0)
            services->CollectLiveryOnContact(ownerHandle);
    }
    // World contacts have no second body, so breakable items standing in the world are told of the
    // hit here, with the squared speed.
    if (against == nullptr)
        if (auto* breakable = dynamic_cast<IT_Break*>(object))
            breakable->HitByBody(GetHandle(), Xyz(state.velocity).LengthSq(), state.position.Xyz());
    if (services != nullptr) {
        if (((mineFlags & kFlagPlayerSide) && (objectFlags & kFlagMapObject)) ||
            ((mineFlags & kFlagMapObject) && (objectFlags & kFlagPlayerSide))) {
            services->MarkReached((mineFlags & kFlagMapObject) ? self->GetHandle() : object->GetHandle());
            return false;
        }
        // The chain allows one event per contact, and the first match wins.
        if ((mineFlags & kFlagTraffic) && (objectFlags & kFlagPlayerSide))
            services->NotifyTraffic(self);
        else if ((mineFlags & (kFlagVehicleBody | kFlagMission | kFlagPlayerSide)) && (objectFlags & kFlagPickup))
            services->TakePickup(object, (mineFlags & kFlagPlayerSide) != 0);
        else if ((mineFlags & kFlagPlayerSide) && (objectFlags & kFlagTraffic))
            services->NotifyTraffic(object);
    }
    auto* otherVehicle = dynamic_cast<IT_Dyn_VehicleMove_G*>(against);
    // Applies to vehicles without a local player when they meet the player's or a strong one. A
    // touch anywhere sets the second timer to 2. A contact point more than 0.25 ahead of the
    // centre also sets the first timer to 1, or to 5 for a strong vehicle, whose second timer then
    // becomes 6.
    if (record.hasLocalPlayer == 0 && otherVehicle != nullptr && otherVehicle->record.wheelCount > 0 &&
        (otherVehicle->HasLocalPlayer() || (objectFlags & kFlagStrong))) {
        record.collisionBrakeTimerB = 2.0f;
        const Vec3f forward = Quat::RotateVector(state.orientation, Vec3f(0.0f, 0.0f, 1.0f));
        if (Vec3f::Dot(Xyz(contact.point) - state.position.Xyz(), forward) > 0.25f) {
            const bool strong = (mineFlags & kFlagStrong) != 0;
            record.collisionBrakeTimer = strong ? 5.0f : 1.0f;
            if (strong)
                record.collisionBrakeTimerB = 6.0f;
        }
    }
    if (services != nullptr && services->GetMissionStatus() != 0) {
        if ((mineFlags & kFlagMission) && (objectFlags & kFlagPlayerSide))
            services->ReportMissionHit(ownerHandle);
        else if ((mineFlags & kFlagPlayerSide) && otherVehicle != nullptr && (objectFlags & kFlagMission))
            services->ReportMissionHit(otherVehicle->ownerHandle);
    }
    const float ratio = MassRatio(against);
    // The impact is recorded before the breakable test, so an item that gives way still counts as
    // an impact although it adds no collision damage.
    if (record.hasLocalPlayer != 0) {
        const int32_t status = services != nullptr ? services->GetMissionStatus() : 0;
        if (status != VehicleServices::kMissionFinished && status != VehicleServices::kMissionFailed)
            RecordImpact(against, contact, ratio);
    }
    if (objectFlags & kFlagBreakable) {
        if (services != nullptr && services->IsBroken(object))
            return false;
        // A hit below the threshold leaves the item standing and goes on to damage the vehicle
        // like any solid obstacle.
        if (Param(574) <= contact.signedNormalImpulse) {
            if (services != nullptr)
                services->BreakDecorItem(object);
            return false;
        }
    }
    AddCollisionDamage(contact, ratio);
    return true;
}

void IT_Dyn_VehicleMove_G::RecordImpact(PhysicObj_Z* other, const PhysContact& contact, float ratio)
{
    (void)other;
    const float sign = IsOwnRecord(contact, this) ? 1.0f : -1.0f;
    if (IsWheelContactWithinTravel(contact))
        return;
    if (contact.probe != nullptr && IsOwnRecord(contact, this)) {
        // The offset from the contact point to the wheel's centre, in body space. When it is
        // steeper than 45 degrees the wheel is pressed from below, and the contact is dropped
        // unless the depth ratio has fallen to -Param(642) or less.
        const Vec3f offset = Quat::InvRotateVector(state.orientation, contact.probe->worldSphere.Xyz() - Xyz(contact.point));
        if (std::fabs(offset.y) > std::sqrt(offset.x * offset.x + offset.z * offset.z) &&
            contact.probe->largestDepthRatio > -Param(642))
            return;
    }
    const float l = ratio * contact.impulseMagnitude;
    // The overall maximum is taken before the landing test below, so landings count here but not
    // in the non-landing values.
    if (l > record.largestImpulse) {
        record.largestImpulse = l;
        record.impactFirst = contact.impulse * (ratio * sign);
    }
    const Vec3f normal = Xyz(contact.normal) * sign;
    const Vec3f up = Quat::RotateVector(state.orientation, Vec3f(0.0f, 1.0f, 0.0f));
    const int32_t category = Category();
    // For these categories a contact counts as a landing when the car is within about 72 degrees
    // of the probed ground normal and the contact normal within 45 degrees of it.
    if ((category == 1 || category == 3) && Vec3f::Dot(up, record.probedNormal) > 0.3f &&
        Vec3f::Dot(record.probedNormal, normal) > kRoot2)
        return;
    record.largestMassRatio = std::max(record.largestMassRatio, ratio);
    if (l > record.largestNonLandingImpulse) {
        record.largestNonLandingImpulse = l;
        const Vec4f v = contact.relativeVelocity * (sign * ratio * contact.signedNormalImpulse);
        record.impactSecond = record.impactSecondCopy = record.shock = v;
    }
    const float speed = Xyz(contact.relativeVelocity).Length();
    // Parts fly off above speed 5 once the cooldown has dropped below zero. A speed of 13 throws
    // six.
    if (record.detachCooldown < 0.0f && speed > 5.0f) {
        ThrowLooseParts(Xyz(contact.point), std::min(static_cast<int32_t>(std::floor(0.5f * speed)), kMaxLooseParts));
        record.detachCooldown = kPartCooldown;
    }
    if (contact.impulseMagnitude >= kEffectImpulse && ownerAgent != nullptr)
        ownerAgent->FeedContactEffect(contact, contact.impulseMagnitude, Xyz(contact.point));
}

void IT_Dyn_VehicleMove_G::ThrowLooseParts(const Vec3f& at, int32_t count)
{
    VehicleServices* services = VehicleServices::Current();
    const Vec3f up = Quat::RotateVector(state.orientation, Vec3f(0.0f, 1.0f, 0.0f));
    for (int32_t i = 0; i < count; ++i) {
        // For a draw between 0 and 1 the kinds run from 0 to 3. The factor stays below 4 so that a
        // draw of exactly 1 cannot give a fifth kind.
        const int32_t kind = static_cast<int32_t>(std::floor(FastRandomF() * 3.99f));
        // Braces draw x, y and z in that order, as a call's arguments would not be.
        const Vec3f v{FastRandomFloatRange(-2.0f, 2.0f), FastRandomFloatRange(1.0f, 4.0f), FastRandomFloatRange(-2.0f, 2.0f)};
        // The upward part follows the car's own up axis, so a car on its side throws its parts
        // sideways.
        const Vec3f velocity = Vec3f(v.x, 0.0f, v.z) + up * v.y;
        if (services != nullptr)
            services->LaunchLoosePart(kind, at, velocity * 3.0f, (v + Vec3f::Cross(v, up)) * 3.0f);
        ++partsThrown;
    }
}

// Keeps the worst hit of the step rather than a sum, so several contact points of one crash do not
// multiply the damage.
void IT_Dyn_VehicleMove_G::AddCollisionDamage(const PhysContact& contact, float ratio)
{
    if (IsWheelContactWithinTravel(contact) || contact.signedNormalImpulse < 0.0f)
        return;
    const float sign = IsOwnRecord(contact, this) ? 1.0f : -1.0f;
    const Vec3f normal = Xyz(contact.normal) * sign;
    Vec3f d = Xyz(contact.point) - state.position.Xyz();
    d = d.LengthSq() > 1e-12f ? d / d.Length() : -normal;
    // The hit direction may not point higher than the reversed normal. On flat ground that makes
    // it straight down, wherever on the body the contact lies. Against an upright wall, a contact
    // above the centre is treated as level.
    if (d.y > -normal.y)
        d = -normal;
    const Quat& q = state.orientation;
    const float f = std::fabs(Vec3f::Dot(d, Quat::RotateVector(q, Vec3f(0.0f, 0.0f, 1.0f))));
    const float s = std::fabs(Vec3f::Dot(d, Quat::RotateVector(q, Vec3f(1.0f, 0.0f, 0.0f))));
    const float u = std::fabs(Vec3f::Dot(d, Quat::RotateVector(q, Vec3f(0.0f, 1.0f, 0.0f))));
    const float c = std::max(0.0f, Vec3f::Dot(Xyz(contact.relativeVelocity) * sign, d));
    // A block without a damage scale takes no damage rather than an infinite one.
    const float k = Param(584) > 0.0f ? 100.0f / Param(584) : 0.0f;
    // Each axis has its own speed threshold, weighted by how far the hit lies along it. For a pure
    // front hit with c at 20, Param(585) at 8 and a ratio of 0.5, x is 6. With k at 0.5 and
    // Param(586) at 0.01 the damage becomes 0.6.
    const float x = (c - (u * Param(589) + s * Param(587) + f * Param(585))) * ratio;
    // Surfaces within 45 degrees of level need an impulse above 15 to hurt, so light ground
    // contacts do no damage.
    if ((std::fabs(normal.y) < kRoot2 || std::fabs(contact.signedNormalImpulse) > 15.0f) && x > 0.0f) {
        const float d1 = k * x * (u * Param(590) + s * Param(588) + f * Param(586)) * 20.0f;
        if (d1 > record.collisionDamage) {
            record.collisionDamage = d1;
            // Stored in the body frame, because UpdateWreck compares it with kZoneDirections.
            record.impactDirection = Quat::InvRotateVector(q, d);
        }
    }
    const float z = contact.impulseMagnitude - k * Param(591);
    if (z > 0.0f)
        record.collisionDamageB = std::max(record.collisionDamageB, z * Param(592) * 20.0f);
}

void IT_Dyn_VehicleMove_G::OnContactCreated(PhysContact& contact)
{
    if (record.wreckState != kIntact)
        return;
    const bool mine = IsOwnRecord(contact, this);
    if (contact.other != nullptr) {
        if (mine ? contact.probe == nullptr : true) {
            ContactMaterial& m = contact.material;
            // Clears two of the friction components when bodies touch, except where this vehicle's
            // own wheel is the one in contact.
            m.frictionA.c[0] = m.frictionA.c[2] = m.frictionB.c[0] = m.frictionB.c[2] = 0.0f;
        }
        return;
    }
    if (!mine || contact.probe != nullptr)
        return;
    const Quat& q = state.orientation;
    const Vec3f n = Xyz(contact.normal);
    Vec3f local = Quat::InvRotateVector(q, state.position.Xyz() - Xyz(contact.point));
    // Shrinking height and length leaves mostly the sideways part, so the normal bends toward the
    // car's flank rather than its nose or roof.
    local.y *= 0.25f;
    local.z *= 0.1f;
    Vec3f d = Quat::RotateVector(q, local);
    d = d.LengthSq() > 1e-12f ? d / d.Length() : n;
    const Vec3f up = Quat::RotateVector(q, Vec3f(0.0f, 1.0f, 0.0f));
    // Near 1 for ground-like surfaces, which keeps their normal as it is. For a wall it nears 0
    // and the bent direction gets its full weight.
    const float j = std::fabs(std::max(n.y, Vec3f::Dot(up, n)));
    const Vec3f blend = n + d * (1.0f - j);
    const float blendLength = blend.Length();
    if (blendLength < 1e-6f)
        return;
    const Vec3f b = blend / blendLength;
    // The horizontal bend fades in from speed 5 to speed 15. At speed 10 it is half applied.
    const float w = std::clamp((record.speed - 5.0f) * 0.1f, 0.0f, 1.0f);
    const Vec3f mixed((1.0f - w) * n.x + w * b.x, b.y, (1.0f - w) * n.z + w * b.z);
    const float mixedLength = mixed.Length();
    if (mixedLength < 1e-6f)
        return;
    const Vec3f out = mixed / mixedLength;
    contact.normal = Vec4f(out, contact.normal.w * j * (1.0f / blendLength) * (1.0f / mixedLength));
    // The depth is measured again along the new normal: a bend of 60 degrees halves it, and one
    // past 90 degrees leaves none.
    contact.depth *= std::max(Vec3f::Dot(out, n), 0.0f);
}

void IT_Dyn_VehicleMove_G::Repair()
{
    if (ownerAgent != nullptr)
        for (ZoneValueSet& set : ownerAgent->damage)
            ReduceDamageValues(set, 1.0f, 0.0f);
}

void IT_Dyn_VehicleMove_G::BecomeWrecked(uint8_t stateValue)
{
    record.wreckState = stateValue;
    if (IsRemoteCopy()) {
        // Remote and AI copies never stay wrecked: their owners drive them on.
        Repair();
        record.wreckTimer = 0.0f;
        record.wreckState = kIntact;
        record.deepWater = 0;
        return;
    }
    // The sequence started here holds back the respawn, as UpdateWreck checks its frame before
    // putting the car back.
    if (record.hasLocalPlayer != 0)
        StartDeathRtc();
    record.wreckTimer = 0.001f;
    if (Param(654) > 0.5f && ownerAgent != nullptr)
        ownerAgent->EjectPilot();
}

void IT_Dyn_VehicleMove_G::UpdateWreck(float dt)
{
    MVehicle_G* owner = ownerAgent;
    if (owner == nullptr)
        return;
    ZoneValueSet& hurt = owner->damage[MVehicle_G::kDamageSet];
    const bool touching = IsAnyWheelOnGround();
    const bool fast = touching && record.speed > Param(581);
    if (fast) {
        float m = 1.0f;
        for (uint32_t w = 0; w < record.wheelCount; ++w)
            m = std::min(m, owner->wheelSurface[w][WheelSurface::kHardness]);
        // The softest surface under the wheels decides. A hardness of 0.67 or less gives no wear,
        // 0.87 gives 0.6 of it and 1.0 nearly the full amount.
        const float wear = (record.speed - Param(581)) * Param(582) * dt * 0.005f * std::clamp((m - 0.67f) * 3.0f, 0.0f, 1.0f);
        AddDamageValue(owner->damage, MVehicle_G::kDamageSet, 9, wear);
    }
    ZoneValueSet& dents = owner->damage[MVehicle_G::kDentSet];
    for (int32_t i = 0; i < ZoneValueSet::kZoneCount; ++i) {
        // The share is the cosine between zone and hit. A damage of 0.6 from straight ahead adds
        // 0.6 to zone 1 and about 0.42 to zones 0 and 2, while zones facing away get nothing.
        const float share = std::clamp(Vec3f::Dot(kZoneDirections[i], record.impactDirection), 0.0f, 1.0f);
        hurt.zones[i] = std::clamp(hurt.zones[i] + record.collisionDamage * share, 0.0f, 1.0f);
        dents.zones[i] = std::clamp(dents.zones[i] + record.collisionDamageB * share, 0.0f, 1.0f);
    }
    hurt.total += record.collisionDamage;
    dents.total += record.collisionDamageB;
    VehicleServices* services = VehicleServices::Current();
    const bool inTornado = services != nullptr && services->IsInsideTornado(state.position.Xyz());
    // Leaving the tornado resets the time, so the loss needs more than 1.0 spent inside without a
    // break.
    record.tornadoTime = record.wreckState == kIntact && inTornado ? record.tornadoTime + dt : 0.0f;
    // The total is read and then cleared, so the next call sees just the damage that has come in
    // since this one.
    const float taken = hurt.total;
    hurt.total = 0.0f;

    const bool forced = services != nullptr && services->IsForceDestroyVehicle();
    if (record.wreckState == kIntact) {
        const Quat& q = state.orientation;
        const Vec3f up = Quat::RotateVector(q, Vec3f(0.0f, 1.0f, 0.0f));
        const Vec3f n = record.smoothedNormal;
        // A full zone alone does not wreck the car: this step's damage must exceed Param(583), or
        // it must be driving over the speed limit tested above. Leaning more than about 107
        // degrees from the ground normal wrecks it in any case.
        bool wreck = (forced && record.hasLocalPlayer == 0) ||
                     (GetMaxDamageValue(hurt) >= 1.0f && (taken > Param(583) || fast)) || Vec3f::Dot(up, n) < -0.3f;
        if (!wreck && touching) {
            const Vec3f side = Quat::RotateVector(q, Vec3f(1.0f, 0.0f, 0.0f));
            const Vec3f forward = Quat::RotateVector(q, Vec3f(0.0f, 0.0f, 1.0f));
            const float sideways = std::fabs(Vec3f::Dot(state.velocity.Xyz(), side));
            // A block that leaves a limit at 0 has none (every car would wreck as it moves).
            wreck = (Param(598) > 0.0f && sideways > Param(598)) || Vec3f::Dot(up, n) < Param(626) ||
                    (Param(627) > 0.0f && record.touchdownPartialAirtime > Param(627) &&
                     (std::fabs(Vec3f::Dot(forward, n)) > Param(628) || std::fabs(Vec3f::Dot(side, n)) > Param(629)));
        }
        // Tested first, so the tornado is reported as the cause even when another wreck condition
        // holds in the same step.
        if (record.tornadoTime > 1.0f) {
            if (services != nullptr)
                services->ReportTornadoLoss();
            BecomeWrecked(kWreckedByTornado);
        } else if (wreck) {
            BecomeWrecked(kWrecked);
        }
    }
    if (record.wreckState != kIntact && !forced) {
        record.wreckTimer += dt;
        // Vehicles that are neither the local player's nor remote copies do not pass this test, so
        // they stay wrecked and their timer keeps running.
        if ((record.hasLocalPlayer != 0 || IsRemoteCopy()) && (!IsDeathRtcLoaded() || GetDeathRtcFrame() >= 1)) {
            owner->ResetPilot();
            // The zones must be emptied before the car is intact again, or old damage could wreck
            // it once more at the next step.
            Repair();
            if (record.hasLocalPlayer != 0)
                ResetLocalPlayerBoostGauge();
            record.wreckState = kIntact;
            record.wreckTimer = record.waterDamageTimer = 0.0f;
            record.deepWater = 0;
            RespawnOnBreadcrumbs(10.0f);
            if (record.hasLocalPlayer != 0 && services != nullptr)
                services->ResetPlayerView();
        }
    } else {
        record.wreckTimer = 0.0f;
    }
    record.impactDirection = Vec3f();
    // The step's damages are the step's: spread once (the first kind too, or it would be spread
    // and counted again at every later step).
    record.spreadCollisionDamage = record.collisionDamage;
    // AddCollisionDamage keeps maxima, so both values must start each step at zero or weaker hits
    // would go unnoticed.
    record.collisionDamage = 0.0f;
    record.collisionDamageB = 0.0f;
}

void IT_Dyn_VehicleMove_G::UpdateWaterDamage(float dt)
{
    if (Category() == 6 || IsRemoteCopy() || ownerAgent == nullptr)
        return;
    // Relies on deepWater as last set by ApplyWheelDrag. Leaving the water or being wrecked
    // restarts the clock.
    if (record.wreckState != kIntact || record.deepWater == 0) {
        record.waterDamageTimer = 0.0f;
        return;
    }
    record.waterDamageTimer += dt;
    const Vec3f v = state.velocity.Xyz();
    // A car still moving has half a time unit to get out, while one slower than 5 takes full
    // damage at once. Vertical speed is left out, so sinking does not count as moving.
    if (record.waterDamageTimer > 0.5f || std::sqrt(v.x * v.x + v.z * v.z) < 5.0f) {
        AddDamageValue(ownerAgent->damage, MVehicle_G::kDamageSet, 9, 1.0f);
        record.waterDamageTimer = 0.0f;
    }
}
