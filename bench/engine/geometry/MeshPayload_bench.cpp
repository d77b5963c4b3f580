#include "engine/geometry/MeshPc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/render/NullRenderer_Z.h"
#include "tools/bigfile/MeshDirective.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

/// The key part and payload of a mesh of the "mesh" line's words.
struct StoredMesh {
    std::vector<uint8_t> key;
    std::vector<uint8_t> payload;
};

StoredMesh MeshOfLine(const std::vector<std::string>& words)
{
    StoredMesh mesh;
    std::string what;
    AppendMeshDirective(words, "BENCH_MESH", mesh.key, mesh.payload, what);
    return mesh;
}

/// The sample world's meshes: its ground grid, a crate and a pillar.
std::vector<StoredMesh> SampleMeshes()
{
    return {MeshOfLine({"mesh", "grid", "400", "400", "40", "40", "material", "GROUND_MAT", "collide"}),
            MeshOfLine({"mesh", "box", "2", "2", "2", "material", "CRATE_MAT"}),
            MeshOfLine({"mesh", "box", "1.5", "8", "1.5", "material", "CRATE_MAT"})};
}

// Payload bytes read per second: the ground grid's lists and geometry block into the renderer's
// buffers, the buffers given back after each read.
void BM_MeshPayloadLoad(benchmark::State& state)
{
    NullRenderer_Z renderer;
    renderer.Init(64, 64);
    const StoredMesh ground = SampleMeshes()[0];
    for (auto _ : state) {
        MeshPc_Z mesh;
        ByteReader cursor(ground.payload.data(), ground.payload.size());
        if (!mesh.LoadPayload(cursor, renderer, nullptr))
            state.SkipWithError("the ground's payload was refused");
        mesh.geometry.Release(renderer);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(ground.payload.size()));
}
BENCHMARK(BM_MeshPayloadLoad);

// A streamed mesh's round: Minimize drops each sample mesh's payload, which is read again and
// relinked.
void BM_MeshMinimizeAndReload(benchmark::State& state)
{
    NullRenderer_Z renderer;
    renderer.Init(64, 64);
    Renderer_Z* saved = gData.renderer;
    gData.renderer = &renderer;
    const std::vector<StoredMesh> stored = SampleMeshes();
    std::vector<MeshPc_Z> meshes(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        ByteReader key(stored[i].key.data(), stored[i].key.size());
        meshes[i].ReadKey(key);
    }
    int64_t bytes = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < stored.size(); ++i) {
            meshes[i].Minimize();
            ByteReader cursor(stored[i].payload.data(), stored[i].payload.size());
            if (!meshes[i].LoadPayload(cursor, renderer, nullptr))
                state.SkipWithError("a sample mesh's payload was refused");
            meshes[i].Relink();
            meshes[i].PostLink();
            bytes += static_cast<int64_t>(stored[i].payload.size());
        }
    }
    for (MeshPc_Z& mesh : meshes)
        mesh.Minimize();
    gData.renderer = saved;
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_MeshMinimizeAndReload);

} // namespace
