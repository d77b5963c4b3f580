/*
 * Carries one rigid body through its life on a scene node: its mass from shapes, its step by step
 * bookkeeping and its sleep, damage, respawn and collision switching. FirstSetup derives box, mass
 * and inertia once; SyncStateFromNode then copies the node's pose into the motion state, which is
 * what gets simulated. A step is framed by PrepareStep and FinishStep, and between them forces
 * gather in two accumulators that ComputeAccelerations turns into accelerations. FinishStep writes
 * the pose back to the node and settles the requests and contact links the step left behind.
 */
#include "engine/physics/PhysicObj_Z.h"

#include "engine/maths/ScalarMath.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/collision/MassRecord.h"
#include "engine/scene/MoverAgentLink.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/ObjectDatas_Z.h"

namespace {

constexpr float kBodyGravity = -9.81f;
constexpr float kDragFactor = 0.001f;
constexpr float kDragSpeedCap = 10.0f;
constexpr float kActivityRate = 1.1f;
constexpr float kSubstepGrowthRate = 2.0f;
constexpr float kLargestSubstep = 0.01f;
constexpr float kLargestMargin = 4.0f;
constexpr uint32_t kBodyFlagsKept = 0xFEF743FF;
// These are the three switchable groups together: 0x40000 (selectWorld), 0x30000 (selectMarks) and
// 0x4000 (selectProbe). UpdateCollisionState and Freeze clear the same set.
constexpr uint32_t kBodyFlagsSet = 0x74000;
// The same bits plus 0x2000, the bit that alwaysWorld raises, so a destroyed body loses that one
// too.
constexpr uint32_t kDestroyedFlagsCleared = 0x76000;

float BodyLength(const Vec4f& v) { return SqrtF(v.x * v.x + v.y * v.y + v.z * v.z); }

// Transposes the 3×3 part only and leaves the rest as identity. For a pure rotation the transpose
// is the inverse, which is how ComputeAccelerations uses it.
Mat4x4 BodyTransposed(const Mat4x4& m)
{
    Mat4x4 t = Mat4x4::Identity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t.m[i][j] = m.m[j][i];
    return t;
}

} // namespace

void PhysicObj_Z::Init()
{
    LodMove_Z::Init();
    moveFlags = (moveFlags & kBodyFlagsKept) | kBodyFlagsSet;
    state = MotionState();
    // The margin has to be set before SetRadius, which adds it to the radius: 0.2 + 0.5 gives a
    // grouping radius of 0.7.
    margin = 0.5f;
    SetRadius(kDefaultRadius);
    const float diagonal = 0.66f * radiusSq;
    inertia = Mat4x4::Identity();
    for (int i = 0; i < 3; ++i)
        inertia.m[i][i] = diagonal;
    inverseInertia = Mat4x4::Invert(inertia);
    CommonReset();
}

void PhysicObj_Z::Reinit()
{
    LodMove_Z::Reinit();
    state = MotionState();
    forceSum = Vec3f();
    torqueSum = Vec3f();
    // Starts far above kSleepSeconds, so a body that stays within the move and activity limits can
    // sleep at its first test instead of waiting 2 s.
    sleepTimer = 1000.0f;
    activity = rawActivity = 0.0f;
    damageRate = 0.0f;
    damageTimer = -1.0f;
    destroyCountdown = -1.0f;
    mass = inverseMass = 1.0f;
    waterLevel = kNoWater;
    health = maxHealth;
    setUp = 0;
    // Until SyncStateFromNode sets this again, WriteNodeFromState does nothing, so the blank state
    // cannot overwrite the node's pose.
    poseTaken = 0;
    destroyed = destroyRequest = 0;
    asleep = frozen = 0;
    regroupRequest = 1;
    contacts.clear();
    Activate();
    CommonReset();
}

void PhysicObj_Z::CommonReset()
{
    measuredAcceleration = Vec3f();
    // The next FinishStep takes its velocity difference from zero, so the first measured
    // acceleration counts from rest.
    for (float& v : previousMeasuredVelocity)
        v = 0.0f;
    speedLimit = kSpeedLimit;
    // A negative strength is what IsFree tests for, so every reset leaves the body free to move.
    attachmentStrength = -1.0f;
    velocityTimeFactor = 1.0f;
    skipAfterStep = 0;
    touchedBody = recentContact = 0;
    contactTimer = 0.0f;
    settled = 0;
}

