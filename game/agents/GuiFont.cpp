/*
 * Builds a font's resource name, looks its key up in the system data's font list and casts the
 * listed object to the font type.
 */
#include "game/agents/GuiFont.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/text/Fonts_Z.h"
#include "engine/world/SystemDatas_Z.h"

#include <string>

const Fonts_Z* FindGuiFont(const char* name)
{
    if (name == nullptr || gData.systemDatas == nullptr)
        return nullptr;
    // The name the font commands give the resource they list.
    const std::string resource = std::string("DB:>") + name + ".TFONT";
    const SystemDatas_Z& systemDatas = *gData.systemDatas;
    const int32_t index = systemDatas.FindFont(NameKeyOf(resource.c_str()));
    // A negative index means not listed, and must be caught before the unsigned cast.
    if (index < 0)
        return nullptr;
    return dynamic_cast<const Fonts_Z*>(systemDatas.fonts[static_cast<uint32_t>(index)].Get());
}
