/*
 * Hands every caller the same switches object, created zeroed on first use.
 */
#include "engine/kernel/DynamicsSwitches.h"

DynamicsSwitches& GetDynamicsSwitches()
{
    static DynamicsSwitches switches;
    return switches;
}
