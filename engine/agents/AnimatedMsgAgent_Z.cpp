/*
 * Turns the value of the current message into an index and looks it up in the animation manager's
 * symbol tables.
 */
#include "engine/agents/AnimatedMsgAgent_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/anim/AnimationManager_Z.h"

#include <cmath>

namespace {

int32_t SymbolEntry(int table, int32_t index)
{
    const AnimationManager_Z* manager = gData.animationManager;
    if (manager == nullptr)
        return 0;
    const auto& entries = manager->symbolBanks[table];
    // An index outside the table or the limit gets the manager's default entry; 0 is the answer
    // without a manager.
    if (index < 0 || index >= AnimatedMsgAgent_Z::kSymbolLimit || static_cast<size_t>(index) >= entries.size())
        return manager->defaultSymbolBank;
    return entries[static_cast<size_t>(index)];
}

int32_t MessageIndex(float value)
{
    return static_cast<int32_t>(std::trunc(value));
}

} // namespace

int32_t AnimatedMsgAgent_Z::GetAnimBank() const
{
    // A value of 513.7 truncates to 513 and masks to 1; -1 masks to 511.
    return SymbolEntry(0, MessageIndex(GetMsgValue()) & (kSymbolLimit - 1));
}

int32_t AnimatedMsgAgent_Z::GetAnimBank2() const
{
    // Without the mask, 513 is not wrapped and gets the default entry.
    return SymbolEntry(1, MessageIndex(GetMsgValue()));
}

int32_t AnimatedMsgAgent_Z::GetAnimBankAt(int32_t index)
{
    return SymbolEntry(0, index);
}

bool AnimatedMsgAgent_Z::MsgCarriesAnim() const
{
    return GetMsgValue() < static_cast<float>(kSymbolLimit);
}
