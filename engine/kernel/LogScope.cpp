#include "engine/kernel/LogScope.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"

#include <cstdio>

LogScope::LogScope(uint64_t channelBits) : channels(channelBits)
{
    gData.logChannels |= channels;
    std::snprintf(text, sizeof(text), " From %s", " ");
}

LogScope::~LogScope()
{
    // The level mask is 32 bits wide: the low word of the channel value selects the output.
    const auto mask = static_cast<uint32_t>(gData.logChannels & 0xFFFFFFFFu);
    LogConsoleF(mask, 0, "%s", text);
    gData.logChannels &= ~channels;
}
