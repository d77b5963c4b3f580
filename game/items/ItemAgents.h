#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/agents/LodAgent_Z.h"
#include "engine/agents/PhysAgent_Z.h"
#include "game/agents/AgentKindFlags.h"
#include "game/agents/BaseAgent_G.h"
#include "game/agents/GameAgentClass.h"

#include <cstdint>

// The world items' agents in their least form: their class tables and the defaults their
// creators set. Created by the class manager; main thread.

/// The physics item base: flags 0x4480, without BaseAgent_G's mover flag; each item class makes
/// its own rigid body in its Init.
class IT_DYNBASE_G : public GameAgentClass<IT_DYNBASE_G, PhysAgent_Z> {
public:
    static constexpr uint32_t kDefaultFlags = 0x4480;
    /// Items wake within 75 units.
    static constexpr float kItemActivationDistanceSq = 5625.0f;
    IT_DYNBASE_G();
    /// The thrown agent's Init, without a level-of-detail mover; the hit count cleared.
    void Init() override;
    int32_t GetHitCount() const { return hitCount; }

protected:
    int32_t hitCount = 0;
};

/// A dynamic prop: a rigid body ("IT_DYNOBJMove_G") that the physics world of its world steps.
class IT_DYNOBJ_G : public GameAgentClass<IT_DYNOBJ_G, IT_DYNBASE_G> {
public:
    IT_DYNOBJ_G();
    /// The item's Init, then its body made by class name and bound to it.
    void Init() override;
};

class IT_DYNCOLLECT_G : public GameAgentClass<IT_DYNCOLLECT_G, IT_DYNOBJ_G> {
public:
    int32_t collectA = 0;
    int32_t collectB = 0;
};
class IT_DYNCOLLECT1_G : public GameAgentClass<IT_DYNCOLLECT1_G, IT_DYNCOLLECT_G> {};
class IT_DYNCOLLECT2_G : public GameAgentClass<IT_DYNCOLLECT2_G, IT_DYNCOLLECT_G> {};

/// BaseAgent_G without the mover flag: the creators of these classes clear it.
template <class Self, class Base = BaseAgent_G>
class NoMoverAgent : public GameAgentClass<Self, Base> {
public:
    NoMoverAgent() { this->flags &= ~BaseAgent_G::kMakesMover; }
};

class IT_Pilot : public NoMoverAgent<IT_Pilot> {};
class IT_DynPilot_G : public GameAgentClass<IT_DynPilot_G, IT_DYNBASE_G> {};
class F14_G : public GameAgentClass<F14_G, Agent_Z> {};
class IT_BIRD_G : public GameAgentClass<IT_BIRD_G, Agent_Z> {};
class ROLLING_BUSH_G : public GameAgentClass<ROLLING_BUSH_G, IT_DYNOBJ_G> {};
class IT_POWERJOB_G : public GameAgentClass<IT_POWERJOB_G, BaseAgent_G> {};
class IT_SPINCOLLECT : public GameAgentClass<IT_SPINCOLLECT, BaseAgent_G> {};
class IT_LIVERY : public NoMoverAgent<IT_LIVERY, IT_SPINCOLLECT> {};
class IT_YURN : public GameAgentClass<IT_YURN, IT_SPINCOLLECT> {};
class IT_PANORAMAPOINT : public GameAgentClass<IT_PANORAMAPOINT, IT_SPINCOLLECT> {};
class IT_DECORMESH_G : public GameAgentClass<IT_DECORMESH_G, Agent_Z> {};
class IT_DECORDYNMESH_G : public GameAgentClass<IT_DECORDYNMESH_G, GameAgent_G> {};
class IT_MAGNET : public GameAgentClass<IT_MAGNET, Agent_Z> {};

/// Registered under AnimatedAgent_Z; the engine's animated agent is not built yet.
class IT_ANIMATED : public GameAgentClass<IT_ANIMATED, Agent_Z> {
public:
    IT_ANIMATED();
    /// Marks the agent as an animated world item that event volumes may start.
    void Init() override;
    /// Set once an event volume started the item: it starts only once.
    uint8_t started = 0;
};

/// Registered under LodAgent_Z: the LodAgent_Z defaults without flags 0x19.
class IT_Helico : public GameAgentClass<IT_Helico, LodAgent_Z> {
public:
    IT_Helico();
};

class IT_SOUND : public GameAgentClass<IT_SOUND, Agent_Z> {};
class ObjectAgent_G : public NoMoverAgent<ObjectAgent_G> {};

class IT_BREAKBASE_G : public GameAgentClass<IT_BREAKBASE_G, Agent_Z> {
public:
    IT_BREAKBASE_G();
};

class IT_COLLECT_G : public GameAgentClass<IT_COLLECT_G, ObjectAgent_G> {};

class IT_Stone_G : public GameAgentClass<IT_Stone_G, IT_DYNBASE_G> {
public:
    int32_t stoneItem = 1;
};

class IT_Break : public GameAgentClass<IT_Break, Agent_Z> {
public:
    IT_Break();
};

class IT_Debris : public GameAgentClass<IT_Debris, IT_DYNBASE_G> {};
class IT_SmallDebris : public GameAgentClass<IT_SmallDebris, IT_Debris> {};
