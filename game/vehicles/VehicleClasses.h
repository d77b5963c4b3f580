#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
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
    static constexpr int kCommandArguments = 3;

    /// A command its player sends (17: the tutorial starts); in its least form the vehicle keeps
    /// the last one and its arguments.
    void ReceiveCommand(int32_t command, const int32_t (&arguments)[kCommandArguments])
    {
        lastCommand = command;
        for (int i = 0; i < kCommandArguments; ++i)
            lastArguments[i] = arguments[i];
    }

    /// Its player was placed elsewhere (a dummy, a respawn point): the vehicle follows; in its
    /// least form it keeps the placement and counts the notifications.
    void NotifyPlaced(const Vec3f& position, const Quat& rotation)
    {
        placedPosition = position;
        placedRotation = rotation;
        ++placedCount;
    }

    Vec3f teleportTarget{0.0f, 0.0f, 0.0f};
    uint8_t teleportRequest = 0;
    Vec3f placedPosition{0.0f, 0.0f, 0.0f};
    Quat placedRotation;
    int32_t placedCount = 0;
    int32_t lastCommand = -1;
    int32_t lastArguments[kCommandArguments] = {-1, -1, -1};
};
class MVehicle_Manager_G : public ObjectGame_Z {};
