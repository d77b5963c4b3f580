#include "game/career/HubInfo.h"

std::vector<HubInfo>& HubInfo::List()
{
    static std::vector<HubInfo> hubs;
    return hubs;
}

const HubInfo* HubInfo::At(int32_t index)
{
    const std::vector<HubInfo>& hubs = List();
    if (index < 0 || static_cast<size_t>(index) >= hubs.size())
        return nullptr;
    return &hubs[static_cast<size_t>(index)];
}

const HubInfo* HubInfo::FindHubByUID(int32_t uid)
{
    for (const HubInfo& hub : List()) {
        if (hub.number == uid)
            return &hub;
    }
    return nullptr;
}

const HubInfo* HubInfo::FindHubByNameKey(uint32_t key)
{
    for (const HubInfo& hub : List())
        if (hub.nameKey == key)
            return &hub;
    return nullptr;
}
