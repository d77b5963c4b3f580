/*
 * Ties a vehicle's wheels to the contact probes that carry them. BuildWheelContacts makes a probe
 * for each wheel mount it finds and stores its index in record.wheelProbe, through which the other
 * methods reach it. BeforeForces writes the wheels' rolling vectors into the probes, and the load
 * and slip queries read the contact results back out. UpdateWheelCoefficients turns surface, speed
 * and pedals into friction, and UpdateWheelStepData passes compression and spin to the owner.
 * Without an owner a default surface is used.
 */
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/vehicles/VehicleDriveLine.h"
#include "game/vehicles/VehicleGrip.h"

#include <algorithm>
#include <cmath>

namespace {

// The order is the wheel index used throughout: 0 and 2 are the front pair, 1 and 3 the rear pair,
// 4 and 5 a further pair. Changing it would break the axle and pair tests below.
constexpr const char* kWheelMountNames[IT_Dyn_VehicleMove_G::kWheelSlots] = {"DYN_FL", "DYN_BL", "DYN_FR",
                                                                             "DYN_BR", "DYN_L",  "DYN_R"};
constexpr float kWheelTouching = 1e-6f;
// Slip ratio reported for a wheel without load. It passes any test for a ratio of 1 or more, so
// callers that mean real sliding test the load as well.
constexpr float kNoLoadSlip = 1e5f;
constexpr float kTravelMargin = 0.2f;
constexpr float kBuildDepthOffset = 0.2f;
constexpr float kLowestBumpOffset = -0.25f;
constexpr float kAntiRollLimit = 9.81f;
const Vec3f kUp(0.0f, 1.0f, 0.0f);

float WheelUnit(float x) { return std::clamp(x, 0.0f, 1.0f); }

/// The wheel's driving surface: the owner's, or the default of a wheel not yet sampled.
const WheelSurface& SurfaceOf(const MVehicle_G* owner, int32_t wheel)
{
    // One shared default that lives until the program ends, so the returned reference stays valid
    // after the call.
    static const WheelSurface kDefault;
    return owner != nullptr ? owner->wheelSurface[wheel] : kDefault;
}

} // namespace

// Gives false when the node is missing, its object is of another class, the index is out of range
// or no sphere has the slot's name.
bool IT_Dyn_VehicleMove_G::FindWheelMount(int32_t wheel, Sphere& out)
{
    const Node_Z* node = GetNode();
    const auto* object = node != nullptr ? dynamic_cast<const NodeObject_Z*>(node->object) : nullptr;
    return object != nullptr && wheel >= 0 && wheel < kWheelSlots &&
           object->FindNamedSphere(NameKeyOf(kWheelMountNames[wheel]), out);
}

// Null for an index out of range or a wheel without a probe. The pointer goes straight into the
// probes vector, so it must not be kept across BuildWheelContacts, which refills that vector.
ContactProbe* IT_Dyn_VehicleMove_G::WheelProbe(int32_t wheel)
{
    if (wheel < 0 || wheel >= static_cast<int32_t>(record.wheelCount) || record.wheelProbe[wheel] < 0)
        return nullptr;
    return &probes[static_cast<size_t>(record.wheelProbe[wheel])];
}

const ContactProbe* IT_Dyn_VehicleMove_G::GetWheelContact(int32_t wheel) const
{
    if (wheel < 0 || wheel >= static_cast<int32_t>(record.wheelCount) || record.wheelProbe[wheel] < 0)
        return nullptr;
    return &probes[static_cast<size_t>(record.wheelProbe[wheel])];
}

