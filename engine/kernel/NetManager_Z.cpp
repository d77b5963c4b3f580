#include "engine/kernel/NetManager_Z.h"

#include "engine/kernel/Globals.h"

#include <algorithm>

NetComponent_Z::~NetComponent_Z() = default;

NetManager_Z::~NetManager_Z()
{
    Destroy();
}

bool NetManager_Z::Start()
{
    return false;
}

bool NetManager_Z::TryStart()
{
    if (gData.netTransport != nullptr)
        return false;
    return Start();
}

void NetManager_Z::UpdateFirst(float dt)
{
    for (auto& component : components)
        component.component->UpdateFirst(dt);
}

void NetManager_Z::UpdateSecond(float dt)
{
    for (auto& component : components)
        component.component->UpdateSecond(dt);
}

void NetManager_Z::AddComponent(std::unique_ptr<NetComponent_Z> component)
{
    if (!component)
        return;
    NetComponent_Z* raw = component.get();
    components.push_back({raw, std::move(component)});
}

void NetManager_Z::AddBorrowedComponent(NetComponent_Z& component)
{
    components.push_back({&component, nullptr});
}

bool NetManager_Z::RemoveComponent(const NetComponent_Z& component)
{
    const auto found = std::find_if(components.begin(), components.end(),
                                    [&](const Entry& entry) { return entry.component == &component; });
    if (found == components.end())
        return false;
    components.erase(found);
    return true;
}

void NetManager_Z::Destroy()
{
    components.clear();
}
