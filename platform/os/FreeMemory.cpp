/*
 * Scales sysinfo's counts, which are in units of mem_unit, to 64-bit bytes.
 */
#include "platform/os/FreeMemory.h"

#include <sys/sysinfo.h>

uint64_t GetFreeMemory()
{
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return 0;
    return (static_cast<uint64_t>(info.freeram) + info.freeswap) * info.mem_unit;
}
