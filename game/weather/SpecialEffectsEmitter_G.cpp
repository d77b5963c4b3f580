/*
 * Runs the life of an emitter's particles: spawning, moving, retiring and handing them over for
 * drawing. Update first advances the live particles, then spawns by the mode in spawnMode and last
 * checks the auto-stop limits. Spawn builds a particle from the current value of each range and
 * redraws the ranges afterwards, so the values for the next particle are already waiting.
 * Retirement goes through RetireParticle, whether it comes from age, distance or recycling, and
 * may start a fade instead of removing. The emitter's position is shared state: distance spawning
 * moves it for a while, because Spawn and the methods it calls read it.
 */
#include "game/weather/SpecialEffectsEmitter_G.h"

#include "engine/maths/WellRandom.h"
#include "engine/render/VertexFormat.h"
#include "game/agents/LocalPlayer.h"
#include "game/weather/SpecialEffectsManager_G.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

// A jump longer than 20 units is not inherited by the particles.
constexpr float kEmitterJumpSq = 400.0f;
// The square of 200 units. It limits spawning without kSpawnFar and is also the distance beyond
// which kExpiresFar particles expire.
constexpr float kEmitterNearSq = 40000.0f;
// The square of 1000 units, used for spawning with kSpawnFar.
constexpr float kEmitterFarNearSq = 1000000.0f;
constexpr float kEmitterWalkEpsilon = 0.000001f;
constexpr float kEmitterFadeLife = 5.0f;
constexpr uint32_t kEmitterModeMask = 0xF;
constexpr size_t kEmitterGrowth = 8;

// The default rectangle of an emitter without a material: the whole texture.
constexpr float kEmitterWholeTexture[4] = {0.0f, 0.0f, 1.0f, 1.0f};

} // namespace

template <class T>
SpecialEffectsEmitter_G<T>::SpecialEffectsEmitter_G()
{
    // Distance spawning measures from here, so the first walk starts at the emitter itself.
    lastSpawnPosition = position;
}

template <class T>
SpecialEffectsEmitter_G<T>::~SpecialEffectsEmitter_G() = default;

template <class T>
bool SpecialEffectsEmitter_G<T>::CanShareCluster(int32_t) const
{
    return std::is_same_v<T, SpecialEffectsParticle_G>;
}

template <class T>
void SpecialEffectsEmitter_G<T>::Stop()
{
    SpecialEffectsBaseEmitter_G::Stop();
    if ((particleFlags & kStopClears) != 0)
        particles.clear();
}

template <class T>
void SpecialEffectsEmitter_G<T>::Start()
{
    // Tested before the base Start runs, so it tells the state before the call. An emitter that is
    // already running keeps the distance it has covered since its last spawn.
    if (paused != 0)
        lastSpawnPosition = position;
    SpecialEffectsBaseEmitter_G::Start();
}

template <class T>
void SpecialEffectsEmitter_G<T>::Pause()
{
    // Mode 1 ties a particle to the emitter's position, so without the switch a later SetPosition
    // would still drag it along. Mode 2 matches no case in UpdateParticle and leaves the position
    // alone. The emitter's own motionMode stays 1 for particles spawned later.
    SpecialEffectsBaseEmitter_G::Pause();
    if (motionMode == 1)
        for (T& p : particles)
            p.motionMode = 2;
}

template <class T>
void SpecialEffectsEmitter_G<T>::SetPosition(const Vec3f& p)
{
    // Update takes the difference of these two as the frame's movement, so SetPosition is meant to
    // be called once before each Update. A second call would hide the first move, and a skipped
    // one would count the old move again.
    previousPosition = position;
    position = p;
}

template <class T>
void SpecialEffectsEmitter_G<T>::SetOpacityCurve(ParticleCurve curve, uint16_t param)
{
    opacityCurve = curve;
    opacityCurveParam = param;
}

template <class T>
void SpecialEffectsEmitter_G<T>::SetSizeCurve(ParticleCurve curve, uint16_t param)
{
    sizeCurve = curve;
    sizeCurveParam = param;
}

