#pragma once

#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/kernel/Handle_Z.h"

#include <cstdint>

class ObjectMove_Z;

/// An animated agent whose physical motion belongs to a move manipulator: the move follows the
/// node, enters and leaves the world with the agent and sleeps and wakes with it. Created by
/// the class manager; main thread.
class MovingAgent_Z : public OwnBehaviorTable<MovingAgent_Z, AnimatedAgent_Z> {
public:
    /// Init makes an "ObjectMove_Z".
    static constexpr uint32_t kFlagMakesObjectMove = 0x1;
    /// Set once a move is bound.
    static constexpr uint32_t kFlagHasMove = 0x8000000;
    /// Keeps the move awake through Sleep (set while the agent is thrown).
    static constexpr uint32_t kFlagThrown = 0x10000;

    MovingAgent_Z();

    void Init() override;
    bool Mark() override;
    void Sleep() override;
    void WakeUp() override;
    void SetNode(Handle_Z nodeHandle) override;
    void SyncMove() override;
    /// Enters the world as a moving agent: its move joins the game's object lists in place of its node.
    void AddToWorld(Handle_Z worldHandle) override;
    void RemoveFromWorld() override;
    void RemoveFromWorldKeepNode() override;

    /// Binds a move: it learns the agent's handle and flag 0x8000000 is set.
    void SetMove(Handle_Z moveHandle);
    Handle_Z GetMove() const { return move; }

protected:
    ObjectMove_Z* Move() const;
    /// Makes a move of the class and binds it; the handle stays 0 when the class cannot be created.
    void MakeMove(const char* className);

    Handle_Z move;
};
