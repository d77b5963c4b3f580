/*
 * Advances a node's particle emitters by one frame: it launches new particles, moves the live
 * ones, bounces them off deflector planes and gathers them into bounding spheres. Update pairs
 * emitter states, emitter settings and instances by index, and UpdateState takes one such trio
 * through Emit, MoveParticles and GroupParticles in that order, so a particle launched in this
 * frame also moves in it. The particles sit in a linked list in the manager's reservation, and
 * state.live repeats that list's count. Update reads those counts last to tell whether the effect
 * has ended.
 */
#include "engine/geometry/SuperSpray_Z.h"

#include "engine/geometry/ParticleEmitter.h"
#include "engine/geometry/ParticlesData_Z.h"
#include "engine/geometry/ParticlesManager_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/geometry/WindVector.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/WellRandom.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Wind: strengths are clamped to this range, and the push above the lowest one is shared out
// between a speed-up of the particles and a turn of their direction.
constexpr float kWindMin = 2.0f;
constexpr float kWindMax = 16.0f;
constexpr float kWindBase = 0.3f;
constexpr float kWindResponseDivisor = 9.0f;
constexpr float kWindResponseRate = 1.1f;           // per second
constexpr float kMinWobble = 0.001f;                // a wobble below it gets no frequency
constexpr float kShownWobble = 0.01f;               // a wobble below it does not move the particle
// Compared with a squared length, so it stands for a step of 0.001.
constexpr float kMinStepSq = 1e-6f;
constexpr float kMinApproach = 1e-6f;
constexpr float kMaxEmittedPerFrame = 65535.0f;

// Zero is a sign of its own, so in Bounce a start exactly on a plane differs from an end on either
// side of it.
int SignOf(float value)
{
    return (value > 0.0f) - (value < 0.0f);
}

Vec3f NormalizedOr(const Vec3f& v, const Vec3f& fallback)
{
    const float length = v.Length();
    return length > kNearZero ? v / length : fallback;
}

/// q + r for the normalised direction d: q the horizontal perpendicular of d ((1, 0, 0) when d is
/// vertical), r = q x d; each normalised.
Vec3f WobbleDirection(const Vec3f& d)
{
    // For d = (0, 1, 0) this gives q = (1, 0, 0) and r = (0, 0, 1). The sum (1, 0, 1) is not a
    // unit vector, so the sway reaches about 1.41 times the wobble amplitude.
    const Vec3f q = (d.x == 0.0f && d.z == 0.0f) ? Vec3f(1.0f, 0.0f, 0.0f) : NormalizedOr(Vec3f(d.z, 0.0f, -d.x), Vec3f(1.0f, 0.0f, 0.0f));
    const Vec3f r = NormalizedOr(Vec3f::Cross(q, d), Vec3f());
    return q + r;
}

} // namespace

void SuperSpray_Z::Update(float dt)
{
    Node_Z* node = GetTargetNode();
    ParticlesManager_Z* manager = gData.particlesManager;
    // Returning here leaves the states untouched: while the node is hidden no emitter time passes,
    // and the emitters resume where they were.
    if (!node || (node->flags & Node_Z::kHidden) != 0 || !manager)
        return;
    auto* particles = dynamic_cast<Particles_Z*>(node->object);
    ParticlesData_Z* data = GetData();
    if (!particles || !data)
        return;
    boundData = data;
    const Frame frame{*manager, node->GetWorldMatrix(), node->worldScale, data->deflectorPlanes, dt};
    // The three arrays are walked with one index, so the shortest sets the limit.
    const uint32_t count = std::min({states.GetCount(), static_cast<uint32_t>(particles->emitters.size()),
                                     data->instances.GetCount()});
    for (uint32_t i = 0; i < count; ++i)
        UpdateState(states[i], particles->emitters[i], data->instances[i], frame);

    // Looks at the whole state array, not just the first count entries. An emitter is done only
    // when it has stopped emitting and its last particle has died.
    bool finished = true;
    for (const EmitterState& state : states)
        finished = finished && state.stopping && state.live == 0;
    if (finished) {
        Stop();
        node->Hide(false);
    }
    particles->bind(*node, data);
}

