#include "engine/kernel/NameKey_Z.h"
#include "game/level/KeyedText.h"
#include "game/level/LoadScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

const DynArray_Z<KeyedText>& FuzzKeyedEntries()
{
    static const DynArray_Z<KeyedText>* entries = [] {
        auto* made = new DynArray_Z<KeyedText>();
        KeyedText literal;
        literal.key = static_cast<int32_t>(NameKeyOf("NAME"));
        std::strcpy(literal.literal, "a literal of the keyed texts");
        made->Add(literal);
        KeyedText byId;
        byId.key = static_cast<int32_t>(NameKeyOf("ID"));
        byId.textId = 8;
        made->Add(byId);
        return made;
    }();
    return *entries;
}

} // namespace

// The same text is a keyed text for the expander, into destinations of several sizes, and a world
// reference's load script for the splitter. Neither may write past its destination, and the
// splitter's fields are pieces of the text without separators.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const size_t room : {size_t{1}, size_t{16}, size_t{300}, size + 1}) {
        std::string destination(room + 1, '\x7F');
        ExpandKeyedText(FuzzKeyedEntries(), text.c_str(), destination.data(), room);
        if (destination[room] != '\x7F' || std::memchr(destination.data(), '\0', room) == nullptr)
            std::abort();
    }
    const std::string_view script(text);
    for (const std::string_view field : SplitLoadScript(script)) {
        if (field.empty() || field.find_first_of(";\r\n") != std::string_view::npos)
            std::abort();
        if (field.data() < script.data() || field.data() + field.size() > script.data() + script.size())
            std::abort();
    }
    return 0;
}