template <class T>
void SpecialEffectsEmitter_G<T>::Update(float dt)
{
    frameDisplacement = position - previousPosition;
    if (frameDisplacement.LengthSq() > kEmitterJumpSq)
        frameDisplacement = Vec3f();
    // Runs before spawning, so a new particle is first moved and aged in the next frame, and
    // before the pause check, so live particles carry on while the emitter is paused.
    UpdateParticles(dt);
    if (paused != 0)
        return;
    switch (spawnMode & kEmitterModeMask) {
    case kSpawnTimed:
        // The remainder is dropped, so a frame never spawns twice.
        spawnTimer += dt;
        if (spawnTimer > spawnInterval.current) {
            spawnTimer = 0.0f;
            Spawn();
        }
        break;
    case kSpawnByDistance:
        SpawnByDistance();
        break;
    case kSpawnOnce:
        // Spawn sets spawnedSinceStart only when it creates something, so an emitter too far from
        // the player tries again every frame until it is near enough.
        if (spawnedSinceStart == 0)
            Spawn();
        break;
    default:
        break;
    }
    runningTime += dt;
    // Both limits are passed only when exceeded. spawnCount counts particles, not calls of Spawn:
    // with a maximum of 10 and one particle per spawn, the emitter stops after the 11th.
    if ((autoStop & kStopAfterTime) != 0 && runningTime > maxRunningTime)
        Stop();
    else if ((autoStop & kStopAfterCount) != 0 && spawnCount > maxSpawnCount)
        Stop();
}

template <class T>
void SpecialEffectsEmitter_G<T>::SpawnByDistance()
{
    const Vec3f real = position;
    const Vec3f walkStart = lastSpawnPosition;
    const float distance = (walkStart - real).Length();
    // A jump of more than ten of the longest steps is taken as a relocation: measuring restarts at
    // the new place and no trail is laid across the gap.
    if (distance > 10.0f * spawnStep.maximum) {
        lastSpawnPosition = real;
        return;
    }
    // Spawns walk from the position back toward the last spawn point, one step apart; the
    // leftover below one step is not carried over.
    float remaining = distance;
    // With a fixed step of 1, the last spawn at x = 0 and the emitter at x = 3.5, this spawns at
    // 3.5, 2.5 and 1.5 and ends with 0.5 remaining. If the distance is shorter than the first
    // step, nothing changes and it goes on growing over the next frames.
    Vec3f walk = real;
    bool created = false;
    while (spawnStep.current <= remaining) {
        const float step = spawnStep.current;
        // Spawn, IsNear and InitParticle all read position, so it stands at the walk point for the
        // call and is restored after the loop.
        position = walk;
        created = Spawn();
        lastSpawnPosition = walk;
        // Also keeps the division from running with a distance of 0, which a step of 0 or less
        // could otherwise reach.
        if (remaining > kEmitterWalkEpsilon)
            walk += (walkStart - real) * (step / distance);
        remaining -= step;
        spawnStep.Redraw();
        // A step of 0 or less would never end the walk: one spawn is all it gets.
        if (step <= 0.0f)
            break;
    }
    position = real;
    if (created)
        lastSpawnPosition = real;
}

template <class T>
bool SpecialEffectsEmitter_G<T>::IsNear() const
{
    Vec3f player;
    // Without a player there is nothing to measure from, so spawning is allowed.
    if (!GetLocalPlayerPosition(player))
        return true;
    const float limit = (spawnMode & kSpawnFar) != 0 ? kEmitterFarNearSq : kEmitterNearSq;
    return (position - player).LengthSq() <= limit;
}