void PhysicObj_Z::PlaceAt(const Vec3f&, const Vec3f&, const Vec3f*, float, int32_t) {}

bool PhysicObj_Z::OnImpact(const MoveHit& hit, const Vec3f& position, int32_t flag)
{
    groundProbedOnce = 1;
    return LodMove_Z::OnImpact(hit, position, flag);
}

void PhysicObj_Z::SetLimitValue(float value)
{
    waterLevel = value;
    waterLevelSet = 1;
}

void PhysicObj_Z::ClearLimitValue()
{
    waterLevel = kNoWater;
    // Clearing also counts as having set a level: with forcedCollisions off, the body stays under
    // the timed collision switching of UpdateCollisionState.
    waterLevelSet = 1;
}

void PhysicObj_Z::SetRadius(float r)
{
    radius = r;
    radiusSq = r * r;
    // Depends on the current margin, so whoever changes margin must call SetRadius again, as
    // PrepareStep does.
    groupingRadius = r + margin;
}

void PhysicObj_Z::UpdateMass()
{
    // Zero means no explicit mass. The volume must be computed first: an explicit mass of 1200
    // with volume 2 sets the density to 600, while without one the mass is volume × density.
    if (explicitMass != 0.0f) {
        mass = explicitMass;
        density = mass / volume;
    } else {
        mass = volume * density;
    }
}

void PhysicObj_Z::FirstSetup()
{
    // An object of another type leaves the source null, and the next FirstSetup looks again.
    if (shapeSource == nullptr)
        if (const Node_Z* node = GetNode())
            shapeSource = dynamic_cast<const NodeObject_Z*>(node->object);
    gravity = Vec3f(0.0f, kBodyGravity, 0.0f);
    setUp = 1;
    ComputeBoxAndMass();
    ComputeMassProperties();
    BuildCollisionShapes();
}

void PhysicObj_Z::ComputeBoxAndMass()
{
    // The box starts inside out so that the first shape replaces both ends. With no shapes the two
    // ends cancel: the centre comes out as zero and the radius stays at 0.01.
    boxMin = Vec3f(100000.0f, 100000.0f, 100000.0f);
    boxMax = Vec3f(-100000.0f, -100000.0f, -100000.0f);
    std::vector<Vec3f> corners;
    std::vector<BodyShapeSphere> spheres;
    BodyShapeSphere sphere;
    for (int32_t cursor = 0; NextShapeSphere(sphere, cursor);) {
        spheres.push_back(sphere);
        const Vec3f r(sphere.radius, sphere.radius, sphere.radius);
        boxMin = Vec3f::Min(boxMin, sphere.centre - r);
        boxMax = Vec3f::Max(boxMax, sphere.centre + r);
    }
    BodyShapeBox box;
    for (int32_t cursor = 0; NextShapeBox(box, cursor);)
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the corner number pick the signs: corner 5 (binary 101) is +x, −y,
            // +z.
            const Vec3f local((corner & 1) != 0 ? box.half.x : -box.half.x, (corner & 2) != 0 ? box.half.y : -box.half.y,
                              (corner & 4) != 0 ? box.half.z : -box.half.z);
            const Vec3f at = box.centre + Quat::RotateVector(box.rotation, local);
            corners.push_back(at);
            boxMin = Vec3f::Min(boxMin, at);
            boxMax = Vec3f::Max(boxMax, at);
        }
    shapeCentre = (boxMin + boxMax) * 0.5f;
    boundingRadius = 0.01f;
    // A second pass is needed because the centre is known only once every shape has widened the
    // box. The radius is measured from that box centre, not from the centre of mass.
    for (const BodyShapeSphere& s : spheres)
        boundingRadius = MaxF(boundingRadius, (s.centre - shapeCentre).Length() + s.radius);
    for (const Vec3f& at : corners)
        boundingRadius = MaxF(boundingRadius, (at - shapeCentre).Length());
    SetRadius(boundingRadius);
}

