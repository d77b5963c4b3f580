#pragma once

#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/agents/OwnBehaviorTable.h"

/// An animated agent for a level-of-detail model whose skin has dynamic bones: a player (and its
/// secondary dynamics) with no behaviour of its own. Created by the class manager; main thread.
class LodDynAgent_Z : public OwnBehaviorTable<LodDynAgent_Z, AnimatedAgent_Z> {
public:
    static constexpr uint32_t kLodDynFlags = 0x44C0;

    LodDynAgent_Z() { flags |= kLodDynFlags; }
};
