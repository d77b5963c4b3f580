/*
 * Keeps one play state per emitter of the target node's particle system and takes these states
 * through binding, start, reset, stop and restart. SetTarget must come first, since it sizes the
 * states that the other methods loop over. Start and Reinit end in Restart for every state, Reset
 * only for some.
 */
#include "engine/geometry/SuperSpray_Z.h"

#include "engine/geometry/ParticleEmitter.h"
#include "engine/geometry/ParticlesData_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/WellRandom.h"
#include "engine/scene/Node_Z.h"

int32_t SuperSpray_Z::sprayCount = 0;

SuperSpray_Z::SuperSpray_Z() : random(&SharedWellRandom())
{
    ++sprayCount;
}

SuperSpray_Z::~SuperSpray_Z()
{
    --sprayCount;
}

void SuperSpray_Z::SetTarget(Handle_Z node)
{
    // Must run first: GetData and GetParticles look things up through the node it stores.
    PlayParticles_Z::SetTarget(node);
    boundData = GetData();
    // The data of a node read with its world has no particle systems yet (a cloned node's data
    // gets its own as it is copied): the spray that plays it takes them from the manager.
    if (boundData != nullptr)
        for (EmitterInstance& instance : boundData->instances)
            if (instance.reservation < 0)
                instance.Refresh(gData.particlesManager);
    const Particles_Z* particles = GetParticles();
    const uint32_t count = particles ? static_cast<uint32_t>(particles->emitters.size()) : 0;
    // Every state is rewritten below, so binding again discards all clocks, owed particles and
    // target colours.
    states.SetCount(count, false);
    for (uint32_t i = 0; i < count; ++i) {
        EmitterState& state = states[i];
        const float duration = particles->emitters[i].duration;
        // A duration of 0 gives a rate of 0 rather than an infinite one, so that the tracks
        // are sampled at their start.
        state = EmitterState{0.0f, 0.0f, duration, duration > 0.0f ? 1.0f / duration : 0.0f, 1.0f, 0, 0, 0,
                             Vec3f(), {1, 1, 1}};
    }
}

void SuperSpray_Z::Start()
{
    Reset();
    // Reset passes over stopping emitters and keeps the clock of those already under way; this
    // call takes every emitter to zero and lifts the stop.
    RestartAll(true);
}

void SuperSpray_Z::Reset()
{
    PlayParticles_Z::Reset();
    const Particles_Z* particles = GetParticles();
    for (uint32_t i = 0; i < states.GetCount(); ++i) {
        EmitterState& state = states[i];
        if (state.stopping)
            continue;
        if (state.time != 0.0f) {
            state.cursors[0] = state.cursors[1] = state.cursors[2] = 1;
            continue;
        }
        const bool known = particles && i < particles->emitters.size();
        Restart(state, known ? &particles->emitters[i] : nullptr, true);
    }
}

void SuperSpray_Z::Stop()
{
    PlayParticles_Z::Stop();
    // Reset skips states marked this way, so it does not revive a stopped spray; Start does.
    for (EmitterState& state : states)
        state.stopping = 1;
}

void SuperSpray_Z::Reinit()
{
    PlayParticles_Z::Reinit();
    RestartAll(false);
    const Particles_Z* particles = GetParticles();
    if (!particles)
        return;
    // One emitter that is not one-shot keeps the spray running. A system without emitters falls
    // through and stops as well.
    for (const ParticleEmitter& emitter : particles->emitters)
        if ((emitter.flags & ParticleEmitter::kOneShot) == 0)
            return;
    // Has to follow RestartAll, which clears the stopping marks.
    Stop();
    if (Node_Z* node = GetTargetNode())
        node->Hide(false);
}

void SuperSpray_Z::SetColour(const Vec3f& colour, int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= states.GetCount())
        return;
    // Restart leaves the colour alone, so it survives a replay.
    states[static_cast<uint32_t>(index)].target = colour;
    states[static_cast<uint32_t>(index)].hasTarget = 1;
}

float SuperSpray_Z::GetDuration(int32_t index) const
{
    if (index < 0 || static_cast<uint32_t>(index) >= states.GetCount())
        return 0.0f;
    return states[static_cast<uint32_t>(index)].duration;
}

float SuperSpray_Z::GetTime(int32_t index) const
{
    if (index < 0 || static_cast<uint32_t>(index) >= states.GetCount())
        return 0.0f;
    return states[static_cast<uint32_t>(index)].time;
}

void SuperSpray_Z::Restart(EmitterState& state, const ParticleEmitter* emitter, bool burst)
{
    state.credit = 0.0f;
    state.time = 0.0f;
    state.stopping = 0;
    state.cursors[0] = state.cursors[1] = state.cursors[2] = 1;
    if (burst && emitter && (emitter->flags & ParticleEmitter::kBurst) != 0) {
        float rate[4];
        KeyTrack_SampleVec4(1, rate, emitter->rateTrack, 0.0f);
        // Credit counts particles owed: an amount of 20 with a sampled factor of 0.5 owes 10 at
        // once.
        state.credit = static_cast<float>(emitter->emissionAmount) * rate[2];
    }
}

void SuperSpray_Z::RestartAll(bool burst)
{
    const Particles_Z* particles = GetParticles();
    for (uint32_t i = 0; i < states.GetCount(); ++i) {
        // The node's system is looked up anew and may hold fewer emitters than there are states; a
        // state without an emitter restarts with no burst.
        const bool known = particles && i < particles->emitters.size();
        Restart(states[i], known ? &particles->emitters[i] : nullptr, burst);
    }
}

const Particles_Z* SuperSpray_Z::GetParticles() const
{
    const Node_Z* node = GetTargetNode();
    return node ? dynamic_cast<const Particles_Z*>(node->object) : nullptr;
}

ParticlesData_Z* SuperSpray_Z::GetData() const
{
    const Node_Z* node = GetTargetNode();
    return node ? dynamic_cast<ParticlesData_Z*>(node->datas) : nullptr;
}
