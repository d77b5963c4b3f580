/*
 * Answers queries about a game world with neutral results: only AsNodeWorld looks at its handle,
 * while the other queries return null, false or a default handle and the actions have no effect.
 */
#include "engine/scene/GameWorld.h"

#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"

NodeWorld* GameWorld::AsNodeWorld(Handle_Z world)
{
    // Null when the handle has no object or its object is not a NodeWorld.
    return dynamic_cast<NodeWorld*>(world.Get());
}

Node_Z* GameWorld::GetRoot(Handle_Z)
{
    return nullptr;
}

Handle_Z GameWorld::FindObjectByKey(Handle_Z, NameKey_Z)
{
    return Handle_Z();
}

bool GameWorld::GetGridCentre(Handle_Z, Vec3f&)
{
    // The output vector is left unwritten, so its content means nothing after this answer.
    return false;
}

void GameWorld::Activate(Handle_Z)
{
}

void GameWorld::Deactivate(Handle_Z)
{
}

void GameWorld::Update(Handle_Z, float)
{
}

void GameWorld::Reset(Handle_Z)
{
}

void GameWorld::SetViews(Handle_Z, int32_t, int32_t)
{
}

void GameWorld::AddManipulator(Handle_Z, Handle_Z)
{
}

void GameWorld::RemoveManipulator(Handle_Z, Handle_Z)
{
}

Handle_Z GameWorld::GetFirstZone(Handle_Z)
{
    return Handle_Z();
}

void GameWorld::SetGeneratedWorldVectors(Handle_Z, const Vec3f&, const Vec3f&)
{
}

void GameWorld::Draw(Handle_Z, DrawContext&)
{
}

void GameWorld::Remove(Handle_Z, bool)
{
}

Handle_Z GameWorld::FindLibraryObject(NameKey_Z)
{
    return Handle_Z();
}
