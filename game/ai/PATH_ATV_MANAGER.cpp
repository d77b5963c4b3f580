/*
 * Keeps the searches in a slot list and advances them each frame over one shared cell cache.
 * Update first settles which ground the cache reads; RunFrame then refills the cell budget and
 * hands out node expansions. An id stays good while its search lives, because a live search never
 * changes slot.
 */
#include "game/ai/PATH_ATV_MANAGER.h"

#include "engine/play/GameWorld.h"
#include "engine/play/Game_Z.h"
#include "engine/world/World_Z.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

PATH_ATV_MANAGER::PATH_ATV_MANAGER() = default;
PATH_ATV_MANAGER::~PATH_ATV_MANAGER() = default;

void PATH_ATV_MANAGER::Update(float dt)
{
    ObjectGame_Z::Update(dt);
    if (givenGround == nullptr) {
        const Game_Z* game = ResolveGame();
        auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
        auto* generated = dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world));
        NodeWorld* objects =
            world != nullptr && generated != nullptr ? GameWorld::AsNodeWorld(world->GetHandle()) : nullptr;
        // The cache compares only the ground's address, which is &worldGround before and after a
        // world change, so it has to be emptied here.
        if (generated != worldGround.world || objects != worldGround.objects) {
            worldGround.world = generated;
            worldGround.objects = objects;
            cache.Clear();
        }
        worldGround.placedRoot = generated != nullptr ? generated->subRootNode : Handle_Z();
        cache.SetGround(generated != nullptr ? &worldGround : nullptr);
    }
    RunFrame();
}

void PATH_ATV_MANAGER::RunFrame()
{
    cache.budget = kFrameCellBudget;
    const int32_t count = SearchCount();
    if (count == 0)
        return;
    const int32_t share = kFrameExpansions / count;
    int32_t left = 0;
    for (const auto& search : searches) {
        if (search != nullptr)
            left = search->Expand(share + left);
    }
    // The first pass carries unused expansions forward only: 3 searches get 200 each, and 50 left
    // by the first give the second 250. This pass offers what the last one left to the earlier
    // searches.
    for (const auto& search : searches) {
        if (search != nullptr)
            left = search->Expand(left);
    }
}

int32_t PATH_ATV_MANAGER::NewSearch()
{
    size_t slot = 0;
    while (slot < searches.size() && searches[slot] != nullptr)
        ++slot;
    if (slot == searches.size())
        searches.emplace_back();
    searches[slot] = std::make_unique<PATH_ATV_FINDER>(params, cache);
    return static_cast<int32_t>(slot);
}

void PATH_ATV_MANAGER::ReleaseSearch(int32_t id)
{
    if (id < 0 || id >= SlotCount())
        return;
    searches[static_cast<size_t>(id)].reset();
    // Only empty slots at the end go; dropping one between live searches would shift the ids after
    // it.
    while (!searches.empty() && searches.back() == nullptr)
        searches.pop_back();
}

PATH_ATV_FINDER* PATH_ATV_MANAGER::Search(int32_t id) const
{
    return id >= 0 && id < SlotCount() ? searches[static_cast<size_t>(id)].get() : nullptr;
}

int32_t PATH_ATV_MANAGER::SearchCount() const
{
    int32_t count = 0;
    for (const auto& search : searches)
        count += search != nullptr ? 1 : 0;
    return count;
}

void PATH_ATV_MANAGER::SetGround(PathAtvGround* ground)
{
    givenGround = ground;
    worldGround.world = nullptr;
    worldGround.objects = nullptr;
    cache.SetGround(ground);
    cache.Clear();
}
