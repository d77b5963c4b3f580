#include "engine/render/PrimitiveBlock.h"
#include "engine/render/Renderer_Z.h"
#include "tools/meshtool/MeshDescription.h"

#include <cstdlib>
#include <string>

// Arbitrary text as a mesh description: a refused text leaves an empty mesh; an accepted one must
// write back to a text that reads again to the same counts, and pack in a few formats.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    BuildMesh mesh;
    std::string error;
    if (!ReadMeshDescription(text, mesh, error)) {
        if (mesh.vertices.GetUsedCount() != 0 || error.rfind(">?", 0) != 0)
            std::abort();
        return 0;
    }
    BuildMesh again;
    if (!ReadMeshDescription(WriteMeshDescription(mesh), again, error)
        || again.vertices.GetUsedCount() != mesh.vertices.GetUsedCount()
        || again.triangles.GetUsedCount() != mesh.triangles.GetUsedCount())
        std::abort();
    Renderer_Z optimiser;
    for (uint32_t format : {22u, 31u, 35u, 39u, 41u, 42u}) {
        const PrimitiveBlockResult r = BuildPrimitiveBlock(mesh, format, &optimiser);
        std::free(r.block);
    }
    return 0;
}