void SuperSpray_Z::UpdateState(EmitterState& state, const ParticleEmitter& emitter, EmitterInstance& instance,
                               const Frame& frame)
{
    // The time is tested before this frame's dt is added, so the frame that passes the duration
    // still emits and the restart or stop comes one frame later. A stopped emitter skips only
    // Emit; its live particles keep moving until they die.
    if (state.time > state.duration) {
        if ((emitter.flags & ParticleEmitter::kLoop) != 0)
            Restart(state, &emitter, true);
        else
            state.stopping = 1;
    }
    if (!state.stopping)
        Emit(state, emitter, instance, frame);
    if (state.live == 0) {
        state.time += frame.dt;
        return;
    }
    ParticleReservation* record = frame.manager.Get(instance.reservation);
    if (!record)
        return;
    // Moving comes first because it removes dead particles, which must not count in the groups.
    // When the last one dies, GroupParticles still runs on the empty list and marks the instance
    // as having no groups; from the next frame the early return above is enough.
    MoveParticles(*record, emitter, frame);
    GroupParticles(frame.manager, *record, instance);
    state.live = record->liveCount;
    state.time += frame.dt;
}

void SuperSpray_Z::Emit(EmitterState& state, const ParticleEmitter& emitter, EmitterInstance& instance,
                        const Frame& frame)
{
    // Position on the emitter's own tracks, as opposed to the per-particle tracks, which
    // MoveParticles samples by particle age.
    const float c = state.time * state.rate;
    float rate[4];
    // The sampler takes the previous key cursor and returns the new one, which is kept for the
    // next frame.
    state.cursors[0] = static_cast<uint16_t>(KeyTrack_SampleVec4(state.cursors[0], rate, emitter.rateTrack, c));
    // Carries fractions of a particle between frames. With 100 per second and dt = 0.016 the
    // credit becomes 1.6: one particle is launched and 0.6 stays. The next frame reaches 2.2,
    // launches two and keeps 0.2.
    state.credit += static_cast<float>(emitter.emissionAmount) * rate[2] * frame.dt;
    // A credit of exactly 1 waits for the next frame. Past this test the floor is at least 1, so
    // the division by n below never meets zero. The negated form also turns back a NaN before the
    // integer conversion.
    if (!(state.credit > 1.0f))
        return;
    const float whole = std::floor(state.credit);
    // The full whole part is paid off before the cap, so particles above the cap are dropped, not
    // carried over.
    state.credit -= whole;
    // No reservation holds more than 65,535 elements; a larger debt is capped before it is
    // converted.
    const int32_t n = whole >= kMaxEmittedPerFrame ? static_cast<int32_t>(kMaxEmittedPerFrame) : static_cast<int32_t>(whole);

    float lifeValues[2];
    state.cursors[1] = static_cast<uint16_t>(KeyTrack_SampleVec2(state.cursors[1], lifeValues, emitter.lifeTrack, c));
    // Sampled once for the whole batch; Launch varies only the start offset, direction, wobble and
    // age from particle to particle.
    LaunchValues values{};
    values.life = emitter.life * lifeValues[0];
    values.speed = emitter.speed * lifeValues[1] * frame.scale;
    values.sizeA = frame.scale * emitter.sizeFactorA * rate[0];
    values.sizeB = frame.scale * emitter.sizeFactorB * rate[0];
    values.rotationSpeed = emitter.rotationSpeed * rate[1];
    values.gravity = emitter.gravity * rate[3];
    if (state.hasTarget) {
        values.colour = state.target;
    } else {
        float colour[3];
        KeyTrack_SampleVec3(1, colour, emitter.startColourTrack, c);
        values.colour = Vec3f(colour[0], colour[1], colour[2]);
    }
    const float windStrength = WindVector.Length();
    values.wind = (emitter.flags & ParticleEmitter::kFollowWind) != 0 && windStrength > kNearZero;
    if (values.wind) {
        const float strength = ClampF(windStrength, kWindMin, kWindMax);
        // At the lowest strength the push is 0 and the target below is 1, which is no speed-up. At
        // strength 16 with a draw of 0.5 the push is 0.8 * 14 = 11.2 and the target about 2.24.
        const float push = (kWindBase + random->Unit()) * (strength - kWindMin);
        values.windPush = WindVector / windStrength * push;
        const float target = push / kWindResponseDivisor + 1.0f;
        // Eases towards the target instead of jumping, since the push is drawn anew for each
        // batch. The fraction is capped at 1 so that a long frame cannot overshoot.
        state.windResponse += (target - state.windResponse) * MinF(1.0f, kWindResponseRate * frame.dt);
        values.speed *= state.windResponse;
    }
    const bool burstAtStart = (emitter.flags & ParticleEmitter::kBurst) != 0 && state.time == 0.0f;
    // Spreads the ages over the frame so that a batch does not die all at once: four particles at
    // dt = 0.02 start at 0, 0.005, 0.01 and 0.015. A burst's first batch shares age 0.
    values.ageStep = burstAtStart ? 0.0f : frame.dt / static_cast<float>(n);

    ParticleReservation* record = frame.manager.Get(instance.reservation);
    if (!record)
        return;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t index = frame.manager.TakeElement(*record);
        // The credit is already spent, so particles that find no element are lost, not retried.
        if (index < 0)
            break;
        Launch(frame.manager.Element(index), emitter, state, frame, values, values.ageStep * static_cast<float>(i));
    }
    state.live = record->liveCount;
}

