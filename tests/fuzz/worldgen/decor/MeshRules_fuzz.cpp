// Arbitrary bytes as a mesh rule file, read into every list as the loader does: the reader stays
// inside the text, names stay terminated and every rule lands in the list it was read for.

#include "worldgen/decor/MeshRules.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

MeshLibraryEntry FuzzMeshLibrary(const char* name, NameKey_Z)
{
    MeshLibraryEntry entry;
    entry.found = name[0] != 'x';
    entry.radius = entry.extent = static_cast<float>(std::strlen(name) % 24);
    return entry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    MeshRuleSet rules;
    rules.Load(&text, &text, &FuzzMeshLibrary);
    for (int list = 0; list < MeshRuleSet::kListCount; ++list) {
        for (int32_t i = 0; i < rules.Count(list); ++i) {
            const MeshRule& rule = rules.Rule(list, i);
            if (rule.list != list || rule.index != i || std::memchr(rule.name, 0, MeshRule::kNameBytes) == nullptr ||
                rule.frequency < 5.0f)
                std::abort();
        }
    }
    return 0;
}
