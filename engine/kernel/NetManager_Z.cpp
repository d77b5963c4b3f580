/*
 * Keeps a list of network objects, newest first, and passes Tick and Update to them in that order.
 * Each entry pairs the pointer used for calls with an owner, which is empty for borrowed objects.
 */
#include "engine/kernel/NetManager_Z.h"

#include "engine/kernel/Globals.h"

#include <algorithm>

NetObject_Z::~NetObject_Z() = default;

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

void NetManager_Z::Tick(float dt)
{
    for (auto& entry : objects)
        entry.object->Tick(dt);
}

void NetManager_Z::Update(float dt)
{
    for (auto& entry : objects)
        entry.object->Update(dt);
}

void NetManager_Z::AddObject(std::unique_ptr<NetObject_Z> object)
{
    if (!object)
        return;
    // Taken before the move, which leaves object null.
    NetObject_Z* raw = object.get();
    objects.insert(objects.begin(), Entry{raw, std::move(object)});
}

void NetManager_Z::AddBorrowedObject(NetObject_Z& object)
{
    // The caller keeps ownership and must remove the object before destroying it.
    objects.insert(objects.begin(), Entry{&object, nullptr});
}

bool NetManager_Z::RemoveObject(const NetObject_Z& object)
{
    const auto found =
        std::find_if(objects.begin(), objects.end(), [&](const Entry& entry) { return entry.object == &object; });
    if (found == objects.end())
        return false;
    // This destroys an owned object, so the caller's reference is then dangling; a borrowed one
    // lives on.
    objects.erase(found);
    return true;
}

void NetManager_Z::Destroy()
{
    objects.clear();
}