// Rebuilds the probes from the mounts and the parameter block. The centre of mass offset, the
// parameters and the owner's wheel rests must be set before it runs.
void IT_Dyn_VehicleMove_G::BuildWheelContacts()
{
    probes.clear();
    for (int32_t w = 0; w < static_cast<int32_t>(record.wheelCount); ++w) {
        Sphere mount;
        if (!FindWheelMount(w, mount))
            continue;
        Vec3f offset;
        if (ownerAgent != nullptr) {
            ownerAgent->wheelSideOffset[w] = mount.centre.x - ownerAgent->wheelRest[w].x;
            ownerAgent->GetWheelParamOffset(w, offset);
        }
        const auto entry = [this, w](int32_t front, int32_t rear) { return AxleEntry(params, w, front, rear); };
        ContactProbe p;
        // The sphere is placed relative to the centre of mass: a mount at height 0.3 with the
        // centre at 0.5 sits at -0.2. The axle's entry 54 or 55 is added to the mount's radius.
        p.localSphere = Vec4f(offset + mount.centre - comOffset, mount.radius + entry(54, 55));
        ContactMaterial& m = p.material;
        m.spring = entry(74, 75);
        m.biasRate = 0.5f;
        m.softDepthLimit = entry(70, 71);
        m.depthOffset = entry(72, 73);
        m.approachDamping = entry(78, 79);
        m.separationDamping = entry(80, 81);
        m.approachDamping2 = entry(82, 83);
        m.separationDamping2 = entry(84, 85);
        float* f = m.frictionA.c;
        f[0] = entry(107, 108);
        // A starting value that UpdateWheelCoefficients replaces. It does not write slots 4 and 5,
        // so those keep what is set here.
        f[2] = 0.5f * f[0];
        f[3] = entry(155, 156);
        f[4] = entry(159, 160);
        f[5] = 0.0f;
        f[6] = Param(161);
        f[7] = entry(119, 120);
        m.frictionB = m.frictionA;
        m.maxForce = entry(88, 89);
        m.loadBase = entry(276, 277);
        m.loadBlend = entry(274, 275);
        m.probeDepthOffset = kBuildDepthOffset;
        m.loadExponent = 1.0f;
        m.normalTilt = Quat();
        m.frictionFlag = 1;
        p.environmentSpheres = 0;
        p.useAxis = 1;
        p.ownSliding = 1;
        p.ground = Param(630) > 0.5f ? 1 : 0;
        p.flags = 0;
        p.active = 1;
        p.simple = 0;
        p.twoAxis = 1;
        // Taken before the push, so it is the place the new probe is about to fill.
        record.wheelProbe[w] = static_cast<int32_t>(probes.size());
        probes.push_back(p);
    }
    for (ContactProbe& p : probes)
        p.material.softDepthLimit = std::min(p.material.softDepthLimit, p.localSphere.w - kTravelMargin);
    // A wheel past the records built would read a record that is not its own: the count stops
    // at the records.
    record.wheelCount = std::min(record.wheelCount, static_cast<uint32_t>(probes.size()));
}

// The load is a compression depth, not a force. A wheel without a probe gives 0, the same as one
// in the air.
float IT_Dyn_VehicleMove_G::GetWheelLoad(int32_t wheel) const
{
    const ContactProbe* p = GetWheelContact(wheel);
    return p != nullptr ? p->largestAxialDepth : 0.0f;
}

// Divides the contact's two summed terms, so sums of 3 and 2 give 1.5. The load is tested first:
// an airborne wheel gives the large no-load value, while a loaded one with almost no denominator
// gives 0.
float IT_Dyn_VehicleMove_G::GetWheelSlipRatio(int32_t wheel) const
{
    const ContactProbe* p = GetWheelContact(wheel);
    if (p == nullptr)
        return 0.0f;
    if (p->largestAxialDepth <= kWheelTouching)
        return kNoLoadSlip;
    if (p->ratioDenominatorSum < 1e-6f)
        return 0.0f;
    return p->ratioNumeratorSum / p->ratioDenominatorSum;
}

// True when the wheels behind the front pair all have a slip ratio of at least 1 under load. The
// load test is needed because an airborne wheel reports a huge ratio. A wheel without a probe has
// ratio 0 and fails.
bool IT_Dyn_VehicleMove_G::HasEnoughWheelContact() const
{
    const auto grips = [this](int32_t w) { return GetWheelSlipRatio(w) >= 1.0f && GetWheelLoad(w) > 0.0f; };
    if (record.wheelCount < 3)
        return grips(1);
    if (record.wheelCount < 6)
        return grips(1) && grips(3);
    return grips(1) && grips(3) && grips(4) && grips(5);
}