// Picks a start offset and direction by emitter shape, brings them to world space unless the
// emitter is local, then fills in the element. The angle and spread fields change meaning with the
// shape.
void SuperSpray_Z::Launch(ParticleElement& p, const ParticleEmitter& emitter, const EmitterState& state,
                          const Frame& frame, const LaunchValues& values, float age)
{
    Vec3f offset;
    Vec3f direction;
    if ((emitter.flags & ParticleEmitter::kRing) != 0) {
        // Here the base angles are the radii of two discs and firstSpread is the height between
        // them. The same angle and r pick a point on both, and the particle flies from one to the
        // other. With radii 2 and 4, height 3, angle 0 and r = 0.5, it starts at (1, 0, 0) and
        // aims at (2, 3, 0).
        const float angle = random->Signed() * std::numbers::pi_v<float>;
        const float r = random->Signed();
        const Vec3f around(CosF(angle), 0.0f, SinF(angle));
        offset = around * (r * emitter.firstBaseAngle);
        const Vec3f aim = around * (r * emitter.secondBaseAngle) + Vec3f(0.0f, emitter.firstSpread, 0.0f);
        direction = NormalizedOr(aim - offset, Vec3f(0.0f, 1.0f, 0.0f));
    } else if ((emitter.flags & ParticleEmitter::kBox) != 0) {
        // Here the base angles are half-widths of a flat rectangle: the second along x, the first
        // along z.
        offset = Vec3f(emitter.secondBaseAngle * random->Signed(), 0.0f, emitter.firstBaseAngle * random->Signed());
        direction = Vec3f(0.0f, 1.0f, 0.0f);
    } else {
        // a is the tilt away from +y and b the heading around it, so a = 0 points straight up
        // whatever b is. The wind response widens the tilt's random part.
        const float a = emitter.firstBaseAngle + random->Signed() * emitter.firstSpread * state.windResponse;
        const float b = emitter.secondBaseAngle + random->Signed() * emitter.secondSpread;
        direction = Vec3f(SinF(-a) * CosF(b), CosF(a), SinF(-a) * SinF(b));
    }
    const bool local = (emitter.flags & ParticleEmitter::kLocalSpace) != 0;
    if (!local) {
        offset = Mat4x4::TransformPoint(offset, frame.world);
        // The node's scale is divided out because values.speed already includes it. A zero scale
        // skips the step to avoid dividing by zero.
        if (frame.scale != 0.0f)
            direction = Mat4x4::RotateVector(direction, frame.world) / frame.scale;
    }
    // Normalising again makes the push a pure turn; the wind's speed-up is already in
    // values.speed.
    if (values.wind)
        direction = NormalizedOr(direction + values.windPush, direction);

    p.position = offset;
    p.positionW = 1.0f;
    p.velocity = direction * values.speed;
    p.velocityW = 0.0f;
    p.startColour = values.colour;
    p.alphaFactor = 1.0f;
    p.colour = values.colour;
    p.alpha = 1.0f;
    p.gravity = values.gravity;
    // Downward speed gained from gravity. It is kept apart from velocity because the age track
    // scales velocity but not the fall.
    p.verticalSpeed = 0.0f;
    p.rotation = 0.0f;
    p.rotationSpeed = values.rotationSpeed;
    p.age = age;
    p.life = values.life;
    // A life of 0 or less keeps an inverse of 0: such a particle dies on its first update.
    p.invLife = values.life > 0.0f ? 1.0f / values.life : 0.0f;
    p.sizeFactorA = values.sizeA;
    p.sizeFactorB = values.sizeB;
    p.sizeA = values.sizeA;
    p.sizeB = values.sizeB;
    const float randomness = emitter.wobbleRandomness;
    // Randomness 0 gives 1. Randomness 0.4 with a draw of 0.5 gives 0.6 + 0.2 = 0.8. The same
    // factor scales amplitude and period, so a smaller wobble also swings faster.
    const float factor = 1.0f - randomness + randomness * AbsF(random->Signed());
    p.wobbleAmplitude = frame.scale * emitter.wobbleAmplitude * factor;
    p.wobbleFrequency = 0.0f;
    p.wobbleDirection = Vec3f();
    p.wobbleW = 0.0f;
    if (p.wobbleAmplitude > kMinWobble) {
        const float period = factor * emitter.wobblePeriod;
        p.wobbleFrequency = period != 0.0f ? 2.0f * std::numbers::pi_v<float> / period : 0.0f;
        p.wobbleDirection = WobbleDirection(NormalizedOr(p.velocity, Vec3f(0.0f, 1.0f, 0.0f)));
    }
    p.shownPosition = local ? Mat4x4::TransformPoint(offset, frame.world) : offset;
    p.cursorAgeA = p.cursorAgeB = p.cursorTint = p.cursorAgeC = 1;
}