template <class T>
bool SpecialEffectsEmitter_G<T>::Spawn()
{
    if ((spawnMode & kSpawnAnywhere) == 0 && !IsNear())
        return false;
    bool created = false;
    for (int32_t k = 0; k < particlesPerSpawn; ++k) {
        // The array is in spawn order, so the first recyclable particle found is the oldest. If it
        // fades out, RetireParticle keeps it and replaces its flags, so the array can grow past
        // kRecycleFrom while fades run.
        if ((particleFlags & SpecialEffectsParticle_G::kRecyclable) != 0 && particles.size() >= kRecycleFrom) {
            for (size_t i = 0; i < particles.size(); ++i) {
                if ((particles[i].flags & SpecialEffectsParticle_G::kRecyclable) != 0) {
                    RetireParticle(i);
                    break;
                }
            }
        }
        // Growing here by a fixed 8 replaces the vector's own growth. It may move the array, so
        // references to particles must not be kept across a Spawn.
        if (particles.size() == particles.capacity())
            particles.reserve(particles.capacity() + kEmitterGrowth);
        particles.emplace_back();
        InitParticle(particles.back());
        // The particle is built in this array only to be initialised, then passed on and removed
        // again. Without a manager it is simply dropped, yet still counts as created.
        if (handOver != 0) {
            if (manager != nullptr)
                manager->HandOverParticle(particles.back(), *this);
            particles.pop_back();
        }
        created = true;
        lastSpawnPosition = position;
        spawnedSinceStart = 1;
        // Done per particle, so the particles of one burst differ from each other.
        DrawNextValues();
    }
    return created;
}

template <class T>
void SpecialEffectsEmitter_G<T>::DrawNextValues()
{
    // The order of the draws is the generator's sequence: it is fixed.
    spawnInterval.Redraw();
    acceleration.Redraw();
    size.Redraw();
    rotation.Redraw();
    rotationSpeed.Redraw();
    colour.Redraw();
    velocity.Redraw();
    spawnOffset.Redraw();
    ribbonLength.Redraw();
    ++spawnCount;
    life.Redraw();
}

template <class T>
void SpecialEffectsEmitter_G<T>::InitParticle(T& p)
{
    constexpr bool kRibbon = std::is_same_v<T, SpecialEffectsRibbon_G>;
    p.birthTime = effectsClock;
    p.opacityCurve = opacityCurve;
    p.sizeCurve = sizeCurve;
    if constexpr (!kRibbon) {
        p.opacityCurveParam = opacityCurveParam;
        p.sizeCurveParam = sizeCurveParam;
    }
    p.flags = particleFlags;
    p.motionMode = motionMode;
    p.position = position + spawnOffset.current;
    // In modes 3 and 4 the origin is the starting point of the path; in mode 1 it is the offset
    // that UpdateParticle adds to the emitter's position.
    p.origin = motionMode == 3 || motionMode == 4 ? p.position : spawnOffset.current;
    p.rotation = rotation.current;
    p.rotationSpeed = rotationSpeed.current;
    p.acceleration = acceleration.current;
    p.velocity = velocity.current;
    p.life = life.current;
    p.size = size.current;
    p.colour[0] = FloatToHalf(colour.current.x);
    p.colour[1] = FloatToHalf(colour.current.y);
    p.colour[2] = FloatToHalf(colour.current.z);
    p.baseOpacity = colour.current.w;
    if constexpr (kRibbon) {
        p.segmentLength = ribbonLength.current;
        p.ResetPoints();
    } else {
        const float* rect = kEmitterWholeTexture;
        // A material index that is unset or outside the table falls back to the whole texture.
        if (manager != nullptr && fxMaterial >= 0 && static_cast<size_t>(fxMaterial) < manager->fxMaterials.size())
            rect = manager->fxMaterials[static_cast<size_t>(fxMaterial)].rect;
        // The rectangle holds u, v, width and height. With {0.5, 0, 0.25, 1}, offset 0 and scale
        // 1, u runs from 0.5 to 0.75 and v from 0 to 1.
        float u0 = rect[0] + p.textureOffset;
        float u1 = rect[0] + p.textureOffset + p.textureScale * rect[2];
        // The random number is drawn only when the flag is set, so changing the flag shifts the
        // generator's sequence for everything drawn later.
        if ((drawFlags & kDrawMirrorHalf) != 0 && NextWellRandom() < 0)
            std::swap(u0, u1);
        p.textureRect[0] = FloatToHalf(u0);
        p.textureRect[1] = FloatToHalf(rect[1]);
        p.textureRect[2] = FloatToHalf(u1);
        p.textureRect[3] = FloatToHalf(rect[1] + rect[3]);
    }
}