void PhysicObj_Z::ComputeMassProperties()
{
    constexpr float kSphereVolumeFactor = 4.1762004f;   // the stored factor, not 4π/3
    constexpr float kSphereMassFactor = 4.1887903f;
    // The small starting volume keeps the divisions below, and the one in UpdateMass, away from
    // zero. A box with half extents of 0.5 gives 8 × 0.125 + 0.0001 = 1.0001, hence a mass of
    // about 2000.2 at the default density.
    volume = 0.0001f;
    BodyShapeSphere sphere;
    BodyShapeBox box;
    for (int32_t cursor = 0; NextShapeSphere(sphere, cursor);)
        volume += kSphereVolumeFactor * sphere.radius * sphere.radius * sphere.radius;
    for (int32_t cursor = 0; NextShapeBox(box, cursor);)
        volume += 8.0f * box.half.x * box.half.y * box.half.z;
    UpdateMass();
    inverseMass = 1.0f / mass;
    MassRecord total = MassRecord::Empty();
    bool anyShape = false;
    for (int32_t cursor = 0; NextShapeSphere(sphere, cursor);) {
        // Each part enters with its share of the volume as its mass, so the sum is close to 1
        // until Adjust is given the body's real mass.
        MassRecord part = MassRecord::Sphere(kSphereMassFactor * sphere.radius * sphere.radius * sphere.radius / volume,
                                             sphere.radius);
        part.Translate(sphere.centre);
        total.Add(part);
        anyShape = true;
    }
    for (int32_t cursor = 0; NextShapeBox(box, cursor);) {
        MassRecord part = MassRecord::Box(8.0f * box.half.x * box.half.y * box.half.z / volume, 2.0f * box.half.x,
                                          2.0f * box.half.y, 2.0f * box.half.z);
        Mat4x4 turn = Mat4x4::Identity();
        turn.FromQuat(box.rotation);
        // The box is turned while its centre is still at the origin, and only then moved to its
        // place.
        part.Rotate(turn);
        part.Translate(box.centre);
        total.Add(part);
        anyShape = true;
    }
    inertia = Mat4x4::Identity();
    if (anyShape) {
        total.Adjust(mass);
        // Only the 3×3 part is copied; the last row and column stay identity so that the 4×4
        // inverse below is the inverse of the inertia.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                inertia.m[i][j] = total.inertia.m[i][j];
    }
    inverseInertia = Mat4x4::Invert(inertia);
}

void PhysicObj_Z::AddDragForces()
{
    const float speed = BodyLength(state.velocity);
    // The test avoids dividing by a zero speed. The force points against the motion with size
    // 0.001 × mass × min(speed, 10): for a mass of 1000 that is 5 at speed 5, and 10 at speed 10
    // and above.
    if (speed > 0.0f)
        AddForce(state.velocity.Xyz() * (-kDragFactor * mass * MinF(speed, kDragSpeedCap) / speed));
    const float spin = BodyLength(state.angularVelocity);
    if (spin > 0.0f)
        AddTorque(state.angularVelocity.Xyz() * (-kDragFactor * mass * MinF(spin, kDragSpeedCap) / spin));
}

void PhysicObj_Z::ComputeAccelerations()
{
    // An attached body returns early and keeps whatever accelerations its state already held.
    if (!IsFree())
        return;
    // The accumulators are read but not cleared here, and gravity counts only if it was added to
    // them as a force.
    state.acceleration = Vec4f(forceSum * inverseMass, 0.0f);
    Mat4x4 rotation = Mat4x4::Identity();
    rotation.FromQuat(state.orientation);
    // World inverse inertia R I⁻¹ Rᵀ for row vectors: τ · Rᵀ · I⁻¹ · R.
    const Vec3f local = Mat4x4::RotateVector(torqueSum, BodyTransposed(rotation));
    const Vec3f turned = Mat4x4::RotateVector(Mat4x4::RotateVector(local, inverseInertia), rotation);
    state.angularAcceleration = Vec4f(turned, 0.0f);
}