void SuperSpray_Z::MoveParticles(ParticleReservation& record, const ParticleEmitter& emitter, const Frame& frame)
{
    const bool local = (emitter.flags & ParticleEmitter::kLocalSpace) != 0;
    // The planes are tested against world positions, and a local particle's position is in node
    // space, so local emitters do not collide.
    const bool collide = !local && (emitter.flags & ParticleEmitter::kCollide) != 0 && frame.planes.GetCount() > 0;
    const float dt = frame.dt;
    int32_t index = record.liveFirst;
    while (index >= 0) {
        ParticleElement& p = frame.manager.Element(index);
        // Read before KillElement can relink the element.
        const int32_t next = p.next;
        if (p.age > p.life) {
            frame.manager.KillElement(record, index);
            index = next;
            continue;
        }
        // Share of the life used up. The age test above keeps it from running past the end of the
        // tracks.
        const float n = p.age * p.invLife;
        float ageA[4];
        float tint[3];
        float b = 0.0f;
        float g = 0.0f;
        // The four values scale size A, rotation speed and travel speed, and set the alpha, in
        // that order.
        p.cursorAgeA = static_cast<uint16_t>(KeyTrack_SampleVec4(p.cursorAgeA, ageA, emitter.ageTrackA, n));
        p.cursorAgeB = static_cast<uint16_t>(KeyTrack_SampleFloat(p.cursorAgeB, b, emitter.ageTrackB, n));
        p.cursorAgeC = static_cast<uint16_t>(KeyTrack_SampleFloat(p.cursorAgeC, g, emitter.ageTrackC, n));
        p.cursorTint = static_cast<uint16_t>(KeyTrack_SampleVec3(p.cursorTint, tint, emitter.tintTrack, n));
        p.colour = Vec3f(p.startColour.x * tint[0], p.startColour.y * tint[1], p.startColour.z * tint[2]);
        p.alpha = ageA[3];
        p.sizeA = p.sizeFactorA * ageA[0];
        p.sizeB = p.sizeFactorB * b;

        const Vec3f old = p.position;
        p.age += dt;
        p.position += p.velocity * (dt * ageA[2]);
        // The fall speed is raised before it is used, so gravity acts from the first frame:
        // gravity 10 with g = 1 and dt = 0.1 gives speed 1 and lowers y by 0.1.
        p.verticalSpeed += dt * p.gravity * g;
        p.position.y -= dt * p.verticalSpeed;
        p.rotation += dt * p.rotationSpeed * ageA[1];

        // The wobble is added to a copy, so it sways the shown point without building up in the
        // path.
        Vec3f shown = p.position;
        if (p.wobbleAmplitude > kShownWobble)
            shown += p.wobbleDirection * (SinF(p.age * p.wobbleFrequency) * p.wobbleAmplitude);
        p.shownPosition = local ? Mat4x4::TransformPoint(shown, frame.world) : shown;
        if (collide)
            Bounce(p, old, emitter, frame.planes);
        index = next;
    }
}

