/*
 * Turns a loaded description text into interface items. LoadItems finds the text, copies it into
 * memory and supplies the material and font lookups; ReadItems does the parsing, so it also works
 * on text from elsewhere.
 */
#include "engine/agents/InGameDatas_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/File_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/ResourcePath.h"
#include "engine/text/Txt_Z.h"
#include "engine/world/SystemDatas_Z.h"

#include <string>

InGameDatas_Z::~InGameDatas_Z() = default;

void InGameDatas_Z::LoadItems(const char* path)
{
    const ClassManager_Z* classes = gData.classManager;
    if (!classes || !path)
        return;
    auto* description = dynamic_cast<Txt_Z*>(ResourcePath::HandleOfPath(*classes, path, gData.paths[kPathDbRoot]).Get());
    File_Z* file = description ? description->GetFile() : nullptr;
    if (!file)
        return;
    std::string text(file->GetSize(), '\0');
    // The read starts from the beginning wherever the file position was. An empty file skips Read
    // but still reaches ReadItems, so OnItemsLoaded runs with no new items.
    if (!file->SeekFromStart(0) || (!text.empty() && !file->Read(static_cast<uint32_t>(text.size()), text.data())))
        return;
    ItemDescriptionReader::Lookups lookups;
    // Without system datas both lookups stay empty, and the reader then gives null icons and
    // kNoFont.
    if (const SystemDatas_Z* systemDatas = gData.systemDatas) {
        lookups.material = [systemDatas](NameKey_Z key) { return systemDatas->FindMaterial(key); };
        lookups.font = [systemDatas](NameKey_Z key) { return systemDatas->FindFont(key); };
    }
    ReadItems(text, lookups);
}

void InGameDatas_Z::OnItemsLoaded()
{
}

void InGameDatas_Z::ReadItems(std::string_view description, const ItemDescriptionReader::Lookups& lookups)
{
    ItemDescriptionReader reader(description, lookups);
    // One record is reused for the loop; ReadItem resets it to the defaults before filling it.
    InGameItem item;
    while (reader.ReadItem(item)) {
        if (items.GetCount() == DynArray_Z<InGameItem>::kMaxCount) {
            LogF(kLogChannel, 0, ">? InGameDatas_Z: more than %u items, the rest is skipped", items.GetCount());
            break;
        }
        items.Add(item);
    }
    // Set before the hook runs, so a derived layer can choose another viewport in OnItemsLoaded.
    viewportIndex = kDefaultViewport;
    OnItemsLoaded();
}
