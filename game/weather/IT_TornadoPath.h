#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "game/weather/TornadoAgents.h"

#include <cstdint>

class Node_Z;

/// A tornado path placed by a level designer: the children of its node are the points of the
/// path. Its mover ("IT_TornadoPathMove", made at Init) spawns a small tornado at the first point
/// while the local player is near and a storm tornado is about, and hands it the path. Every path
/// that is in a world is listed in the class's registry. Created by the class manager; main thread;
/// metres, metres per second.
class IT_TornadoPath : public TornadoClass<IT_TornadoPath, BaseAgent_G> {
public:
    static constexpr float kDefaultPlayerDistance = 200.0f;
    static constexpr float kDefaultSpeed = 10.0f;
    static constexpr uint32_t kClearedFlags = 0x40000;
    static constexpr uint32_t kInitFlags = 0x8020000;
    static constexpr uint32_t kAwakeFlag = 0x20000;

    /// Leaves the registry.
    ~IT_TornadoPath() override;
    /// The base agent's initialisation, its mover, its flags and the default distance and speed; awake.
    void Init() override;
    /// Enters the registry and the world; awake; "PLAYERDIST" and "SPEED" of its node's parameters
    /// replace the defaults when present, used as read.
    void AddToWorld(Handle_Z worldHandle) override;
    /// Leaves the registry, then the world.
    void RemoveFromWorld() override;

    /// Reads "PLAYERDIST" and "SPEED" (first value, C-locale decimal) from the node's parameter texts
    /// over the defaults.
    void ReadParameters();
    /// The same from a node's texts (null: the defaults).
    static void ReadParameters(const Node_Z* node, float& playerDistance, float& speed);

    /// The paths in a world, in the order they entered.
    static const DynArray_Z<IT_TornadoPath*>& Paths() { return paths; }

    /// Half the distance from the path within which the player makes it spawn its tornado.
    float playerDistance = kDefaultPlayerDistance;
    /// The speed handed to the tornado.
    float speed = kDefaultSpeed;

private:
    static void Register(IT_TornadoPath* path);
    static void Unregister(IT_TornadoPath* path);
    static inline DynArray_Z<IT_TornadoPath*> paths;
};
