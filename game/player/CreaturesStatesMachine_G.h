#pragma once

#include "engine/maths/Vec3f.h"
#include "game/agents/ControlRecord.h"
#include "game/agents/StatesMachine_G.h"

#include <cstdint>

class CreaturesMove_G;
class Enemies_G;
struct CreatureStepContext;

/// The request-word bits that the behaviour states read and set on a creature's mover
/// (CreaturesMove_G::frameFlags). The impact bits last one update.
namespace CreatureRequest {
constexpr uint32_t kImpactA = 0x2;
constexpr uint32_t kSeen = 0x10;
constexpr uint32_t kNoticed = 0x40;
constexpr uint32_t kImpactB = 0x100;
constexpr uint32_t kPunched = 0x800;
constexpr uint32_t kHitNear = 0x1000;
constexpr uint32_t kHitCharge = 0x2000;
constexpr uint32_t kHitBounce = 0x4000;
/// Every bit that sends an enemy to IMPACTENEMIES.
constexpr uint32_t kImpacts = kImpactA | kImpactB | kPunched | kHitNear | kHitCharge | kHitBounce;
static_assert(kImpacts == 0x7902);
} // namespace CreatureRequest

/// The base of the sixteen behaviour states of a creature: time since entry, the last frame time
/// and control record, the animation rate and the owning mover; the triggers that decide when a
/// creature notices and attacks its target (the mover of its world's first player). Made and
/// owned by a CreaturesStatesMachine_G; main thread; seconds, world units.
class CreaturesState_G : public StateTemplate_G {
public:
    void Enter(void* context) override;
    /// Prepare, then the step's frame time and record are kept and the time grows; true.
    bool Update(void* context) override;
    /// The per-update set-up of the mover's flags; true.
    virtual bool Prepare();

    /// The mover of the first player of the creature's world; null when none resolves.
    CreaturesMove_G* GetTarget() const;
    /// The creature as an enemy; null for any other creature.
    Enemies_G* GetEnemy() const;
    bool ShouldNotice() const;
    bool CanNearAttack() const;
    bool CanChargeAttack() const;
    bool CanBounceAttack() const;
    bool AttackSucceeded() const;
    bool IsImpacted() const;

    /// Asks the machine for the state; the update that asks then ends with false.
    bool GoTo(int32_t state);
    /// Plays the animation key from its start, blended over 0.2 s, and records it on the mover.
    void Play(int32_t key);
    /// The mover's current animation length.
    float AnimLength() const;

    float total = 0.0f;
    float frameTime = 0.0f;
    ControlRecord record;
    float rate = 1.0f;
    CreaturesMove_G* mover = nullptr;

protected:
    /// Whether the common entry also takes the mover's motion flag and clears its pending
    /// animation (all states but INIT, INACTIVE and IMPACTENEMIES).
    virtual bool SetsMotionOnEntry() const { return true; }
};

/// The base of the four states of a creature that rides a vehicle: its update takes the creature
/// out of the world's collisions.
class CreaturesDynState_G : public CreaturesState_G {
public:
    bool Prepare() override;

    int32_t privateWords[2] = {};
};

/// The behaviour machine of a creature's mover: which animation its body plays, whether it
/// walks, stands, follows its vehicle or attacks. Its sixteen states are made by index for the
/// machine's mover. Created by class name by the mover (CreateMachines); main thread.
class CreaturesStatesMachine_G : public StatesMachine_G {
public:
    static constexpr int32_t kStateCount = 16;
    static constexpr int32_t kInit = 0;
    static constexpr int32_t kInactive = 1;
    static constexpr int32_t kRun = 2;
    static constexpr int32_t kWait = 3;
    static constexpr int32_t kDynWait = 4;
    static constexpr int32_t kDynRun = 5;
    static constexpr int32_t kDynEveWait = 6;
    static constexpr int32_t kDynEveRun = 7;
    static constexpr int32_t kNoticed = 8;
    static constexpr int32_t kNearAttack = 9;
    static constexpr int32_t kAttackSuccess = 10;
    static constexpr int32_t kAttackCharge = 11;
    static constexpr int32_t kAttackBounce = 12;
    static constexpr int32_t kImpactEnemies = 13;
    static constexpr int32_t kAttackChargeSlide = 14;
    static constexpr int32_t kAttackChargeImpact = 15;

    ~CreaturesStatesMachine_G() override { Reset(); }
    StateTemplate_G* CreateState(int32_t index) override;
    void DestroyState(StateTemplate_G* state) override { delete state; }
    const char* GetStateName(int32_t index) const override;

    /// The mover that owns the machine, handed to every state it makes.
    CreaturesMove_G* mover = nullptr;
};

/// Makes the behaviour state of that index (0 to 15) for the mover; null for any other index.
CreaturesState_G* MakeCreatureState(int32_t index);
