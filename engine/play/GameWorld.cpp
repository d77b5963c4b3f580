/*
 * Resolves world handles on demand and passes the request to the World_Z behind them; no state is
 * kept here between calls. A handle that is empty or names an object of another class casts to
 * null, and the request then ends in a no-op, false, null or an empty handle. Draw puts the
 * world's own draw between two passes over its manipulator list. Library, sun light and removal
 * requests go through gData and depend on its managers being there instead.
 */
#include "engine/play/GameWorld.h"

#include "engine/kernel/Globals.h"
#include "engine/scene/ManipulatorSceneDraw_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadHandle_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/WorldManager_Z.h"
#include "engine/world/World_Z.h"

namespace {

World_Z* WorldOf(Handle_Z handle)
{
    return dynamic_cast<World_Z*>(handle.Get());
}

} // namespace

NodeWorld* GameWorld::AsNodeWorld(Handle_Z world)
{
    return dynamic_cast<NodeWorld*>(world.Get());
}

Node_Z* GameWorld::GetRoot(Handle_Z world)
{
    const World_Z* resolved = WorldOf(world);
    return resolved != nullptr ? resolved->GetRoot() : nullptr;
}

Handle_Z GameWorld::FindObjectByKey(Handle_Z world, NameKey_Z key)
{
    const World_Z* resolved = WorldOf(world);
    return resolved != nullptr ? resolved->FindObjectByKey(key) : Handle_Z();
}

// The object grid covers [min, min + cells × cell size] on each axis.
bool GameWorld::GetGridCentre(Handle_Z world, Vec3f& out)
{
    World_Z* resolved = WorldOf(world);
    const SeadHandle_Z* grid = resolved != nullptr ? resolved->GetDisplayGrid() : nullptr;
    // out is untouched on false, so a caller that ignores the result, as Game_Z::Start does, keeps
    // the value it passed in.
    if (grid == nullptr || !grid->IsSetUp())
        return false;
    // Far edges first, then the midpoint: min X 0 with 8 columns of 25 ends at 200, and the centre
    // X is 100.
    const float maxX = grid->GetMinX() + static_cast<float>(grid->GetColumns()) * grid->GetCellWidth();
    const float maxZ = grid->GetMinZ() + static_cast<float>(grid->GetRows()) * grid->GetCellDepth();
    out = Vec3f((grid->GetMinX() + maxX) * 0.5f, 0.0f, (grid->GetMinZ() + maxZ) * 0.5f);
    return true;
}

void GameWorld::Activate(Handle_Z world)
{
    if (World_Z* resolved = WorldOf(world))
        resolved->Activate();
}

void GameWorld::Deactivate(Handle_Z world)
{
    if (World_Z* resolved = WorldOf(world))
        resolved->Deactivate();
}

void GameWorld::Update(Handle_Z world, float dt)
{
    if (World_Z* resolved = WorldOf(world))
        resolved->Update(dt);
}

void GameWorld::Reset(Handle_Z world)
{
    if (World_Z* resolved = WorldOf(world))
        resolved->Reset();
}

void GameWorld::SetViews(Handle_Z world, int32_t count, int32_t first)
{
    if (World_Z* resolved = WorldOf(world)) {
        resolved->viewCount = count;
        resolved->firstView = first;
    }
}

void GameWorld::AddManipulator(Handle_Z world, Handle_Z manipulator)
{
    World_Z* resolved = WorldOf(world);
    if (resolved == nullptr)
        return;
    // A handle listed twice would have its scene-draw hooks called twice per draw, so a second add
    // is ignored.
    for (const Handle_Z& listed : resolved->manipulators)
        if (listed == manipulator)
            return;
    resolved->AddManipulator(manipulator);
}

void GameWorld::RemoveManipulator(Handle_Z world, Handle_Z manipulator)
{
    World_Z* resolved = WorldOf(world);
    if (resolved == nullptr)
        return;
    // Leaves right after the first match: RemoveAt changes the list under the index, and
    // AddManipulator does not list a handle twice.
    for (uint32_t i = 0; i < resolved->manipulators.GetCount(); ++i) {
        if (resolved->manipulators[i] == manipulator) {
            resolved->manipulators.RemoveAt(i);
            return;
        }
    }
}

Handle_Z GameWorld::GetFirstZone(Handle_Z world)
{
    const World_Z* resolved = WorldOf(world);
    if (resolved == nullptr || resolved->zoneObjects.GetCount() == 0)
        return Handle_Z();
    return resolved->zoneObjects[0];
}

void GameWorld::SetGeneratedWorldVectors(Handle_Z, const Vec3f&, const Vec3f&)
{
}

namespace {

/// The world's active scene-draw manipulators, before or after the world draw.
void CallSceneDraws(const World_Z& world, DrawContext& context, bool before)
{
    for (uint32_t i = 0; i < world.manipulators.GetCount(); ++i) {
        auto* hook = dynamic_cast<ManipulatorSceneDraw_Z*>(world.manipulators[i].Get());
        // Tested anew in both passes, so a hook switched on or off during the world draw gets only
        // one of its two calls.
        if (hook == nullptr || !hook->IsActive())
            continue;
        if (before)
            hook->BeforeWorldDraw(context);
        else
            hook->AfterWorldDraw(context);
    }
}

} // namespace

void GameWorld::Draw(Handle_Z world, DrawContext& context)
{
    World_Z* resolved = WorldOf(world);
    if (resolved == nullptr)
        return;
    // Both passes run in list order, so the hooks do not nest: with A before B the order is A, B,
    // world, A, B.
    CallSceneDraws(*resolved, context, true);
    resolved->Draw(context);
    CallSceneDraws(*resolved, context, false);
}

Handle_Z GameWorld::FindLibraryObject(NameKey_Z key)
{
    return gData.systemDatas != nullptr ? gData.systemDatas->FindLibObject(key, 0) : Handle_Z();
}

Handle_Z GameWorld::GetDefaultSunLight()
{
    return gData.systemDatas != nullptr ? gData.systemDatas->DefaultSunLight : Handle_Z();
}

void GameWorld::Remove(Handle_Z world, bool flush)
{
    if (gData.worldManager != nullptr)
        gData.worldManager->RemoveWorld(world, flush);
}
