#include "engine/kernel/NetManager_Z.h"

#include "engine/kernel/Globals.h"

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
        component->UpdateFirst(dt);
}

void NetManager_Z::UpdateSecond(float dt)
{
    for (auto& component : components)
        component->UpdateSecond(dt);
}

void NetManager_Z::AddComponent(std::unique_ptr<NetComponent_Z> component)
{
    components.push_back(std::move(component));
}

void NetManager_Z::Destroy()
{
    components.clear();
}