// The order of the tests matters: a frozen body sleeps at once, the viewer's far rule comes before
// noSleep, and the near rule can keep a body awake before movement is looked at. Only the last two
// tests restart the timer.
bool PhysicObj_Z::CanSleep(float dt)
{
    if (frozen != 0)
        return true;
    float near = nearSleep;
    bool nearRule = false;
    if (viewerRules != 0 && ViewerLetsSleep(dt, near, nearRule))
        return true;
    if (noSleep != 0)
        return false;
    if (viewerRules != 0 && nearRule && near > viewerDistance)
        return false;
    const Vec3f moved = state.position.Xyz() - sleepReference;
    // The limit is compared with a squared distance, so the default 0.04 means 0.2 units from the
    // reference. The reference moves only when that is exceeded, so slow drift adds up and is
    // noticed.
    if (moved.LengthSq() > sleepMoveLimit) {
        sleepTimer = 0.0f;
        sleepReference = state.position.Xyz();
        return false;
    }
    if (activity > sleepActivityLimit) {
        sleepTimer = 0.0f;
        return false;
    }
    sleepTimer += dt;
    return sleepTimer >= kSleepSeconds;
}

bool PhysicObj_Z::PrepareStep(float dt)
{
    regroupRequest = 1;
    RunGroundProbe(dt);
    // The margin covers how far the body may travel in this step: at speed 20 with dt 0.02 and no
    // spin it is 0.1 + 0.4 = 0.5. It never exceeds 4.
    margin = MinF(marginBase + (BodyLength(state.velocity) + BodyLength(state.angularVelocity)) * dt, kLargestMargin);
    // The radius itself is unchanged; the call renews groupingRadius from the new margin.
    SetRadius(radius);
    frozen = 0;
    destroyRequest = 0;
    BeginStep(state, dt);
    resting = 0;
    for (ContactLink& link : contacts) {
        // Only key is cleared. previousKey survives so that FindContact can recognise an object
        // touched in the last step, and a key still 0 at FinishStep marks the link for removal.
        link.key = 0;
        link.peakVelocity = Vec3f();
        link.peakPoint = Vec3f();
        link.touched = 0;
    }
    return true;
}

float PhysicObj_Z::EstimateSubstep(bool groupHasContacts, float dt)
{
    if (fixedSubstep != 0.0f)
        return fixedSubstep;
    if (fixedSmallSteps != 0)
        return kLargestSubstep;
    const float speed = BodyLength(state.velocity);
    float wanted = kLargestSubstep;
    // The step is the time to cross 0.75 of the radius (at least 0.05 units), held between
    // minSubstep and 0.01. With radius 0.2, speed 20 gives 0.15 / 20 = 0.0075, speed 50 gives
    // 0.003 and is raised to 0.005, and speed 10 gives 0.015 and is cut to 0.01.
    if (groupHasContacts && speed > 0.01f)
        wanted = MinF(MaxF(MaxF(stepRadiusFactor * radius, 0.05f) / speed, minSubstep), kLargestSubstep);
    // A shorter step is taken over at once, while a longer one is approached gradually, so a brief
    // loss of contact does not jump straight back to coarse steps.
    if (wanted < substep)
        substep = wanted;
    else
        substep = DampFloatTowardsClamped(substep, wanted, kSubstepGrowthRate, dt);
    return substep;
}

void PhysicObj_Z::SyncStateFromNode()
{
    const Node_Z* node = GetNode();
    if (node == nullptr)
        return;
    state.orientation = node->worldRotation;
    const Vec3f origin = node->GetWorldMatrix().Translation();
    // The state's position is the centre of mass, not the node's origin. WriteNodeFromState
    // subtracts the same rotated offset, so the two must change together.
    state.position = Vec4f(origin + Quat::RotateVector(state.orientation, comOffset), 0.0f);
    state.compensation = Vec4f();
    // Moving the reference along keeps CanSleep from taking the placement itself for movement.
    sleepReference = state.position.Xyz();
    holdPoint = state.position.Xyz();
    poseTaken = 1;
}

void PhysicObj_Z::WriteNodeFromState()
{
    Node_Z* node = GetNode();
    if (node == nullptr || poseTaken == 0)
        return;
    const Vec3f origin = state.position.Xyz() - Quat::RotateVector(state.orientation, comOffset);
    node->SetPositionRotation(origin, state.orientation, node->worldScale);
    node->Update();
}

