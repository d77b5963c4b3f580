/*
 * Ties a game-wide manager to its game's world: activating or deactivating the manager does the
 * same to the world. The world is looked up through the stored game handle on each call, so
 * SetGame has to come first.
 */
#include "engine/play/ObjectGame_Z.h"

#include "engine/play/GameWorld.h"
#include "engine/play/Game_Z.h"

void ObjectGame_Z::Activated()
{
    GameWorld::Activate(GetWorld());
}

void ObjectGame_Z::Deactivated()
{
    GameWorld::Deactivate(GetWorld());
}

void ObjectGame_Z::Update(float)
{
}

void ObjectGame_Z::SetGeneratedWorldVectors(const Vec3f& first, const Vec3f& second, float)
{
    GameWorld::SetGeneratedWorldVectors(GetWorld(), first, second);
}

void ObjectGame_Z::SetGame(const Handle_Z* gameHandle)
{
    game = gameHandle != nullptr ? *gameHandle : Handle_Z();
}

void ObjectGame_Z::AddObject(Handle_Z)
{
}

void ObjectGame_Z::RemoveObject(Handle_Z)
{
}

void ObjectGame_Z::AgentLeft(Handle_Z)
{
}

void ObjectGame_Z::OnPlayerPlaced(const PlayerPlacement&)
{
}

void ObjectGame_Z::SetViews(int32_t count, int32_t first)
{
    viewCount = count;
    firstView = first;
}

// Null when the handle resolves to nothing or to another class; GetWorld then returns an empty
// handle.
Game_Z* ObjectGame_Z::ResolveGame() const
{
    return dynamic_cast<Game_Z*>(game.Get());
}

Handle_Z ObjectGame_Z::GetWorld() const
{
    const Game_Z* owner = ResolveGame();
    return owner != nullptr ? owner->GetWorld() : Handle_Z();
}
