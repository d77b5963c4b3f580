#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

class Player_G;
struct Odometer;
struct PilotLookSave;

/// What the player and its mover ask of the game module, which lives above them: the shared
/// dummy-teleport record of the game commands, the world's logic agent for the players' commands,
/// whether play runs, the players' input template, the level flow's placement and respawn of the
/// player, its in-game layer and the career odometer. The module installs its implementation at
/// start-up and takes it out at shutdown; without one nothing teleports, no command is taken, a
/// player gets no input context and drives no distance. Main thread.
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

    /// The input context template that a player's context copies (the game's action set); -1 none.
    virtual int32_t PlayerInputTemplate() { return -1; }
    /// The local player's in-game layer switches its input to menu navigation (true) or play.
    virtual void SetMenuInputMode(bool) {}
    /// The level flow takes the player that has just been placed in its world: the generated
    /// world is asked, paused, for the ground around it.
    virtual void PlacePlayer(Player_G&) {}
    /// The level agent puts the player on the level's respawn point while one is pending; true
    /// when it placed the player.
    virtual bool SnapPlayerToRespawn(Player_G&) { return false; }
    /// Shows the player's in-game layer on the view slot; a negative slot hides it.
    virtual void ShowInGameLayer(Player_G&, int32_t) {}
    /// The career odometer; null without one.
    virtual Odometer* GetOdometer() { return nullptr; }
    /// Whether a mission runs (its distance goes to the odometer's second pair).
    virtual bool IsMissionRunning() { return false; }
    /// The pilot's looks that the career keeps; null without one.
    virtual PilotLookSave* GetPilotLookSave() { return nullptr; }
    /// The game mode whose pilot wears the motorbike defaults (mode 2).
    virtual bool IsBikeMode() { return false; }

    static PlayerServices* Current() { return current; }
    /// Installs services (null takes them out).
    static void Install(PlayerServices* services) { current = services; }

private:
    static inline PlayerServices* current = nullptr;
};
