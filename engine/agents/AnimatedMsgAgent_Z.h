#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/agents/OwnBehaviorTable.h"

#include <cstdint>

/// An agent that reads animation symbols out of the messages it receives: the current
/// message's value indexes the animation manager's symbol-bank tables. Created by the class
/// manager; main thread.
class AnimatedMsgAgent_Z : public OwnBehaviorTable<AnimatedMsgAgent_Z, Agent_Z> {
public:
    /// Values at or above this carry no animation.
    static constexpr int32_t kSymbolLimit = 512;

    /// The entry of symbol table 0 at the current message value masked to 0..511; the default
    /// entry when the table is shorter.
    int32_t GetAnimBank() const;
    /// The entry of symbol table 1 at the current message value, unmasked; the default entry
    /// for indexes past the table or above 511.
    int32_t GetAnimBank2() const;
    /// The entry of symbol table 0 at index, or the default entry.
    static int32_t GetAnimBankAt(int32_t index);
    bool MsgCarriesAnim() const;
};
