#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Handle_Z.h"

#include <cstdint>

/// The engine's player agent: an agent that drives one mover, which stands for it in the game's
/// object lists and which the player's camera follows. Game_Z::AddPlayer makes one when the
/// game module gives no agent of the asked class. Created by the class manager; main thread.
class LodAgent_Z : public Agent_Z {
public:
    /// Agent flags that a player made by the game clears.
    static constexpr uint32_t kFlagsClearedForPlayer = 0x10 | 0x80;

    /// Applies the agent's start behaviours, then makes its mover.
    void Init() override;
    bool Mark() override;
    /// Binds the node and hands it to the mover.
    void SetNode(Handle_Z nodeHandle) override;
    void SyncMove() override;
    /// Enters the game as a moving agent: its mover joins the game's object lists in place of its node.
    void AddToWorld(Handle_Z gameHandle) override;
    void RemoveFromWorld() override;

    virtual void SetPlayerIndex(int32_t index);
    virtual void SetPlayerIndexB(int32_t index);
    virtual void SetPlayerOption(int32_t option);
    /// The viewport that shows the player; the mover carries it for the camera that follows it.
    virtual void SetViewIndex(int32_t index);

    Handle_Z GetMove() const { return move; }
    int32_t GetPlayerIndex() const { return playerIndex; }
    int32_t GetPlayerIndexB() const { return playerIndexB; }
    int32_t GetPlayerOption() const { return playerOption; }
    int32_t GetViewIndex() const { return viewIndex; }

private:
    Handle_Z move;
    Handle_Z game;
    int32_t playerIndex = -1;
    int32_t playerIndexB = -1;
    int32_t playerOption = 0;
    int32_t viewIndex = -1;
};
