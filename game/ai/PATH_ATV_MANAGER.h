#pragma once

#include "engine/play/ObjectGame_Z.h"
#include "game/ai/PATH_FINDER.h"
#include "game/ai/PathAtvGround.h"

#include <cstdint>
#include <memory>
#include <vector>

/// The game's terrain grid searches, run a little every frame: 600 node expansions a frame shared
/// by the searches in list order (what one leaves goes to the next) and 100 cell computations a
/// frame shared through the two cell caches. Searches are made and released by id (an index into
/// its search list; released slots are reused). The ground is the game's generated world unless a
/// tool or test gives its own. Created by the class manager with the game's managers; main thread.
class PATH_ATV_MANAGER : public ObjectGame_Z {
public:
    static constexpr int32_t kFrameExpansions = 600;
    static constexpr float kFrameCellBudget = 100.0f;

    PATH_ATV_MANAGER();
    ~PATH_ATV_MANAGER() override;

    /// Follows the game's generated world (unless a ground was given), then RunFrame.
    void Update(float dt) override;
    /// One frame of every search (see the class).
    void RunFrame();

    /// A new search's id; its cost field all unreached.
    int32_t NewSearch();
    /// Frees the search (an id naming none does nothing).
    void ReleaseSearch(int32_t id);
    /// The search of an id, or null.
    PATH_ATV_FINDER* Search(int32_t id) const;
    /// Live searches.
    int32_t SearchCount() const;
    int32_t SlotCount() const { return static_cast<int32_t>(searches.size()); }

    /// A ground of the caller's (null: the game's world again); the caches are emptied.
    void SetGround(PathAtvGround* ground);
    void SetCellBudget(float budget) { cache.budget = budget; }
    PATH_ATV_Cache& Cache() { return cache; }
    const PathGridParams& Params() const { return params; }

private:
    PathGridParams params;
    PATH_ATV_Cache cache{params};
    std::vector<std::unique_ptr<PATH_ATV_FINDER>> searches;
    GenWorldPathGround worldGround;
    PathAtvGround* givenGround = nullptr;
};
