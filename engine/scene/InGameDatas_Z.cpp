/*
 * Turns a description text into items appended to those already held, then resets the viewport
 * index and calls OnItemsLoaded, which like LoadItems is empty here.
 */
#include "engine/scene/InGameDatas_Z.h"

#include "engine/kernel/Log_Z.h"

InGameDatas_Z::~InGameDatas_Z() = default;

void InGameDatas_Z::LoadItems(const char*)
{
}

void InGameDatas_Z::OnItemsLoaded()
{
}

void InGameDatas_Z::ReadItems(std::string_view description, const ItemDescriptionReader::Lookups& lookups)
{
    ItemDescriptionReader reader(description, lookups);
    InGameItem item;
    while (reader.ReadItem(item)) {
        // Tested before the add; the items read so far stay and OnItemsLoaded still runs.
        if (items.GetCount() == DynArray_Z<InGameItem>::kMaxCount) {
            LogF(kLogChannel, 0, ">? InGameDatas_Z: more than %u items, the rest is skipped", items.GetCount());
            break;
        }
        items.Add(item);
    }
    viewportIndex = kDefaultViewport;
    OnItemsLoaded();
}
