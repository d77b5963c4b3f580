// Draws per second of one frame of draw records through the device renderer: on OpenGL (llvmpipe on
// a headless EGL context when there is no display), on the recording null back end, and beside them
// a plain loop that issues the same draws straight to the same OpenGL device, with the same vertex
// and index buffers, the same programs and declaration and the same states, uploading each draw's
// world matrix as the renderer's packet does. A frame is 256 boxes (the big-file tool's "mesh box",
// 12 triangles each) on their own world matrices in front of the camera, all in the opaque kind: the
// renderer records them, sorts and executes them; every frame ends with a read-back of the back
// buffer so that the driver's queued work is counted. The gap between the renderer's rate and the
// plain loop's is what recording, sorting and executing costs over the draws themselves.

#include "tests/platform/device/FixedCameraLink.h"
#include "engine/geometry/MeshPc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/PlatformFile.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/SceneObjectLink.h"
#include "platform/device/D3DTnL_IndexBuffer_Z.h"
#include "platform/device/D3DTnL_VertexBuffer_Z.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/device/NullAdapterSource.h"
#include "platform/os/WinFile_Z.h"
#include "tools/bigfile/MeshDirective.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kGlFrameBoxes = 256;
constexpr int32_t kGlFrameWidth = 128;
constexpr int32_t kGlFrameHeight = 96;
// The lit mesh of the vertex-lit mode, material type 0, the plain feature set.
constexpr int32_t kGlFrameShaderPath[] = {3, 0, 0, 0, 1};

// The renderer on one back end with the data root's shader programs, the box mesh and the boxes'
// world matrices.
class GlFrameScene {
public:
    ~GlFrameScene()
    {
        mesh.reset();
        renderer.Close();
        if (filesInstalled)
            SetPlatformFile(previousFiles);
    }

    bool Open(bool gl, std::string& why)
    {
        previousFiles = SetPlatformFile(&files);
        filesInstalled = true;
        // Every viewport looks through a camera at the origin, along +z, seeing 100 units.
        link.camera.farPlane = 100.0f;
        D3D_Renderer_Z::Environment env;
        env.adapters = gl ? static_cast<AdapterSource*>(&glSource) : &nullSource;
        env.wait = [](uint32_t) {};
        env.shaderFolder = RIDGE_SHADER_FOLDER;
        renderer.SetEnvironment(env);
        if (!renderer.CreateDevice(kGlFrameWidth, kGlFrameHeight, 0, true)) {
            why = gl ? "no OpenGL 3.3 context" : "the null device was not created";
            return false;
        }
        renderer.SetSceneObjectLink(&link);
        Viewport_Z& viewport = renderer.GetViewport(0);
        viewport.SetRect(0, 0, kGlFrameWidth, kGlFrameHeight);
        viewport.projection[Viewport_Z::kScreenScaleX] = 1.0f;
        viewport.projection[Viewport_Z::kScreenScaleY] = 0.75f;
        std::vector<uint8_t> key;
        std::vector<uint8_t> payload;
        if (!AppendMeshDirective({"mesh", "box", "0.8", "0.8", "0.8", "material", "BOX"}, "BOX", key, payload, why))
            return false;
        mesh = std::make_unique<MeshPc_Z>();
        ByteReader cursor(payload.data(), payload.size());
        if (!mesh->LoadPayload(cursor, renderer, nullptr) || mesh->primitives.size() != 1) {
            why = "the box mesh was not read";
            return false;
        }
        for (int i = 0; i < kGlFrameBoxes; ++i) {
            Mat4x4 m = Mat4x4::Identity();
            m.SetTranslation(Vec3f(static_cast<float>(i % 16) - 7.5f, static_cast<float>(i / 16) * 0.5f - 4.0f,
                                   12.0f + static_cast<float>(i % 7)));
            matrices.push_back(m);
        }
        worldRegisters.resize(matrices.size());
        return true;
    }

    // One frame through the renderer: the viewport, then each box's matrix and record. The world
    // packet of each record is kept for the plain loop.
    void RenderFrame()
    {
        renderer.BeginRender();
        renderer.DrawViewport(0, 0.0f);
        DrawState& state = renderer.GetDrawState();
        for (size_t i = 0; i < matrices.size(); ++i) {
            renderer.SetWorldMatrix(matrices[i]);
            renderer.SetMaterial(nullptr);
            state.drawKind = 2;
            state.renderStateMask = 0x8F;
            state.depthKey = matrices[i].Translation().z;
            renderer.BeginDrawRecord(&mesh->primitives[0], 0);
            if (const auto* world = static_cast<const MatPosConstant_Z*>(state.packets.Slot(PacketType::ObjectMatrix)))
                std::copy(std::begin(world->reg), std::end(world->reg), worldRegisters[i].begin());
        }
        renderer.EndRender(0.02f);
    }

