#pragma once

#include "engine/agents/LodAgent_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "game/agents/GameAgentClass.h"

#include <cstdint>

struct BoostGauge;

/// The base of the game's moving agents (players, creatures, tornadoes, pick-ups, vehicles): an
/// engine level-of-detail agent marked as a game agent, whose initialisation makes its mover when
/// flag kMakesMover asks ("VehiculeMove_Z" with kFlagVehicleMove too, else "LodMove_Z") and
/// which restarts (reset, mover re-initialised) on message 115. Created by the class manager;
/// main thread.
class BaseAgent_G : public GameAgentClass<BaseAgent_G, LodAgent_Z> {
public:
    /// The flag that makes BaseAgent_G's initialisation create a movement manipulator.
    static constexpr uint32_t kMakesMover = 0x10;
    /// Flags every BaseAgent_G starts with.
    static constexpr uint32_t kDefaultFlags = 0x4490;
    /// Bit of the kind flag word that marks a game agent: the item manager calls Reactivate and
    /// Deactivate on the instances it spawns and releases.
    static constexpr uint32_t kGameAgentKind = 0x1;
    static constexpr int32_t kMsgRestart = 115;

    BaseAgent_G();
    /// The throwable's initialisation with the mover of the flags, then the restart behaviour.
    void Init() override;

    /// Whether the agent is in a state of its own that others must respect; false here.
    virtual bool IsSpecialState() const { return false; }
    /// The item manager released (Deactivate) or spawned (Reactivate) the agent's instance; the
    /// creature and vehicle classes take it out of play and put it back.
    virtual void Deactivate() {}
    virtual void Reactivate() {}
    /// Waits for message 115, then resets the agent and re-initialises its mover.
    virtual int32_t BehaviorRestartOnMsg(BehaviorCode code, BehaviorInstance* instance);
    static int32_t RestartEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kRestartBehavior{&RestartEntry};
    static void DeclareBehaviors(ABC_Agent& prototype);

    /// The agent's own word: zero after construction.
    uint32_t ownWord = 0;

    /// Each step of the vehicle the agent rides hands it the vehicle's reference point and
    /// orientation; nothing here, the player keeps its body there.
    virtual void FollowVehicle(const Quat& rotation, const Vec3f& position);
    /// The boost heat gauge the agent keeps (a player's, in its movement manipulator); none here.
    virtual BoostGauge* GetBoostGauge() { return nullptr; }
    /// Whether the agent's mover found play suspended at its last update (a player's mover asks
    /// every frame); false here.
    virtual bool IsMoverGameplaySuspended() const { return false; }
};

/// An engine agent of the game's own, without a mover, with the game classes' behaviour
/// operations; the base of the dynamic decor meshes.
class GameAgent_G : public GameAgentClass<GameAgent_G, Agent_Z> {
public:
    /// The flag the physics world also gives the owners of its bodies.
    static constexpr uint32_t kGameAgentFlag = 0x20000000;
    /// Event key 0 applied, then the game agent's flag.
    void Init() override
    {
        Agent_Z::Init();
        SetFlags(kGameAgentFlag);
    }
    /// What the condition switches call on a game event; nothing here.
    virtual void OnGameEvent() {}
};
