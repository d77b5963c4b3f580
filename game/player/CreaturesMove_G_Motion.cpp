/*
 * Works out a creature's velocity for each step and keeps its footstep particles in line with the
 * ground it is on. StepStateVelocity is the centre: it combines speed and motion vector, adds the
 * fall while the creature is off the ground, and passes the result to SetVelocity. The stopping
 * and gravity methods prepare or replace that result. Falling depends on the kOnGround flag, and
 * the fall figures come from the agent, reading as 0 when there is none.
 */
#include "game/player/CreaturesMove_G.h"

#include "engine/agents/ParticlesAgent_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/ScalarMath.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/GameParticleMgr_G.h"
#include "game/player/CreatureHooks.h"
#include "game/player/FootstepEffectTable.h"
#include "game/player/PlayerAgents.h"

#include <cmath>

namespace {

constexpr int32_t kEntryExcessThreshold = 121;
constexpr int32_t kEntryExcessGain = 123;
constexpr int32_t kEntryVerticalDamping = 124;
constexpr uint32_t kGroundClassShift = 16;
constexpr uint32_t kGroundClassMask = 0xF;

float HorizontalLength(const Vec3f& v)
{
    return std::sqrt(v.x * v.x + v.z * v.z);
}

} // namespace

float CreaturesMove_G::CreatureParam(int32_t n)
{
    CacheAgentAndNode();
    return agent != nullptr ? agent->GetParamEntry(n) : 0.0f;
}

float CreaturesMove_G::FallAcceleration()
{
    CacheAgentAndNode();
    return agent != nullptr ? agent->GetParamValue103() : 0.0f;
}

// Applies only when the four material bits from bit 16 hold the value 1: 0x10000 qualifies,
// 0x20000 does not. With a secondaryLimit of 8 and a threshold of 5 the excess is 3; a limit under
// the threshold gives 0, never a negative value.
float CreaturesMove_G::GetGroundExcess()
{
    if (((groundMaterial >> kGroundClassShift) & kGroundClassMask) != 1)
        return 0.0f;
    return std::max(0.0f, secondaryLimit - CreatureParam(kEntryExcessThreshold));
}

void CreaturesMove_G::StepStateVelocity(float dt)
{
    const float s = GetAgentSpeed();
    Vec3f wanted(s * motionVectors[0].x, 0.0f, s * motionVectors[0].z);
    Vec3f horizontal(commandedVelocity.x, 0.0f, commandedVelocity.z);
    // Both the commanded and the wanted speed must be small before a player is stopped dead.
    // Testing only the commanded one would hold back a player who is just starting to move.
    if (IsPlayer() && HorizontalLength(horizontal) < kStandStillShare * s &&
        HorizontalLength(wanted) < kStandStillShare * s) {
        horizontal = Vec3f();
        wanted = Vec3f();
    }
    // Facing follows the velocity already commanded, not the new wanted one.
    SetWantedFacing(horizontal);
    Vec3f next(wanted.x, commandedVelocity.y, wanted.z);
    if ((moveFlags & kOnGround) != 0) {
        next.y = 0.0f;
    } else {
        // Takes the lower of the commanded and the estimated vertical speed. A commanded rise of 3
        // with an estimate of 0 continues from 0, so a rise that did not happen is not carried on.
        next.y = std::min(next.y, estimatedVelocity.y);
        const float excess = GetGroundExcess();
        if ((frameFlags & kFrameFixedFall) != 0) {
            // Sets the fall speed afresh at every step, whereas the last branch adds to it and so
            // accelerates.
            next.y = -(FallAcceleration() * dt);
        } else if (excess > 0.0f) {
            next.y += excess * CreatureParam(kEntryExcessGain) * dt;
            next.y = DampFloatTowardsClamped(next.y, 0.0f, CreatureParam(kEntryVerticalDamping), dt);
        } else {
            next = next + downDirection * (FallAcceleration() * dt);
        }
    }
    const CreatureHooks& hooks = GetCreatureHooks();
    // Comes after the fall has been worked out, so a held player loses the vertical speed as well.
    if (IsPlayer() && hooks.cutSceneHoldsPlayers != nullptr && hooks.cutSceneHoldsPlayers())
        next = Vec3f();
    SetVelocity(next);
}