void PhysicObj_Z::FinishStep(float dt)
{
    // Normalised before the write, so the node receives a unit rotation.
    state.orientation.Normalize();
    WriteNodeFromState();
    if (damageTimer >= 0.0f)
        damageTimer += dt;
    UpdateContactTimer(dt);
    ApplyForces(state, dt);
    const Vec3f v = state.velocity.Xyz();
    if (dt > 0.0f)
        measuredAcceleration = (v - Vec3f(previousMeasuredVelocity[0], previousMeasuredVelocity[1],
                                          previousMeasuredVelocity[2])) * (1.0f / dt);
    previousMeasuredVelocity[0] = v.x;
    previousMeasuredVelocity[1] = v.y;
    previousMeasuredVelocity[2] = v.z;
    rawActivity = BodyLength(state.velocity) + BodyLength(state.angularVelocity);
    activity = DampFloatTowardsClamped(activity, rawActivity, kActivityRate, dt);
    UpdateDamage(dt);
    // Tested after UpdateContactTimer and UpdateDamage because both can raise the request, and
    // PrepareStep clears it at the next step. The destroyed flag makes OnDestroyed run once until
    // Reinit.
    if (destroyAllowed != 0 && destroyRequest != 0 && destroyed == 0) {
        OnDestroyed();
        destroyCountdown = -1.0f;
        moveFlags &= ~kDestroyedFlagsCleared;
        sleepTimer = 0.0f;
        destroyed = 1;
    }
    // A link not touched in this step is forgotten; the others keep this step's key for the next.
    for (ContactLink& link : contacts) {
        link.previousKey = link.key;
        link.peakVelocity = Vec3f();
        link.peakPoint = Vec3f();
    }
    std::erase_if(contacts, [](const ContactLink& link) { return link.previousKey == 0; });
}

void PhysicObj_Z::UpdateContactTimer(float dt)
{
    if (touchedBody != 0) {
        contactTimer = 0.0f;
        if (destroyOnTouch != 0)
            destroyRequest = 1;
    } else {
        contactTimer += dt;
        if (contactTimer > kRecentContactSeconds)
            recentContact = 0;
    }
    // The flag is the contact generation's report for this step only.
    touchedBody = 0;
}

void PhysicObj_Z::UpdateDamage(float dt)
{
    if (damageRate > 0.0f)
        damageTimer = 0.0f;
    // Negative health means the body takes no damage, as with the default maxHealth of −1. It also
    // stops this block from running again once health has dropped below zero.
    if (health >= 0.0f && immune == 0) {
        health -= damageRate * dt;
        if (health < 0.0f) {
            if (destroyDelay < 0.0f)
                destroyRequest = 1;
            else if (destroyCountdown < 0.0f)
                destroyCountdown = 0.0f;
        }
    }
    if (destroyCountdown >= 0.0f) {
        destroyCountdown += dt;
        if (destroyCountdown >= destroyDelay)
            destroyRequest = 1;
    }
    // The rate holds for one step only, so lasting damage has to be reported again each step.
    damageRate = 0.0f;
}

void PhysicObj_Z::FindContact(uint32_t key, const Vec3f& point, const Vec3f& normal)
{
    ContactLink* link = nullptr;
    // Links from the last step are matched by previousKey. The second loop finds a link created
    // earlier in this step, whose previousKey is still 0.
    for (ContactLink& l : contacts)
        if (l.previousKey == key) {
            link = &l;
            break;
        }
    for (ContactLink& l : contacts)
        if (link == nullptr && l.key == key)
            link = &l;
    if (link == nullptr) {
        // With 256 links held, a touch of a new object is simply not remembered.
        if (static_cast<int32_t>(contacts.size()) >= kMaxContactLinks)
            return;
        // Inserting shifts the vector's elements, so pointers to links taken earlier are no longer
        // valid.
        contacts.insert(contacts.begin(), ContactLink{});
        link = &contacts.front();
    }
    link->key = key;
    link->normal = normal;
    const Vec3f v = state.PointVelocity(point);
    if (link->peakVelocity.LengthSq() < v.LengthSq()) {
        link->peakVelocity = v;
        link->peakPoint = point;
    }
    link->touched = 1;
}

