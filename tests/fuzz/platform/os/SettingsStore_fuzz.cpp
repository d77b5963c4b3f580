/*
 * Parses arbitrary text as settings, formats what was accepted and parses that into a second
 * store, which must format to the identical text.
 */
#include "engine/kernel/Globals.h"
#include "platform/os/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The settings file's text: whatever parses must format to a text that parses to the same content.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    SettingsStore store;
    if (!store.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz"))
        return 0;
    const std::string text = store.Format();
    SettingsStore copy;
    if (!copy.Parse(text, "formatted") || copy.Format() != text)
        __builtin_trap();
    // Equal texts would not reveal an entry that Format drops, so the first store's keys and value
    // names are also looked up in the copy.
    for (const SettingsStore::Key& key : store.Keys()) {
        if (!copy.HasKey(key.path))
            __builtin_trap();
        for (const SettingsStore::Value& value : key.values) {
            if (copy.Find(key.path, value.name) == nullptr)
                __builtin_trap();
        }
    }
    return 0;
}
