// One frame of the sample world's drawing on the null device: the render part of the world's
// update (statistics, lowest ground, lights, clock, daylight, the layers' packets) and its draw,
// which builds the visible list of each of the 26 layers against the camera and records a draw
// record per visible item. Each layer holds 64 items on a ring around the camera, half of them in
// view. Items are frames.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/WorldLayer.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/NoiseImageDescription.h"
#include "tools/worldtool/NoiseImageWriter.h"
#include "tools/worldtool/TerrainText.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/NoiseImage.h"

#include "bench/worldgen/terrain/SampleGenWorldBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kDrawItemsPerLayer = 64;
constexpr float kDrawRingRadius = 120.0f;

// Items of every layer on a ring around the eye: the half ahead of it (+z) is in view.
void QueueDrawRing(GenWorldTerrain_Z& world, const Vec3f& eye)
{
    DrawCommandQueue& queue = world.ThreadContext().DrawQueue();
    for (uint16_t layer = 0; layer < kWorldLayerCount; ++layer) {
        for (int i = 0; i < kDrawItemsPerLayer; ++i) {
            const float angle = 6.2831853f * float(i) / float(kDrawItemsPerLayer);
            PrimitiveBuild build;
            for (int v = 0; v < 3; ++v)
                build.mesh.vertices[build.mesh.vertices.Take()].position[v] = 1.0f;
            BuildTriangle& triangle = build.mesh.triangles[build.mesh.triangles.Take()];
            triangle.index[0] = 1;
            triangle.index[1] = 2;
            triangle.index[2] = 3;
            FinishPrimitiveBuild(build, build.mesh, 30, layer, 0, nullptr);
            WorldPrimitive& p = build.primitive;
            p.sphere[0] = eye.x + kDrawRingRadius * std::cos(angle);
            p.sphere[1] = eye.y;
            p.sphere[2] = eye.z + kDrawRingRadius * std::sin(angle);
            p.sphere[3] = 4.0f;
            p.transform = Mat4x4::Identity();
            p.ownerWords[0] = 0xFFF;
            p.ownerWords[1] = 0xFFFFFF;
            queue.PostCreate(p);
        }
        // The queue holds the poster back past its limit: apply each layer's creates.
        queue.ConsumeDrawCommands();
    }
}

void BM_GenWorldDrawFrame(benchmark::State& state)
{
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world = LoadSampleGenWorld(images);
    if (!world) {
        state.SkipWithError("the sample world's texts did not load");
        return;
    }
    const Vec3f eye(100.0f, 0.0f, 100.0f);
    world->MakeLiveForTesting(eye);
    QueueDrawRing(*world, eye);
    NullRenderer_Z renderer;
    renderer.Init(1280, 720);
    renderer.SetSplitType(1);
    Renderer_Z* previous = gData.renderer;
    gData.renderer = &renderer;
    ViewVolume view;
    Mat4x4 camera = Mat4x4::Identity();
    camera.SetTranslation(eye);
    BuildFrustum(view, camera, 1.0f, 0.75f, 1.0f, 0.75f, 0.5f, 5000.0f, -1.0f);
    auto context = std::make_unique<DrawContext>();
    context->view = &view;
    context->cameraPosition = {eye.x, eye.y, eye.z, 1.0f};
    context->viewport = &renderer.GetViewport(0);
    for (auto _ : state) {
        renderer.BeginRender();
        renderer.SetCurrentViewport(0);
        world->Update(*context);
        world->Draw(*context, nullptr);
        renderer.EndRender(0.033f);
    }
    state.counters["visible"] = double(world->LayerVisible(0, GenWorld_Z::kMainPass));
    state.SetItemsProcessed(state.iterations());
    gData.renderer = previous;
    world->Stop();
}
BENCHMARK(BM_GenWorldDrawFrame)->Unit(benchmark::kMicrosecond);

} // namespace
