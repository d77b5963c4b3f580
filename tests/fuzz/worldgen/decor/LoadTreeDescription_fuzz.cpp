// Arbitrary bytes as a tree description file: a refused file leaves the description as it was; an
// accepted one has its names ending inside their fields, and grows a tree whose triangles name
// vertices of their own group.

#include "engine/kernel/File_Z.h"
#include "worldgen/decor/BuildVegetation.h"
#include "worldgen/decor/GenerateTree.h"
#include "worldgen/decor/LoadTreeDescription.h"
#include "worldgen/decor/TreeDescription.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One description for every input, as a tool reloads the one it shows.
    static TreeDescription* const description = new TreeDescription();
    if (size == 0 || size > (1u << 20))
        return 0;
    File_Z file;
    file.Open(static_cast<uint32_t>(size), 0, "FUZZ.TRE", data);
    const auto before = std::make_unique<TreeDescription>(*description);
    if (!ReadTreeDescription(*description, file, "TREES\\FUZZ.TRE")) {
        if (std::memcmp(before.get(), description, sizeof *description) != 0)
            std::abort();
        return 0;
    }
    if (std::memchr(description->Name(), 0, TreeDescription::kNameBytes) == nullptr)
        std::abort();
    DecorGroupPool pool;
    for (int g = 0; g < 4; ++g)
        pool.push_back(std::make_unique<DecorMeshGroup>());
    TreeGenParams params;
    params.seed = 0.5f;
    params.logMessages = false;
    GenerateTree(*description, params, pool);
    for (const auto& group : pool) {
        const LightBuildMesh& mesh = group->mesh;
        for (uint16_t t = mesh.triangles.GetHead(); t != 0; t = mesh.triangles.Next(t))
            for (const uint16_t v : mesh.triangles[t].index)
                if (!mesh.vertices.IsLinked(v))
                    std::abort();
    }
    return 0;
}