template <class T>
void SpecialEffectsEmitter_G<T>::UpdateParticles(float dt)
{
    // Looks at the array before this frame's removals, so a stopping emitter is marked finished
    // one update after its last particle went.
    if (particles.empty() && stopping != 0)
        finished = 1;
    Vec3f player;
    const bool hasPlayer = GetLocalPlayerPosition(player);
    size_t i = 0;
    while (i < particles.size()) {
        UpdateParticle(particles[i], i, dt);
        // A trail record's update may emit the next record, which can move the array.
        T& p = particles[i];
        if (((p.flags & SpecialEffectsParticle_G::kExpiresWithAge) != 0 && p.life < p.age) ||
            ((p.flags & SpecialEffectsParticle_G::kExpiresFar) != 0 && hasPlayer &&
             (p.position - player).LengthSq() > kEmitterNearSq))
            p.expired = 1;
        // After a removal the next particle has moved into slot i, so the index must stay. A
        // particle re-armed for its fade is still there and is stepped over.
        if (p.expired != 0 && RetireParticle(i))
            continue;
        ++i;
    }
}

template <class T>
bool SpecialEffectsEmitter_G<T>::RetireParticle(size_t index)
{
    T& p = particles[index];
    // Replacing the flags drops kFadesOut, so when the particle's age passes 5 seconds the second
    // call falls through to the erase. Clearing expired keeps it from being retired again at once.
    if ((p.flags & SpecialEffectsParticle_G::kFadesOut) != 0) {
        p.flags = SpecialEffectsParticle_G::kExpiresWithAge;
        p.age = 0.0f;
        p.opacityCurve = &ParticleCurveFadeOut;
        p.life = kEmitterFadeLife;
        p.expired = 0;
        return false;
    }
    // Erasing shifts the later particles down and keeps the spawn order that recycling relies on.
    particles.erase(particles.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

template <class T>
void SpecialEffectsEmitter_G<T>::UpdateParticle(T& p, size_t, float dt)
{
    switch (p.motionMode) {
    case 0:
        p.position += p.velocity * dt;
        break;
    case 1:
        p.position = p.origin + position;
        break;
    // The origin follows the emitter's movement, then the path of case 3 is laid from it.
    case 4:
        p.origin += frameDisplacement;
        [[fallthrough]];
    case 3:
        // Worked out from the origin and the age rather than step by step, so rounding does not
        // add up. With velocity 2, acceleration -1 and age 2, the offset is 4 - 2 = 2.
        p.position = p.origin + p.velocity * p.age + p.acceleration * (p.age * p.age * 0.5f);
        break;
    default:
        break;
    }
    p.rotation += p.rotationSpeed * dt;
    p.Update(dt);
}

template <class T>
void SpecialEffectsEmitter_G<T>::Draw(SpecialEffectsManager_G& m)
{
    const int32_t count = ParticleCount();
    // The branch is chosen at compile time, since each call takes a different particle type; the
    // last one serves the trail records.
    if constexpr (std::is_same_v<T, SpecialEffectsParticle_G>)
        m.AppendParticles(particles.data(), count, drawLayer, fxMaterial, drawFlags);
    else if constexpr (std::is_same_v<T, SpecialEffectsQuad_G>)
        m.AppendQuads(particles.data(), count, drawLayer, fxMaterial);
    else if constexpr (std::is_same_v<T, SpecialEffectsRibbon_G>)
        m.AppendRibbons(particles.data(), count, drawLayer, fxMaterial, drawFlags);
    else
        m.AppendRibbonTrails(particles.data(), count, drawLayer, fxMaterial);
}

// The member templates are defined in this file, and the header declares these instances extern. A
// new particle kind therefore needs a line in both places, or its users will not link.
template class SpecialEffectsEmitter_G<SpecialEffectsParticle_G>;
template class SpecialEffectsEmitter_G<SpecialEffectsQuad_G>;
template class SpecialEffectsEmitter_G<SpecialEffectsRibbon_G>;
template class SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>;