void CreaturesMove_G::StopAndFall(float dt)
{
    const Vec3f stopped(0.0f, commandedVelocity.y, 0.0f);
    SetVelocity(stopped);
    SetWantedFacing(stopped);
    // Must come before StepStateVelocity, which builds its wanted velocity from motionVectors[0];
    // otherwise the old direction would set the creature moving again.
    ClearMotionVectors();
    StepStateVelocity(dt);
}

// Adds the fall without looking at kOnGround, unlike StepStateVelocity, so the downward speed is
// applied on the ground too.
void CreaturesMove_G::MoveWithGravity(const Vec3f& horizontal, float dt)
{
    const Vec3f v = Vec3f(horizontal.x, commandedVelocity.y, horizontal.z) + downDirection * (FallAcceleration() * dt);
    SetVelocity(v);
    SetWantedFacing(v);
    ClearMotionVectors();
}

// Does its work once per kFootstepPeriod and returns early in between. At each pass every table
// row is tested against the ground and state bits, and its effect is either stopped or woken and
// played again. Without a particle manager the timer does not advance.
void CreaturesMove_G::UpdateFootstepEffects(float dt, uint32_t extraGround, uint32_t stateWord)
{
    GameParticleMgr_G* particles = GameParticleMgr_G::Current();
    if (particles == nullptr)
        return;
    footstepTimer += dt;
    if (footstepTimer < kFootstepPeriod)
        return;
    footstepTimer = 0.0f;
    CacheAgentAndNode();
    const uint32_t ground = extraGround | groundMaterial;
    const uint32_t state = stateWord | ((moveFlags & kOnGround) != 0 ? kFootstepStateOnGround : 0u);
    EffectRequest request;
    request.owner = node != nullptr ? node->GetHandle() : Handle_Z();
    for (int32_t i = 0; i < kFootstepEffectCount; ++i) {
        const FootstepEffect& effect = kFootstepEffectTable[i];
        request.key = NameKeyOf(effect.name);
        // Table row i owns bit i of footstepRunning, so the table must not grow beyond the 32 bits
        // of the word.
        const uint32_t bit = 1u << i;
        if (beyond15 != 0 || !effect.Matches(ground, state)) {
            particles->StopEffect(request);
            footstepRunning &= ~bit;
            continue;
        }
        ParticlesAgent_Z* made = particles->GetOrCreate(request);
        if (made == nullptr)
            continue;
        // Cleared and set again around the wake-up: the agent wakes now, not with its owner.
        made->ClearFlags(AgentFlags::NoAutoWake);
        made->WakeUp();
        made->SetFlags(AgentFlags::NoAutoWake);
        made->AttachTo(Handle_Z(), request.owner, -1);
        if ((effect.anyState & kFootstepStartsFresh) != 0)
            made->StartParticles();
        else
            made->ResetParticles();
        particles->MarkRunning(request);
        footstepRunning |= bit;
    }
}

void CreaturesMove_G::StopAllEffects()
{
    CacheAgentAndNode();
    if (GameParticleMgr_G* particles = GameParticleMgr_G::Current(); particles != nullptr && node != nullptr)
        particles->StopNodeEffects(node->GetHandle(), false);
}

void CreaturesMove_G::StepFromControls(float dt)
{
    WalkStep(Vec3f(controls.directionA.x, 0.0f, controls.directionA.z), dt);
}

void CreaturesMove_G::RunStep(float dt, uint32_t extraGround, uint32_t stateWord)
{
    UpdateFootstepEffects(dt, extraGround, stateWord);
}

void CreaturesMove_G::BringToRest()
{
    ClearMotionVectors();
    SetVelocity(Vec3f());
    commandedVelocity = Vec3f();
    // The same bit that CreaturesState_G::Enter sets when a behaviour state takes the mover's
    // motion.
    moveFlagsHigh |= 0x10;
    RequestGroundQuery();
}
