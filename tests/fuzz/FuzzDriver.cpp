#include "tests/fuzz/FuzzDriver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

struct NamedFuzzEntry {
    const char* name;
    FuzzEntry entry;
};

// Filled by static constructors, so it must exist before the first of them runs.
std::vector<NamedFuzzEntry>& FuzzEntries()
{
    static std::vector<NamedFuzzEntry> entries;
    return entries;
}

FuzzEntry gSelectedEntry = nullptr;

std::string_view BaseName(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

FuzzEntry FindFuzzEntry(std::string_view name)
{
    for (const NamedFuzzEntry& named : FuzzEntries())
        if (name == named.name)
            return named.entry;
    return nullptr;
}

void ListFuzzEntries()
{
    std::fprintf(stderr, "ridge_fuzz_driver: run it through a target's link (or set RIDGE_FUZZ_TARGET); targets:\n");
    for (const NamedFuzzEntry& named : FuzzEntries())
        std::fprintf(stderr, "  %s\n", named.name);
}

}   // namespace

FuzzEntryRegistration::FuzzEntryRegistration(const char* name, FuzzEntry entry)
{
    FuzzEntries().push_back({name, entry});
}

// The target is the name the executable was started under; RIDGE_FUZZ_TARGET names it when the driver
// is started directly.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const char* chosen = std::getenv("RIDGE_FUZZ_TARGET");
    std::string_view name = chosen != nullptr ? std::string_view(chosen) : std::string_view();
    if (name.empty() && *argc > 0)
        name = BaseName((*argv)[0]);
    gSelectedEntry = FindFuzzEntry(name);
    if (gSelectedEntry == nullptr) {
        std::fprintf(stderr, "ridge_fuzz_driver: no fuzz target named \"%.*s\"\n", static_cast<int>(name.size()),
                     name.data());
        ListFuzzEntries();
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return gSelectedEntry(data, size);
}