// Tests the straight line from the old position to the new shown one against the planes in turn. A
// hit replaces the position and velocity, and later planes see the corrected position.
void SuperSpray_Z::Bounce(ParticleElement& p, const Vec3f& old, const ParticleEmitter& emitter,
                          const DynArray_Z<DeflectorPlane, 8>& planes)
{
    const Vec3f step = p.shownPosition - old;
    if (step.LengthSq() <= kMinStepSq)
        return;
    const Vec3f d = step / step.Length();
    for (const DeflectorPlane& plane : planes) {
        const float before = Vec3f::Dot(old - plane.point, plane.normal);
        const float after = Vec3f::Dot(p.shownPosition - plane.point, plane.normal);
        const float approach = Vec3f::Dot(d, plane.normal);
        // A hit needs a change of side and motion against the normal; a particle moving along the
        // normal passes through.
        if (SignOf(before) == SignOf(after) || !(approach < -kMinApproach))
            continue;
        // Distance along d to the plane: 2 in front with approach -0.5 means travelling 4.
        const Vec3f crossing = old + d * (-before / approach);
        const float side = before >= 0.0f ? 1.0f : -1.0f;
        // Leaves the particle slightly off the plane, so the next frame starts with a clear side.
        p.shownPosition = crossing + plane.normal * (kBounceGap * side);
        p.position = p.shownPosition;
        // Folds the fall speed into the velocity, so the bounce reflects the real motion. With
        // velocity (3, 0, 0), fall speed 4 and a floor facing up, this is (3, -4, 0); restitution
        // 0.5 and friction 0.9 turn it into (2.7, 2, 0). Friction is the share kept, not lost.
        const Vec3f effective(p.velocity.x, p.velocity.y - p.verticalSpeed, p.velocity.z);
        const Vec3f along = plane.normal * Vec3f::Dot(effective, plane.normal);
        p.velocity = along * -emitter.restitution + (effective - along) * emitter.friction;
        // Already part of the new velocity; keeping it would count the fall twice.
        p.verticalSpeed = 0.0f;
    }
}

// Cuts the live list into runs of at most kGroupRun neighbours in list order, not by distance. A
// group holds a first index and a count, so it is valid only while the list stays unchanged.
void SuperSpray_Z::GroupParticles(const ParticlesManager_Z& manager, const ParticleReservation& record,
                                  EmitterInstance& instance)
{
    int used = 0;
    int32_t index = record.liveFirst;
    while (index >= 0 && used < EmitterInstance::kMaxGroups) {
        const int32_t first = index;
        Vec3f low = manager.Element(index).shownPosition;
        Vec3f high = low;
        uint16_t count = 0;
        while (index >= 0 && count < kGroupRun) {
            const Vec3f& shown = manager.Element(index).shownPosition;
            low = Vec3f(MinF(low.x, shown.x), MinF(low.y, shown.y), MinF(low.z, shown.z));
            high = Vec3f(MaxF(high.x, shown.x), MaxF(high.y, shown.y), MaxF(high.z, shown.z));
            ++count;
            index = manager.Element(index).next;
        }
        ParticleGroup& group = instance.groups[used++];
        // Sphere around the run's bounding box: corners (0, 0, 0) and (2, 4, 4) give centre (1, 2,
        // 2) and radius 3.
        group.sphere.centre = (low + high) * 0.5f;
        group.sphere.radius = (high - low).Length() * 0.5f;
        group.first = static_cast<int16_t>(first);
        group.count = count;
    }
    // Ends the list when there is room. A full array has no end mark, so a reader must also stop
    // at kMaxGroups.
    if (used < EmitterInstance::kMaxGroups)
        instance.groups[used].first = -1;
}
