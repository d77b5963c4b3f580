#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

class Player_G;

/// What the player and its mover ask of the game module, which lives above them: the shared
/// dummy-teleport record of the game commands, the world's logic agent for the players' commands,
/// and whether play runs. The module installs its implementation at start-up and takes it out at
/// shutdown; without one nothing teleports and no command is taken. Main thread.
class PlayerServices {
public:
    /// The teleport target: -1 none, kNamedTarget the stored name, else the index of a child.
    static constexpr int32_t kNoTarget = -1;
    static constexpr int32_t kNamedTarget = 0xffff;

    virtual ~PlayerServices() = default;
    /// "ActiveTeleport" switched teleporting on.
    virtual bool IsTeleportOn() = 0;
    /// The shared target that "GotoDummyTeleport" sets and the first mover to reach it consumes.
    virtual int32_t& TeleportTarget() = 0;
    /// The name a named target looks for.
    virtual const char* TeleportName() = 0;
    /// The node of the "DUMMY_TELEP" agent; null when the level has none.
    virtual Handle_Z FindTeleportDummy() = 0;
    /// Play runs for the player's world: its game has an index, the module is not paused and the
    /// front layer is not in its closing state.
    virtual bool IsPlayRunning(const Player_G& player) = 0;
    /// Hands a command to the logic agent of the player's world; false when it has none or it
    /// takes no commands, else its answer in answer.
    virtual bool RunLogicCommand(const Player_G& player, int32_t command, const int32_t* arguments, bool& answer) = 0;

    static PlayerServices* Current() { return current; }
    /// Installs services (null takes them out).
    static void Install(PlayerServices* services) { current = services; }

private:
    static inline PlayerServices* current = nullptr;
};
