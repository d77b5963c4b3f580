/*
 * Binds a vehicle's wheels to skeleton bones or physics markers, then turns motion and ground
 * contact into wheel poses, world points and surface properties. BindRig fills the rest positions
 * and wheel count that the other steps rely on. UpdateWheelPosition supplies compression, heading
 * and spin rate when the mover did not step, UpdateWheelTransform smooths and poses them and
 * records the wheel points, and UpdateWheelSurfaces samples the ground below the wheel centres.
 * That last step needs wheelsPlaced, which PlaceWheelPoints sets. The wheel arrays share one slot
 * order, in which slots 0 and 2 are steered.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/geometry/Lod_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/maths/ScalarMath.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/vehicles/VehicleRigLibrary.h"
#include "game/vehicles/VehicleServices.h"
#include "game/weather/WeatherClasses.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSpinTurn = 6.2831855f;
/// The body skeleton's bone slot of each wheel's part.
constexpr int32_t kWheelPartSlots[MVehicle_G::kWheelSlots] = {27, 29, 30, 32, 28, 31};
// Same wheel order as kWheelPartSlots: BindRig reads entry w of both tables for the same wheel, so
// the two orders must change together.
constexpr const char* kWheelMarkerNames[MVehicle_G::kWheelSlots] = {"DYN_FL", "DYN_BL", "DYN_FR",
                                                                      "DYN_BR", "DYN_L",  "DYN_R"};
/// Vehicles other than the player's sample the ground again only after moving this far.
constexpr float kResampleDistance = 5.0f;

bool IsSteeredWheel(int32_t wheel)
{
    return wheel == 0 || wheel == 2;
}

/// Entry front for the steered front pair, rear for the others.
float WheelAxleEntry(const float* params, int32_t wheel, int32_t front, int32_t rear)
{
    return params[IsSteeredWheel(wheel) ? front : rear];
}

Node_Z* NodeOfBody(Handle_Z instance)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(instance.Get());
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

const NodeObject_Z* ResourceObject(Handle_Z resource)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(resource.Get());
    const auto* node = agent != nullptr ? dynamic_cast<const Node_Z*>(agent->GetNode().Get())
                                        : dynamic_cast<const Node_Z*>(resource.Get());
    return node != nullptr ? dynamic_cast<const NodeObject_Z*>(node->object) : nullptr;
}

float RainAmount()
{
    VehicleServices* services = VehicleServices::Current();
    const WeatherManager_G* weather = services != nullptr ? services->GetWeather() : nullptr;
    return weather != nullptr ? weather->rainAmount : 0.0f;
}

} // namespace

float WrapWheelSpinAngle(float angle)
{
    const float turns = angle / kSpinTurn;
    return (turns - std::floor(turns)) * kSpinTurn;
}

// The tilt is the angle of an arm with run lever and rise base plus compression: lever 1, base 0
// and compression 0.1 give about 0.0997 radians. A zero lever skips the tilt. Wheels above 1 take
// the negated angle, so wheels 0 and 2 tilt as mirror images.
Quat WheelPartRotation(int32_t wheel, float lever, float base, float shownCompression, const Vec3f& heading,
                       float spinAngle)
{
    Quat camber;
    if (lever != 0.0f) {
        const float angle = std::atan2(base + shownCompression, lever);
        camber = Quat::FromAxisAngle(Vec3f(0.0f, 0.0f, 1.0f), wheel > 1 ? -angle : angle);
    }
    const Quat turn = Quat::FromTwoVectors(Vec3f(0.0f, 0.0f, 1.0f), heading);
    const Quat spin = Quat::FromAxisAngle(Vec3f(1.0f, 0.0f, 0.0f), spinAngle);
    return Quat::Mul(Quat::Mul(camber, turn.Conjugate()), spin);
}

// Builds a share-weighted average of the table's properties. Shares need not add up to one: shares
// 3 and 1 with values 0.8 and 0.4 sum to 2.8, and dividing by 4 gives 0.7. Terms with a negative
// property base are not looked up, and a null table leaves the sums at zero.
void BlendWheelSurface(WheelSurface& out, const float (&shares)[kSurfaceKinds], const ParameterStore* table,
                       float wetness)
{
    out = WheelSurface{};
    std::fill(std::begin(out.terms), std::end(out.terms), 0.0f);
    float total = 0.0f;
    for (int32_t k = 0; k < kSurfaceKinds; ++k) {
        if (shares[k] <= 0.0f)
            continue;
        total += shares[k];
        for (int32_t t = 0; t < WheelSurface::kTerms; ++t)
            if (kSurfacePropertyBase[t] >= 0 && table != nullptr)
                out.terms[t] += shares[k] * table->Get(kSurfacePropertyBase[t] + k);
    }
    // All-zero shares keep their zero sums rather than dividing by zero.
    if (total != 0.0f) {
        const float scale = 1.0f / total;
        for (int32_t t = 0; t < WheelSurface::kTerms; ++t)
            if (kSurfacePropertyBase[t] >= 0)
                out.terms[t] *= scale;
    }
    // Wetness mixes each dry term with the wet one eight places on: 0.8 and 0.4 at wetness 0.25
    // give 0.7. Index 5 is left out because term 21 is the complement of term 20, which the loop
    // must have written first.
    for (int32_t j : {0, 1, 2, 3, 4, 6, 7})
        out.terms[16 + j] = (1.0f - wetness) * out.terms[j] + wetness * out.terms[8 + j];
    out.terms[21] = 1.0f - out.terms[20];
}

Vec3f MVehicle_G::GetWheelRestPoint(int32_t wheel) const
{
    Vec3f offset;
    GetWheelParamOffset(wheel, offset);
    return wheelRest[wheel] + offset - Vec3f(0.0f, params[10], params[11]);
}

float MVehicle_G::GetWheelRestDistance(int32_t wheel) const
{
    if (wheel < 0 || wheel >= kWheelSlots)
        return 0.0f;
    return GetPointVelocity(position + Quat::RotateVector(orientation, GetWheelRestPoint(wheel))).Length();
}

// Gives every wheel one full share of surface kind 0, so the later blend has a nonzero total, with
// no water and a mid grey.
void MVehicle_G::ResetWheelGround()
{
    for (int32_t w = 0; w < kWheelSlots; ++w) {
        std::fill(std::begin(wheelSurfaceShares[w]), std::end(wheelSurfaceShares[w]), 0.0f);
        wheelSurfaceShares[w][0] = 1.0f;
        wheelWaterDepth[w] = 0.0f;
        wheelGroundColour[w] = Float4{0.5f, 0.5f, 0.5f, 1.0f};
    }
}

void MVehicle_G::SetupBodyRig(Skel_Z& skeleton)
{
    Node_Z* node = NodeOfBody(bodyNode);
    if (node == nullptr)
        return;
    // Old part buffers go first, then each detail level is set up against the same library. A node
    // without a Lod_Z, or with an empty one, counts as one level.
    skeleton.ReleaseRigPartBuffers();
    VehicleRigLibrary library(node);
    const auto* lod = dynamic_cast<const Lod_Z*>(node->object);
    const int32_t levels = lod != nullptr ? std::max<int32_t>(1, static_cast<int32_t>(lod->levels.GetCount())) : 1;
    for (int32_t level = 0; level < levels; ++level)
        skeleton.SetupRig(node, level, &library);
}

void MVehicle_G::BindRig()
{
    Skel_Z* skeleton = GetBodySkeleton();
    if (skeleton != nullptr)
        SetupBodyRig(*skeleton);
    const NodeObject_Z* physics = ResourceObject(physicsNodeResource);
    // The owner's choices and the model survive the reset that the binding starts with.
    const int32_t model = modelIndex;
    const uint8_t keep[] = {isPlayerVehicle, hasPilot, isRemote, physicsOnDemand};
    ResetDisplayState();
    modelIndex = model;
    isPlayerVehicle = keep[0];
    hasPilot = keep[1];
    isRemote = keep[2];
    physicsOnDemand = keep[3];
    int32_t parts = 0;
    for (int32_t w = 0; w < kWheelSlots; ++w) {
        wheelHeading[w] = Vec3f(0.0f, 0.0f, 1.0f);
        wheelSpinRate[w] = wheelSpinAngle[w] = 0.0f;
        wheelCompression[w] = wheelPrevCompression[w] = wheelShownCompression[w] = 0.0f;
        wheelCentre[w] = wheelBackPoint[w] = wheelContact[w] = wheelEmitPoint[w] = wheelTrackPoint[w] = Vec3f();
        wheelSurface[w] = WheelSurface{};
        Sphere marker{};
        if (physics == nullptr || !physics->FindNamedSphere(NameKeyOf(kWheelMarkerNames[w]), marker))
            marker = Sphere{};
        wheelMarker[w] = marker;
        wheelMarkerOffset[w] = marker.centre;
        // Without a skeleton the rest positions come from the physics markers.
        const BoneNode_Z* part = skeleton != nullptr ? skeleton->GetBoneBySlot(kWheelPartSlots[w]) : nullptr;
        wheelRest[w] = part != nullptr ? part->localPosition : marker.centre;
        if (part != nullptr || marker.radius > 0.0f)
            ++parts;
    }
    velocity = angularVelocity = Vec3f();
    steerAngle = 0.0f;
    engineSpeed = 1000.0f;
    appliedColour = -1;
    // This counts the slots that were found, and later loops visit 0 to wheelCount - 1, so filled
    // slots are expected to come first. With neither a skeleton nor markers, the count already
    // held is kept.
    if (skeleton != nullptr || parts > 0)
        wheelCount = std::min(parts, static_cast<int32_t>(kWheelSlots));
    slowTimer = kFarAway;
    // Has to follow the loop above, because it reads wheelRest and wheelCount.
    MeasureBody(skeleton);
    InitEffects();
}

void MVehicle_G::MeasureBody(const Skel_Z* skeleton)
{
    if (skeleton != nullptr && skeleton->boxes.GetCount() > 0) {
        const BoneBox_Z& box = skeleton->boxes[0];
        const float l = std::fabs(box.box.halfExtents.x);
        const float m = std::fabs(box.box.halfExtents.z);
        // The longer side is taken as the length whichever axis it lies on: half extents 1 and 2
        // give width 2, length 4 and radius about 2.236.
        bodyWidth = 2.0f * std::min(l, m);
        bodyLength = 2.0f * std::max(l, m);
        bodyRadius = std::sqrt(l * l + m * m);
    }
    axleTrack = 0.75f * bodyWidth;
    wheelBase = 0.75f * bodyLength;
    if (wheelCount >= 1)
        wheelBase = std::fabs(wheelRest[0].z - wheelRest[1].z);
    if (wheelCount > 2)
        axleTrack = std::fabs(wheelRest[0].x - wheelRest[2].x);
    float sum = 0.0f;
    for (int32_t w = 0; w < wheelCount; ++w) {
        // Kept as the block pairs them: here the lower entries go with the rear group.
        const bool rearGroup = !IsSteeredWheel(w);
        const float r = params[rearGroup ? 48 : 49];
        const float s = params[rearGroup ? 54 : 55];
        const float c = params[rearGroup ? 70 : 71];
        const float d = params[rearGroup ? 72 : 73];
        sum += 0.4f * (r + s - c) + (c - d) - GetWheelRestPoint(w).y;
    }
    meanRestClearance = wheelCount > 0 ? sum / static_cast<float>(wheelCount) : 0.0f;
}

// Estimates a wheel's state from the body's motion when the mover did not step. Spin is forward
// speed over radius, so 20 at radius 0.4 gives 50 radians a second; a zero radius gives no spin.
void MVehicle_G::ComputeKinematicWheel(int32_t wheel, float dt)
{
    const float radius = WheelAxleEntry(params, wheel, 48, 49);
    const Vec3f forward = Quat::RotateVector(orientation, Vec3f(0.0f, 0.0f, 1.0f));
    wheelSpinRate[wheel] = radius != 0.0f ? Vec3f::Dot(velocity, forward) / radius : 0.0f;
    if (IsSteeredWheel(wheel)) {
        const Vec3f up = Quat::RotateVector(orientation, Vec3f(0.0f, 1.0f, 0.0f));
        // Half the turn rate about the body's up axis serves as the steering target. The smoothed
        // value becomes the sideways part of a heading whose forward part is 1, so 0.2 points the
        // wheel about 11.3 degrees off straight.
        steerAngle = DampFloatTowards(steerAngle, 0.5f * Vec3f::Dot(angularVelocity, up), 1.2f, dt);
        const Vec3f heading(steerAngle, 0.0f, 1.0f);
        wheelHeading[wheel] = heading * (1.0f / heading.Length());
    } else {
        wheelHeading[wheel] = Vec3f(0.0f, 0.0f, 1.0f);
    }
    // Cleared before the ground test, so that a missing world or a miss leaves the wheel
    // uncompressed. The probe is the marker sphere grown by params[54], and depths of 0.001 or
    // less count as no contact.
    wheelCompression[wheel] = 0.0f;
    World_Z* world = GetVehicleWorld();
    GenWorld_Z* ground = GenWorld_Z::Of(world);
    if (ground == nullptr)
        return;
    Vec3f offset;
    GetWheelParamOffset(wheel, offset);
    const Sphere probe{position + Quat::RotateVector(orientation, wheelMarker[wheel].centre + offset),
                       wheelMarker[wheel].radius + params[54]};
    Vec3f normal;
    float depth = 0.0f;
    if (ground->CollideSphere(probe, normal, depth, 0x1) && depth > 0.001f)
        wheelCompression[wheel] = depth;
}

void MVehicle_G::UpdateWheelPosition(int32_t wheel, float dt)
{
    if (moverStepped != 0)
        return;
    // Beyond 100 the ground test is skipped and the wheel is set straight, uncompressed and
    // without spin, so no old values linger.
    if (viewDistance > 100.0f) {
        wheelCompression[wheel] = 0.0f;
        wheelHeading[wheel] = Vec3f(0.0f, 0.0f, 1.0f);
        wheelSpinRate[wheel] = 0.0f;
        return;
    }
    ComputeKinematicWheel(wheel, dt);
}

void MVehicle_G::UpdateWheelTransform(int32_t wheel, float dt)
{
    const bool near = viewDistance <= 50.0f;
    const Vec3f rest = wheelRest[wheel] + [&] {
        Vec3f offset;
        GetWheelParamOffset(wheel, offset);
        return offset;
    }();
    const float lift = WheelAxleEntry(params, wheel, 63, 62);
    // Rolling forwards gives a positive rate and makes the angle fall.
    wheelSpinAngle[wheel] = WrapWheelSpinAngle(wheelSpinAngle[wheel] - wheelSpinRate[wheel] * dt);
    wheelShownCompression[wheel] = DampFloatTowards(wheelShownCompression[wheel], wheelCompression[wheel], 2.0f, dt);
    const Vec3f local = rest + Vec3f(0.0f, wheelShownCompression[wheel] + lift + params[64], 0.0f);
    Skel_Z* skeleton = GetBodySkeleton();
    BoneNode_Z* part = skeleton != nullptr ? skeleton->GetBoneBySlot(kWheelPartSlots[wheel]) : nullptr;
    // Bones are posed only within 50 and when the skeleton has this part. The wheel points below
    // are placed either way, since the shadows and surface sampling read them.
    if (near && part != nullptr) {
        part->localRotation = WheelPartRotation(wheel, params[65], params[66], wheelShownCompression[wheel],
                                                wheelHeading[wheel], wheelSpinAngle[wheel]);
        part->localPosition = local;
        part->flags |= BoneNode_Z::kFlagPoseWritten;
        skeleton->UpdateBonesBelowRoot();
        // The rig turns the wheel's node by its own spin and axis (its wheel index, not ours),
        // and places it at the bone, which carries the compression.
        VehicleRig& rig = skeleton->GetRig();
        if (const int32_t r = skeleton->WheelIndexOfBone(part); r >= 0) {
            rig.wheelSpin[r] = wheelSpinAngle[wheel];
            rig.wheelAxis[r] = wheelHeading[wheel];
        }
        skeleton->AddFlags(Skel_Z::kFlagAllLinksStale);
    }
    const Vec3f body = position - Quat::RotateVector(orientation, Vec3f(0.0f, params[9], 0.0f));
    PlaceWheelPoints(wheel, body + Quat::RotateVector(orientation, local));
}

// With radius 0.4 the contact lies 0.4 below the centre, the emit point 0.2 above and 0.2 behind
// the contact, the track point 0.2 behind it at contact height, and the back point 0.4 behind it.
// Up and forward are body axes, so the points tilt with the vehicle.
void MVehicle_G::PlaceWheelPoints(int32_t wheel, const Vec3f& centre)
{
    const float r = WheelAxleEntry(params, wheel, 48, 49);
    const Vec3f up = Quat::RotateVector(orientation, Vec3f(0.0f, 1.0f, 0.0f));
    const Vec3f forward = Quat::RotateVector(orientation, Vec3f(0.0f, 0.0f, 1.0f));
    wheelCentre[wheel] = centre;
    wheelContact[wheel] = centre - up * r;
    wheelEmitPoint[wheel] = wheelContact[wheel] + up * (0.5f * r) - forward * (0.5f * r);
    wheelTrackPoint[wheel] = wheelEmitPoint[wheel] - up * (0.5f * r);
    wheelBackPoint[wheel] = wheelContact[wheel] - forward * r;
    wheelsPlaced = 1;
}

void MVehicle_G::UpdateWheelSurfaces()
{
    if (wheelsPlaced == 0 || moverStepped == 0)
        return;
    World_Z* world = GetVehicleWorld();
    const int32_t count = std::clamp(wheelCount, 0, static_cast<int32_t>(kWheelSlots));
    if (GenWorld_Z::Of(world) == nullptr) {
        ResetWheelGround();
    } else {
        Vec3f points[kWheelSlots];
        Vec3f mean;
        for (int32_t w = 0; w < count; ++w) {
            const float reach = WheelAxleEntry(params, w, 54, 55) + WheelAxleEntry(params, w, 48, 49);
            // The sample point lies straight down the world's vertical by reach minus compression:
            // reach 0.7 and compression 0.1 put it 0.6 below the centre.
            points[w] = wheelCentre[w] + Vec3f(0.0f, -(reach - wheelCompression[w]), 0.0f);
            mean = mean + points[w] * (1.0f / static_cast<float>(count));
        }
        if (isPlayerVehicle != 0) {
            for (int32_t w = 0; w < count; ++w)
                QueryGround(world, points[w], wheelSurfaceShares[w], wheelGroundColour[w], wheelWaterDepth[w]);
        } else {
            // Other vehicles sample once for all wheels, and only after moving a little.
            const Vec3f moved = mean - lastSamplePoint;
            // Height is ignored: a move of 3 and 4 along the ground gives 25, which is no longer
            // below the limit, so it samples again. The early return also skips the blending
            // below, so the surface values stay as last blended, even if the rain changes
            // meanwhile.
            if (surfaceSampleValid != 0 && moved.LengthSqXZ() < kResampleDistance * kResampleDistance)
                return;
            lastSamplePoint = mean;
            QueryGround(world, mean, wheelSurfaceShares[0], wheelGroundColour[0], wheelWaterDepth[0]);
            for (int32_t w = 1; w < kWheelSlots; ++w) {
                std::copy(std::begin(wheelSurfaceShares[0]), std::end(wheelSurfaceShares[0]), wheelSurfaceShares[w]);
                wheelGroundColour[w] = wheelGroundColour[0];
                wheelWaterDepth[w] = wheelWaterDepth[0];
            }
            surfaceSampleValid = 1;
        }
    }
    const float rain = RainAmount();
    const ParameterStore* table = GetParameterStore();
    for (int32_t w = 0; w < count; ++w)
        BlendWheelSurface(wheelSurface[w], wheelSurfaceShares[w], table,
                          WheelWetness(rain, wheelWaterDepth[w]));
}

float WheelWetness(float rain, float waterDepth)
{
    return std::clamp(rain + 100.0f * waterDepth, 0.0f, 1.0f);
}
