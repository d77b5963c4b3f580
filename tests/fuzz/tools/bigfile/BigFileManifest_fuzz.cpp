#include "tools/bigfile/BigFileManifest.h"

#include <cstdlib>
#include <string>
#include <string_view>

// Arbitrary manifest text (the interface fonts' manifests that guitool writes are read this way):
// a refused text says where it stands and leaves the manifest as it was; no file line reaches a
// file, the folder being absent.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BigFileManifest manifest;
    manifest.fileFolder = "/nonexistent-manifest-folder";
    manifest.version = "kept";
    manifest.blocks.resize(1);
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!manifest.Parse(text, error)) {
        if (error.empty() || manifest.version != "kept" || manifest.blocks.size() != 1)
            std::abort();
        return 0;
    }
    for (const BigFileManifest::Block& block : manifest.blocks)
        for (const BigFileManifest::Object& object : block.objects)
            if (object.className.empty())
                std::abort();
    return 0;
}