// With four wheels, both fronts must be unloaded and at least one rear loaded. With fewer, only
// wheels 0 and 1 are compared. A vehicle fully in the air gives false, as does one with more than
// four wheels.
bool IT_Dyn_VehicleMove_G::IsOnRearWheels() const
{
    const auto loaded = [this](int32_t w) { return GetWheelLoad(w) > kWheelTouching; };
    if (record.wheelCount > 4)
        return false;
    if (record.wheelCount == 4)
        return !loaded(0) && !loaded(2) && (loaded(1) || loaded(3));
    return !loaded(0) && loaded(1);
}

float IT_Dyn_VehicleMove_G::GetMaxWheelRoughness() const
{
    float roughest = 0.0f;
    for (int32_t w = 0; w < static_cast<int32_t>(record.wheelCount); ++w)
        roughest = std::max(roughest, SurfaceOf(ownerAgent, w)[WheelSurface::kRoughness]);
    return roughest;
}

// The direction is in the body's frame. Wheels other than 0 and 2 point straight ahead.
Vec3f IT_Dyn_VehicleMove_G::WheelHeadingOf(int32_t wheel) const
{
    if (wheel == 0)
        return record.leftFront;
    if (wheel == 2)
        return record.rightFront;
    return Vec3f(0.0f, 0.0f, 1.0f);
}

void IT_Dyn_VehicleMove_G::BeforeForces() { UpdateWheelContacts(); }

// Rewrites the probes' local vectors from the current rotor speeds and headings. The body turns
// about its centre of mass, but these vectors stay in its own frame.
void IT_Dyn_VehicleMove_G::UpdateWheelContacts()
{
    for (int32_t w = 0; w < static_cast<int32_t>(record.wheelCount); ++w) {
        ContactProbe* p = WheelProbe(w);
        if (p == nullptr)
            continue;
        const Vec3f h = WheelHeadingOf(w);
        const float r = AxleEntry(params, w, 48, 49);
        const float omega = GetWheelRotorSpeed(w);
        // The rotor speed is negative when rolling forward, so it is negated: -10 on a straight
        // wheel gives 10 along z.
        const Vec3f rolling = h * -omega;
        p->localVectors[0] = Vec4f(rolling, 1.0f);
        p->localVectors[1] = Vec4f(rolling, 1.0f);
        p->localVectors[2] = Vec4f(h * -(Param(68) * record.wheelDriveTorque[w]), 1.0f);
        p->localVectors[3] = Vec4f(h, 1.0f);
        // A zero radius gives 0 here, which drops the turning vector instead of dividing by zero.
        // A radius of 0.5 gives 2, so a rolling speed of 10 becomes a turn rate of 20.
        const float inverse = r > 0.0f ? 1.0f / r : 0.0f;
        p->localVectors[4] = Vec4f(Vec3f::Cross(rolling, kUp) * inverse, inverse);
        // Set for driven wheels with a ratio above 1. A driven wheel in the air qualifies too,
        // through its no-load ratio.
        p->ownSliding = GetWheelSlipRatio(w) > 1.0f && IsWheelDriven(params, w) ? 1 : 0;
    }
}

// Pushes the body up at the more compressed wheel of each pair, and leaves the other wheel alone.
// Pairs lacking a probe are skipped, which drops the third pair on a four-wheeled vehicle.
void IT_Dyn_VehicleMove_G::ApplyAntiRoll()
{
    if (record.wheelCount < 4)
        return;
    struct Pair {
        int32_t a;
        int32_t b;
        int32_t entry;
    };
    const Pair pairs[] = {{0, 2, 86}, {1, 3, 87}, {4, 5, 86}};
    const Vec3f up = Quat::RotateVector(state.orientation, kUp);
    for (const Pair& pair : pairs) {
        const ContactProbe* a = GetWheelContact(pair.a);
        const ContactProbe* b = GetWheelContact(pair.b);
        if (a == nullptr || b == nullptr)
            continue;
        const float ca = a->largestAxialDepth;
        const float cb = b->largestAxialDepth;
        const float k = Param(pair.entry);
        // The push follows the difference in compression up to a cap. With stiffness 50, depths
        // 0.15 and 0.05 and mass 1000 it is 5 * 0.1 * 1000 = 500; a stronger difference stops at
        // 981.
        if (ca - cb > 0.0f && ca > 0.0f)
            AddForceAtPoint(up * (std::min(k * (ca - cb), kAntiRollLimit) * 0.1f * mass), a->worldSphere.Xyz());
        else if (cb > 0.0f)
            AddForceAtPoint(up * (std::min(-k * (ca - cb), kAntiRollLimit) * 0.1f * mass), b->worldSphere.Xyz());
    }
}