void PhysicObj_Z::UpdateCollisionState(float dt)
{
    const Node_Z* node = GetNode();
    if (node != nullptr && (node->flags & Node_Z::kHidden) != 0)
        return;
    if (alwaysWorld != 0)
        moveFlags |= 0x2000;
    const uint32_t selected = (selectWorld != 0 ? 0x40000u : 0u) | (selectProbe != 0 ? 0x4000u : 0u) |
                              (selectMarks != 0 ? 0x30000u : 0u);
    // Switches collisions on without using the recheck timer. Every body passes here on its first
    // call with a visible node, because started is still 0.
    if (forcedCollisions != 0 || started == 0 || (waterLevelSet == 0 && selectWorld != 0)) {
        if (poseTaken != 0)
            UpdateViewerDistance();
        moveFlags |= selected;
        Activate();
        collisionsOn = 1;
        started = 1;
        return;
    }
    if (ObjectDatas_Z* datas = node != nullptr ? node->datas : nullptr;
        datas != nullptr && (datas->GetFlags() & ObjectDatas_Z::kFlagCollisionReset) != 0) {
        datas->RemoveFlags(ObjectDatas_Z::kFlagCollisionReset);
        if (collisionsOn != 0)
            return;
        moveFlags |= selected;
        Activate();
        collisionsOn = 1;
        return;
    }
    recheckTimer -= dt;
    // While the timer runs, collisions stay off: a body switched on by a recheck is switched off
    // again by the next call here.
    if (recheckTimer > 0.0f) {
        if (collisionsOn != 0) {
            moveFlags &= ~0x74000u;
            collisionsOn = 0;
            if (alwaysWorld == 0 && keepAwake == 0)
                Deactivate();
        }
        return;
    }
    // The random part spreads the rechecks, so bodies do not all switch on in the same frame.
    recheckTimer = 1.0f + 0.1f * static_cast<float>(RandomRange(0, 10));
    if (poseTaken != 0)
        UpdateViewerDistance();
    if (collisionsOn != 0)
        return;
    uint32_t bits = selected & ~0x4000u;
    // Under the viewer rules the 0x4000 bit is given only within 15 units, so the viewer distance
    // has to be refreshed before this test.
    if (selectProbe != 0 && (viewerRules == 0 || viewerDistance < 15.0f))
        bits |= 0x4000u;
    moveFlags |= bits;
    Activate();
    collisionsOn = 1;
}

void PhysicObj_Z::RespawnAtRotation(const Vec3f& position, const Quat& rotation)
{
    Reinit();
    if (agentLink != nullptr)
        agentLink->ResetAgent(owner);
    asleep = 0;
    frozenByRequest = 0;
    Activate();
    if (Node_Z* node = GetNode()) {
        node->LinkSeads(false);
        // The qualified call runs the base class's version even where a derived mover overrides
        // it.
        ObjectMove_Z::SetPositionRotation(position, rotation);
        node->Update();
    }
    // Must follow the node's update, since the state is read from the node's world pose.
    SyncStateFromNode();
    OnShapeChanged();
    regroupRequest = 1;
}

void PhysicObj_Z::RespawnAt(const Vec3f& position)
{
    Reinit();
    if (agentLink != nullptr)
        agentLink->ResetAgent(owner);
    asleep = 0;
    frozenByRequest = 0;
    Activate();
    if (Node_Z* node = GetNode()) {
        node->LinkSeads(false);
        ObjectMove_Z::SetPosition(position, 0);
        node->Update();
    }
    SyncStateFromNode();
    OnShapeChanged();
}

void PhysicObj_Z::ForgetPastSteps()
{
    forceSum = torqueSum = Vec3f();
    // The state itself is kept: position and velocity stay as they are, and only what was derived
    // from earlier steps goes.
    iteration = state;
    contacts.clear();
    ReleaseContactRecords();
    sleepTimer = 1000.0f;
    activity = rawActivity = 0.0f;
    resting = 0;
    // Lets the next UpdateCollisionState do its recheck without waiting out the old interval.
    recheckTimer = 0.0f;
    // The probe's clock ran down at the frame times of whatever came before: probe at once.
    groundProbeTimer = 0.0f;
    CommonReset();
}

void PhysicObj_Z::Freeze()
{
    if (Node_Z* node = GetNode())
        node->Hide(false);
    noSleep = 0;
    // CanSleep answers true while this is set. PrepareStep clears it, whereas frozenByRequest
    // outlasts the steps until a respawn.
    frozen = 1;
    asleep = 1;
    state.orientation.Normalize();
    Deactivate();
    moveFlags &= ~0x74000u;
    frozenByRequest = 1;
}

void PhysicObj_Z::Wake()
{
    if (asleep == 0)
        return;
    // The sleep timer is left as it was, so a woken body that stays within its limits can pass
    // CanSleep again at the next test.
    asleep = 0;
    Activate();
}
