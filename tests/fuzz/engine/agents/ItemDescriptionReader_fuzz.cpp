#include "engine/agents/ItemDescriptionReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// An interface description from a text resource: every item it holds, with lookups that know
// one material and one font.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ItemDescriptionReader::Lookups lookups;
    lookups.material = [](NameKey_Z key) { return key & 1 ? Handle_Z(key) : Handle_Z(); };
    lookups.font = [](NameKey_Z key) { return static_cast<int32_t>(key % 300) - 20; };
    ItemDescriptionReader reader(std::string_view(reinterpret_cast<const char*>(data), size), lookups);
    InGameItem item;
    while (reader.ReadItem(item)) {
        if (std::memchr(item.text, 0, sizeof(item.text)) == nullptr || item.paramCount > InGameItem::kMaxParams)
            __builtin_trap();
    }
    return 0;
}