// Sets each wheel's friction and bump offset from its surface, the slope grip and the grip inputs.
// Values are set afresh before being scaled, so repeated calls do not build up.
void IT_Dyn_VehicleMove_G::UpdateWheelCoefficients()
{
    const int32_t count = static_cast<int32_t>(record.wheelCount);
    if (count == 0)
        return;
    const float v = record.speed;
    float tarmac = 0.0f;
    for (int32_t w = 0; w < count; ++w)
        tarmac += ownerAgent != nullptr ? ownerAgent->wheelSurfaceShares[w][0] : 1.0f;
    const GripInputs g = ComputeGripInputs(params, v, pedals.brake, pedals.handbrake, tarmac / static_cast<float>(count));
    const int32_t fronts = count >= 3 ? 2 : 1;
    int32_t frontSliding = 0;
    for (int32_t w : {0, 2})
        if (w < count && GetWheelSlipRatio(w) >= 1.0f && GetWheelLoad(w) > kWheelTouching)
            ++frontSliding;
    // Rear static grip is halved only when all the front wheels slide under load. On four wheels,
    // one sliding front changes nothing.
    const bool halveRear = frontSliding >= std::min(fronts, 2);
    const float sigma = record.slopeGrip;
    // Fades bumps in with speed: 0 at rest, 0.5 at speed 1, and 1 from speed 2 upward.
    const float rolling = WheelUnit(0.5f * v);
    for (int32_t w = 0; w < count; ++w) {
        ContactProbe* p = WheelProbe(w);
        if (p == nullptr)
            continue;
        const auto entry = [this, w](int32_t front, int32_t rear) { return AxleEntry(params, w, front, rear); };
        const WheelSurface& surface = SurfaceOf(ownerAgent, w);
        const float tau = record.groundContactTime[w];
        const float bumpHeight = surface[WheelSurface::kBumpHeight];
        // Without the ground-noise field every vehicle takes the plain offset and the up normal.
        const float amplitude = surface[WheelSurface::kBumpAmplitude] * Param(666) * g.s * g.s * tau;
        float offset = -rolling * bumpHeight * tau;
        // A marked amplitude replaces the plain offset and is held at -0.25 or above: amplitude
        // 0.5 with height 0.8 at full rolling gives -0.4, which becomes -0.25.
        if (amplitude >= 0.001f)
            offset = std::max(-amplitude * bumpHeight * rolling, kLowestBumpOffset);
        ContactMaterial& m = p->material;
        m.normalTilt = Quat::FromTwoVectors(kUp, kUp);
        // The contact time runs from 0 to 1, so a wheel that has just landed feels no bump and the
        // effect grows over its first second.
        m.probeDepthOffset = record.bumpValue[w] * tau + offset;

        const float a = surface[WheelSurface::kWeightA];
        const float b = surface[WheelSurface::kWeightB];
        const bool front = IsFrontWheel(w);
        const float grip = front ? g.frontGrip : g.rearGrip;
        float* f1 = m.frictionA.c;
        float* f2 = m.frictionB.c;
        for (float* f : {f1, f2}) {
            // The halving touches static grip alone; the sliding value below keeps its full size.
            // Surface grip 1 at slope grip 0.6 gives 0.3 on a halved rear wheel.
            f[0] = surface[WheelSurface::kStaticGrip] * sigma * (!front && halveRear ? 0.5f : 1.0f);
            f[2] = surface[WheelSurface::kSlidingGrip] * sigma;
            f[7] = surface[WheelSurface::kSaturation] * sigma;
            f[6] = (b * Param(161) + a * Param(162)) * sigma;
            f[3] = g.q * entry(155, 156) + (1.0f - g.q) * entry(157, 158);
        }
        f1[0] *= grip * (a * entry(131, 132) + b * entry(107, 108));
        f2[0] *= grip * (a * entry(133, 134) + b * entry(109, 110));
        // Multiplies by the finished slot 0, so it must come after the line that scales that slot.
        f1[1] = grip * (a * entry(135, 136) + b * entry(111, 112)) * f1[0];
        f2[1] = grip * (a * entry(137, 138) + b * entry(113, 114)) * f2[0];
        f1[2] *= grip * (a * entry(139, 140) + b * entry(115, 116));
        f2[2] *= grip * (a * entry(141, 142) + b * entry(117, 118));
        // Each surface weight mixes two entries by its own factor: with b at 1, a at 0 and g.w at
        // 0.25, a quarter comes from the first b entry and the rest from the second.
        f1[7] *= grip * (b * entry(119, 120) * g.w + a * entry(143, 144) * g.u + b * entry(123, 124) * (1.0f - g.w) +
                         a * entry(147, 148) * (1.0f - g.u));
        f2[7] *= grip * (b * entry(121, 122) * g.w + a * entry(145, 146) * g.u + b * entry(125, 126) * (1.0f - g.w) +
                         a * entry(149, 150) * (1.0f - g.u));
        m.loadBase = entry(279, 280) * (1.0f - g.beta) + entry(276, 277) * g.beta;
        m.loadBlend = entry(274, 275);
        m.softDepthLimit = entry(70, 71);
        // Read from the block on each call, so a changed spring entry acts without a rebuild. The
        // damping values still date from BuildWheelContacts.
        m.spring = entry(74, 75);
    }
}