    D3D_Renderer_Z renderer;
    std::unique_ptr<MeshPc_Z> mesh;
    std::vector<Mat4x4> matrices;
    std::vector<std::array<Float4, 5>> worldRegisters;

private:
    host::NullRecorder recorder;
    NullAdapterSource nullSource{recorder};
    GlAdapterSource glSource{nullptr};
    WinFile_Z files{[](int) {}};
    PlatformFile* previousFiles = nullptr;
    bool filesInstalled = false;
    FixedCameraLink link;
};

// A copy of the back buffer ends each frame, so that the driver finishes its work inside it.
std::unique_ptr<host::GfxSurface> MakeReadBack(host::GfxDevice& device)
{
    std::unique_ptr<host::GfxSurface> copy;
    device.CreateOffscreenPlainSurface(kGlFrameWidth, kGlFrameHeight, host::GfxFormat::A8R8G8B8,
                                       host::GfxPool::SystemMem, copy);
    return copy;
}

void RunRendererFrames(benchmark::State& state, bool gl)
{
    GlFrameScene scene;
    std::string why;
    if (!scene.Open(gl, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    host::GfxDevice& device = *scene.renderer.GetDevice();
    std::unique_ptr<host::GfxSurface> copy = MakeReadBack(device);
    scene.RenderFrame();    // warm-up: programs, packet pools, record lists and sort arrays
    for (auto _ : state) {
        scene.RenderFrame();
        if (copy)
            device.GetRenderTargetData(*device.GetBackBuffer(), *copy);
    }
    state.counters["draws/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kGlFrameBoxes, benchmark::Counter::kIsRate);
    state.counters["executed"] = static_cast<double>(scene.renderer.GetExecutedRecordCount());
}

void BM_DrawRecordFrameOnGl(benchmark::State& state)
{
    RunRendererFrames(state, true);
}
BENCHMARK(BM_DrawRecordFrameOnGl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawRecordFrameOnNull(benchmark::State& state)
{
    RunRendererFrames(state, false);
}
BENCHMARK(BM_DrawRecordFrameOnNull)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame as a plain loop on the OpenGL device: the frame's other constants stay as the
// renderer's warm-up frame left them; each draw uploads its world registers and draws.
void BM_PlainGlLoopOfTheSameDraws(benchmark::State& state)
{
    GlFrameScene scene;
    std::string why;
    if (!scene.Open(true, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    scene.RenderFrame();
    const ShaderSet* set = scene.renderer.GetShaderSets().FindShaderSet(kGlFrameShaderPath);
    PShaderDecl_Z* pixel = set != nullptr ? scene.renderer.GetLoadedPixelShader(set->pixelPrograms[0]) : nullptr;
    VShaderDecl_Z* vertex = set != nullptr ? scene.renderer.GetLoadedVertexShader(set->vertexPrograms[0]) : nullptr;
    if (pixel == nullptr || vertex == nullptr || set->vertexDeclaration == nullptr) {
        state.SkipWithError("the lit mesh programs were not made");
        return;
    }
    host::GfxDevice& device = *scene.renderer.GetDevice();
    std::unique_ptr<host::GfxSurface> copy = MakeReadBack(device);
    const PrimitiveRecord& box = scene.mesh->primitives[0];
    auto* vertices = static_cast<D3DTnL_VertexBuffer_Z*>(box.vertexBuffer);
    auto* indices = static_cast<D3DTnL_IndexBuffer_Z*>(box.indexBuffer);
    const host::GfxRect whole{0, 0, kGlFrameWidth, kGlFrameHeight};
    for (auto _ : state) {
        device.BeginScene();
        device.Clear({&whole, 1}, host::kGfxClearTarget | host::kGfxClearZBuffer | host::kGfxClearStencil,
                     0xFF000000u, 1.0f, 0);
        device.SetVertexDecl(set->vertexDeclaration->declaration.get());
        device.SetVertexProgram(vertex->deviceShader.get());
        device.SetPixelProgram(pixel->deviceShader.get());
        device.SetStreamSource(0, vertices->Buffer(), 0, box.stride);
        device.SetIndices(indices->Buffer());
        for (const auto& world : scene.worldRegisters) {
            device.SetVertexConstants(29, &world[0].x, 5);
            device.DrawIndexedPrimitive(host::GfxPrimitive::TriangleList, static_cast<int32_t>(box.vertexStart),
                                        box.minIndex, box.vertexCount, box.indexStart, box.primitiveCount);
        }
        device.EndScene();
        device.Present();
        if (copy)
            device.GetRenderTargetData(*device.GetBackBuffer(), *copy);
    }
    state.counters["draws/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kGlFrameBoxes, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainGlLoopOfTheSameDraws)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
