// Arbitrary names through every function of the path layer, and through the case-insensitive
// lookup over a small fake disk.
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "tests/support/FakeFileSystem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Two of the paths differ only in case and hold different text, so a case-insensitive lookup
    // has more than one candidate.
    static FakeFileSystem* disk = [] {
        auto* fs = new FakeFileSystem;
        fs->AddTextFile("/data/world/x.dpc", "x");
        fs->AddTextFile("/data/World/X.DPC", "y");
        fs->AddTextFile("/data/text/a.tsc", "z");
        return fs;
    }();
    gData.debugFlags[0] |= 0x40u;   // no log output: the inputs are many
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first newline parts name from root: "a\nb" gives name "a" and root "b". Without one, the
    // whole input is the name and the root is /DATA.
    const size_t cut = input.find('\n');
    const std::string_view name = input.substr(0, cut);
    const std::string_view root = cut == std::string_view::npos ? "/DATA" : input.substr(cut + 1);

    const std::string resolved = DbPath::ResolveDBPath(name, root);
    std::string out;
    DbPath::MakeDBRelative(name, (size & 1) != 0, root, out);
    const PathParts parts = DbPath::SplitPath(name);
    // The four parts must add up to the name's full length, so separators have to stay in one of
    // them and nothing may be counted twice.
    if (parts.drive.size() + parts.folder.size() + parts.name.size() + parts.extension.size() != name.size())
        __builtin_trap();
    DbPath::ResolveAgainstProgramFolder(name, root);
    DbPath::MakeFullName(name, root, "/game/bin/");
    DbPath::FindHostPath(*disk, resolved, out);
    // Only an accepted name is checked: its path must start with /out/ and hold no /../ step.
    if (DbPath::MakeOutputPath(name, "/out", out)) {
        if (out.compare(0, 5, "/out/") != 0 || out.find("/../") != std::string::npos)
            __builtin_trap();
    }
    return 0;
}
