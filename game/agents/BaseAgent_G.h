#pragma once

#include "engine/agents/LodAgent_Z.h"
#include "game/agents/GameAgentClass.h"

#include <cstdint>

/// The base of the game's moving agents (players, creatures, tornadoes, pick-ups): an engine
/// player agent whose initialisation makes a movement manipulator when flag kMakesMover is set.
/// Created by the class manager; main thread.
class BaseAgent_G : public GameAgentClass<BaseAgent_G, LodAgent_Z> {
public:
    /// The flag that makes BaseAgent_G's initialisation create a movement manipulator.
    static constexpr uint32_t kMakesMover = 0x10;
    /// Flags every BaseAgent_G starts with.
    static constexpr uint32_t kDefaultFlags = 0x4490;

    BaseAgent_G();
};

/// An engine agent of the game's own, with the game classes' behaviour operations.
class GameAgent_G : public GameAgentClass<GameAgent_G, Agent_Z> {
};
