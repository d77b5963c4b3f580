#pragma once

#include "engine/kernel/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"
#include "game/agents/BaseAgent_G.h"
#include "game/agents/GameAgentClass.h"

#include <cstdint>

// The vehicle's agent and the manager of the vehicles in their least form. Created by the
// class manager; main thread.

/// A player's vehicle; in its least form the teleport that the vehicle dynamics carry out when
/// they next step: the target (world units) and the request that starts it.
class MVehicle_G : public GameAgentClass<MVehicle_G, BaseAgent_G> {
public:
    Vec3f teleportTarget{0.0f, 0.0f, 0.0f};
    uint8_t teleportRequest = 0;
};
class MVehicle_Manager_G : public ObjectGame_Z {};