// Advances the contact times and the mean driven load, which are needed with or without an owner,
// then copies the wheel's state to the owner if there is one.
void IT_Dyn_VehicleMove_G::UpdateWheelStepData(float dt)
{
    float load = 0.0f;
    int32_t driven = 0;
    for (int32_t w = 0; w < static_cast<int32_t>(record.wheelCount); ++w) {
        const float compression = GetWheelLoad(w);
        float& tau = record.groundContactTime[w];
        // Counts seconds on the ground up to 1 and drops to 0 as soon as the wheel lifts.
        tau = compression > kWheelTouching ? std::min(tau + dt, 1.0f) : 0.0f;
        // Zero compression stays exactly zero, so a bump offset cannot make an airborne wheel look
        // loaded.
        const float shown = compression != 0.0f ? compression + record.bumpOffset[w] : 0.0f;
        if (IsWheelDriven(params, w)) {
            load += shown;
            ++driven;
        }
        if (ownerAgent == nullptr)
            continue;
        MVehicle_G& owner = *ownerAgent;
        owner.wheelHeading[w] = IsFrontWheel(w) ? WheelHeadingOf(w) : record.wheelHeading[w];
        const ContactProbe* p = GetWheelContact(w);
        owner.wheelContactFlags[w] = p != nullptr ? p->flags : 0u;
        const int32_t rotor = record.wheelRotor[w];
        const float omega = rotor >= 0 ? state.extraRates[rotor] : 0.0f;
        const bool still = rotor < 0 || std::fabs(omega) < state.extraThresholds[rotor];
        const float r = AxleEntry(params, w, 48, 49);
        // A rotor speed of -10 with radius 0.5 is shown as a spin of 20. A missing or nearly still
        // rotor, or a radius of zero, shows 0.
        owner.wheelSpinRate[w] = still || r <= 0.0f ? 0.0f : -omega / r;
        // Saved before the next line overwrites it.
        owner.wheelPrevCompression[w] = owner.wheelCompression[w];
        owner.wheelCompression[w] = shown;
    }
    record.meanDrivenLoad = driven > 0 ? load / static_cast<float>(driven) : 0.0f;
}
