/*
 * Stores a player's identity in fixed-size fields, with the name kept terminated so that GetName
 * can copy up to its end.
 */
#include "platform/os/WinPlayerDataSet_Z.h"

#include <algorithm>
#include <cstring>

void WinPlayerDataSet_Z::Reset()
{
    PlayerDataSet_Z::Reset();
    idWords[0] = idWords[1] = 0;
    name[0] = '\0';
}

bool WinPlayerDataSet_Z::GetName(char* out)
{
    std::memcpy(out, name, std::strlen(name) + 1);
    return true;
}

bool WinPlayerDataSet_Z::GetId(uint64_t& out)
{
    // Widened before the shift, because shifting a 32-bit value by 32 is undefined.
    out = idWords[0] | (static_cast<uint64_t>(idWords[1]) << 32);
    return true;
}

void WinPlayerDataSet_Z::Set(uint64_t id, std::string_view text)
{
    idWords[0] = static_cast<uint32_t>(id);
    idWords[1] = static_cast<uint32_t>(id >> 32);
    const size_t count = std::min(text.size(), sizeof(name) - 1);
    std::memcpy(name, text.data(), count);
    name[count] = '\0';
}
