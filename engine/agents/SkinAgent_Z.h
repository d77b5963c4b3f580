#pragma once

#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/agents/BehaviorEntry.h"
#include "engine/agents/OwnBehaviorTable.h"

/// An animated agent for a skinned model: it starts on its bank's animation 0 and, on message
/// 78, plays its bank's animation 5 and tells itself (message 79) when that animation is over.
/// Created by the class manager; main thread.
class SkinAgent_Z : public OwnBehaviorTable<SkinAgent_Z, AnimatedAgent_Z> {
public:
    static constexpr uint32_t kSkinFlags = 0x10004480;
    static constexpr int32_t kMsgReact = 78;
    static constexpr int32_t kMsgReactDone = 79;
    static constexpr int32_t kStartAnimIndex = 0;
    static constexpr int32_t kReactAnimIndex = 5;

    SkinAgent_Z() { flags |= kSkinFlags; }

    static void DeclareBehaviors(ABC_Agent& prototype);
    /// The reaction: the reaction animation played at once and message 79 posted to the agent
    /// after its duration (a pending 79 is cancelled first).
    void React();

private:
    static int32_t SkinEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kSkinBehavior{&SkinEntry};
    int32_t OnBehaviorMessage(BehaviorCode code, BehaviorInstance* instance);
    /// Plays the bank animation at once, without blend, looping when its own loop flag says so;
    /// its duration (0 when it does not resolve).
    float PlayBankAnim(int32_t index);
};
