#pragma once

#include "engine/agents/InGameItem.h"
#include "engine/agents/ItemDescriptionReader.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/scene/ManipulatorDraw_Z.h"

#include <string_view>

/// An in-game data layer: the interface items that one viewport shows, read from a description
/// text. The game's layers derive from it to build their HUD and menu pages from the items and to
/// draw them; the base draws nothing. Made through the class manager; main thread.
class InGameDatas_Z : public ManipulatorDraw_Z {
public:
    static constexpr uint32_t kItemGrowth = 8;

    ~InGameDatas_Z() override;

    /// Reads the items of the description text loaded under path; nothing when no loaded object
    /// has that path.
    virtual void LoadItems(const char* path);
    /// Called once the items of a description are read; the game's layers build their pages here.
    virtual void OnItemsLoaded();

    /// Appends every item of a description text to the items, then makes the layer draw on the
    /// full-screen viewport and calls OnItemsLoaded.
    void ReadItems(std::string_view description, const ItemDescriptionReader::Lookups& lookups);

    uint32_t GetItemCount() const { return items.GetCount(); }
    const InGameItem& GetItem(uint32_t index) const { return items[index]; }

protected:
    DynArray_Z<InGameItem, kItemGrowth> items;
};
