#include "engine/geometry/MeshPc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "tests/fuzz/tools/bigfile/DirectiveWords.h"
#include "tools/bigfile/MeshDirective.h"

#include <cstdlib>
#include <string>
#include <vector>

// Arbitrary words after "mesh": a refused line adds no bytes and says why; an accepted one must be
// a mesh the loader reads whole, one triangle list over the vertices it stored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> words = DirectiveWords("mesh", data, size);
    std::vector<uint8_t> key;
    std::vector<uint8_t> payload;
    std::string what;
    if (!AppendMeshDirective(words, "FUZZ", key, payload, what)) {
        if (!key.empty() || !payload.empty() || what.empty())
            std::abort();
        return 0;
    }
    Renderer_Z renderer;
    Renderer_Z* previous = gData.renderer;
    gData.renderer = &renderer;
    {
        MeshPc_Z mesh;
        ByteReader keyReader(key.data(), key.size());
        ByteReader payloadReader(payload.data(), payload.size());
        if (!mesh.ReadKey(keyReader) || keyReader.Remaining() != 0 || !mesh.Load(payloadReader) ||
            payloadReader.Remaining() != 0 || mesh.primitives.size() != 1 ||
            mesh.primitives[0].primitiveCount * 3 > 6u * mesh.primitives[0].vertexCount)
            std::abort();
        mesh.Minimize();
    }
    gData.renderer = previous;
    return 0;
}
