#pragma once

#include "engine/agents/MovingAgent_Z.h"
#include "engine/agents/ThrowParams.h"
#include "engine/kernel/Handle_Z.h"

#include <cstdint>

/// A moving agent that can be picked up and thrown: its move is an "ObjectThrow_Z", it keeps
/// two links to the objects it is tied to, and its throw behaviour marks it thrown (flag
/// 0x10000) between message 68 and message 69. Created by the class manager; main thread.
class Throwable_Z : public OwnBehaviorTable<Throwable_Z, MovingAgent_Z> {
public:
    /// Init makes an "ObjectThrow_Z".
    static constexpr uint32_t kFlagMakesThrowMove = 0x8;
    /// Messages of the throw behaviour.
    static constexpr int32_t kMsgThrowStart = 68;
    static constexpr int32_t kMsgThrowEnd = 69;
    static constexpr int32_t kMsgDropA = 72;
    static constexpr int32_t kMsgDropB = 73;

    Throwable_Z();

    void Init() override;
    /// As the animated agent's, then both links are cleared.
    void Reset() override;
    bool GetLinkA(Handle_Z& out) const override;
    bool GetLinkB(Handle_Z& out) const override;
    void SetLinkA(Handle_Z handle) override;
    void SetLinkB(Handle_Z handle) override;

    /// The throw behaviour, answering the behaviour request codes.
    virtual int32_t BehaviorThrowMsgs(BehaviorCode code, BehaviorInstance* instance);
    virtual void ClearLinks();
    virtual void OnThrowHook(int32_t argument);
    virtual void OnThrowStart();
    virtual void OnThrowEnd();
    /// The thrown mover's parameters: the common values, then this class's gravity and speeds.
    virtual void InitThrowParams(ThrowParams& params);

    static int32_t ThrowEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kThrowBehavior{&ThrowEntry};
    static void DeclareBehaviors(ABC_Agent& prototype);

    /// The parameters handed to the thrown mover.
    ThrowParams throwParams;

protected:
    /// Whether the move still carries an object.
    bool MoveCarries() const;
    void RunMakeMoves();

private:
    Handle_Z linkA;
    Handle_Z linkB;
};
