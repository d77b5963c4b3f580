#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/FastRandom.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/Manipulator_Z.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/agents/GameAgentClass.h"

#include <cstdint>

class Node_Z;

/// The jet's mover: parked and hidden while its wait timer counts up to the interval of parameter
/// entry 80, then launched on a straight line through the point 300 ahead of the local player's
/// vehicle, at entry 81's speed and entry 82's height above the terrain, with its engine sound;
/// hidden and parked again once past its end point. Needs a generated world and a player's
/// vehicle. Created by its agent; main thread; metres and seconds.
class F14Move_G : public Manipulator_Z {
public:
    static constexpr int32_t kIntervalEntry = 80;
    static constexpr int32_t kSpeedEntry = 81;
    static constexpr int32_t kHeightEntry = 82;
    /// The first pass comes this long after the start.
    static constexpr float kFirstPass = 45.0f;
    /// The pass crosses the point this far ahead of the player and runs this far on each side.
    static constexpr float kAhead = 300.0f;
    static constexpr float kHalfPass = 1200.0f;
    static constexpr float kHeightDamping = 1.05f;
    /// The near and far distances of the engine sound.
    static constexpr float kSoundNear = 300.0f;
    static constexpr float kSoundFar = 1200.0f;
    /// The symbol of the engine sound in the jet's sound bank.
    static constexpr int32_t kEngineSound = 0;

    /// The wait timer at entry 80 minus 45 (0 at least), the fields cleared.
    void Init() override;
    void Reinit() override {}
    void Update(float dt) override;
    /// Starts a pass; false without a player's vehicle.
    bool LaunchJet();

    /// Seconds parked, counting up; -1 while flying.
    float waitTimer = 0.0f;
    Vec3f position;
    Vec3f endPoint;
    Vec3f velocity;
    SoundVoiceRef voice;
    Handle_Z owner;
    FastRandom random;

protected:
    /// The terrain's base height under the point; false without a generated world.
    virtual bool BaseHeight(const Vec3f& point, float& out) const;
    /// The local player's vehicle origin and forward direction; false without one.
    virtual bool FindPlayer(Vec3f& origin, Vec3f& forward) const;
    /// Uniform in [0, 1), from the jet's own generator (the engine's shared one paces the AI).
    virtual float Random();
    /// The owner's node; null without one.
    virtual Node_Z* OwnerNode() const;

private:
    void StartSound(const Node_Z& node);
    void StopSound();
};

/// The jet that crosses the sky now and then: an agent whose mover (F14Move_G) does the flying.
class F14_G : public GameAgentClass<F14_G, Agent_Z> {
public:
    /// The node's sound distances while the agent is in a world.
    static constexpr float kSoundNear = 300.0f;
    static constexpr float kSoundFar = 1202.0f;

    /// Event 0 applied, the mover made and bound, flags 0x24000 set and 0x40000 cleared, awake.
    void Init() override;
    bool Mark() override;
    /// The agent's reset, flags 0x20000 set and 0x40000 cleared, the mover restarted, awake.
    void Reset() override;
    /// Enters the world, activates the mover (once), sets the node's sound distances; a parked jet's
    /// node is hidden.
    void AddToWorld(Handle_Z worldHandle) override;

    Handle_Z mover;
};
