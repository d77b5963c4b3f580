#include "game/agents/GuiFont.h"

#include <cstring>

namespace {

constexpr GuiFont kFonts[] = {{"BIG_FONT", 2.0f}};

} // namespace

const GuiFont* FindGuiFont(const char* name)
{
    for (const GuiFont& font : kFonts)
        if (name != nullptr && std::strcmp(font.name, name) == 0)
            return &font;
    return nullptr;
}
