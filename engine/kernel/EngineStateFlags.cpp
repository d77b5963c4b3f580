/*
 * Hands every caller the same state word, which starts with no bit set.
 */
#include "engine/kernel/EngineStateFlags.h"

EngineStateFlags& GetEngineStateFlags()
{
    static EngineStateFlags flags;
    return flags;
}
