/*
 * Measures how many small draws per second go through the graphics device interface, once on the
 * recording null back end and once on OpenGL. Each benchmark only opens its adapter and passes it
 * to RunBatches, so both time exactly the same calls. RunBatches creates and binds everything
 * before the timed loop, which then does nothing but set constants, draw and read back. Comparing
 * the two results separates the cost of the interface from that of the driver.
 */
#include "platform/host/gfx/GfxDevice.h"
#include "platform/host/gfx/GlAdapter.h"
#include "platform/host/gfx/NullAdapter.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace host;

namespace {

constexpr uint32_t kSize = 64;
constexpr int kBatch = 64;

/// A small batch: kBatch quads from one vertex buffer, each with its own vertex constant (as the
/// renderer's packets do), onto a 64x64 back buffer; every batch ends with a read-back so that a
/// GL driver's queued work is counted.
void RunBatches(benchmark::State& state, GfxAdapter& adapter)
{
    GfxPresentParams params;
    params.width = kSize;
    params.height = kSize;
    // Declared before the objects it creates, so it is destroyed after them.
    std::unique_ptr<GfxDevice> device;
    if (adapter.CreateDevice(params, device) != GfxResult::Ok) {
        state.SkipWithError("no device");
        return;
    }
    // One four-float position at offset 0 of stream 0. Its 16 bytes are the stride given to
    // SetStreamSource and the vertex size used for the buffer.
    const GfxVertexElement elements[] = {{0, 0, GfxDeclType::Float4, GfxDeclUsage::Position, 0}};
    std::unique_ptr<GfxVertexDecl> decl;
    std::unique_ptr<GfxVertexBuffer> vertices;
    std::unique_ptr<GfxProgram> vs;
    std::unique_ptr<GfxProgram> ps;
    std::unique_ptr<GfxSurface> copy;
    std::string log;
    device->CreateVertexDecl(elements, decl);
    device->CreateVertexBuffer(4 * 16, 0, GfxPool::Managed, vertices);
    device->CreateProgram({GfxProgramStage::Vertex, "vs",
                           "in vec4 aPosition0;\nout vec4 vColor;\n"
                           "void vs() { gl_Position = aPosition0 * vec4(c[0].xy, 1.0, 1.0); vColor = c[1]; }\n"},
                          vs, log);
    device->CreateProgram({GfxProgramStage::Pixel, "ps", "in vec4 vColor;\nvoid ps() { oColor0 = vColor; }\n"}, ps,
                          log);
    device->CreateOffscreenPlainSurface(kSize, kSize, GfxFormat::A8R8G8B8, GfxPool::SystemMem, copy);
    // The results of the calls above are not looked at one by one; an object that could not be
    // made shows here as a null pointer. The log carries the shader compiler's messages.
    if (!decl || !vertices || !vs || !ps || !copy) {
        state.SkipWithError(log.c_str());
        return;
    }
    // Corners in strip order: top left, top right, bottom left, bottom right. Four vertices make
    // the two triangles that DrawPrimitive is asked for.
    const float quad[16] = {-1, 1, 0.5f, 1, 1, 1, 0.5f, 1, -1, -1, 0.5f, 1, 1, -1, 0.5f, 1};
    void* data = nullptr;
    vertices->Lock(0, 0, data, 0);
    std::memcpy(data, quad, sizeof quad);
    vertices->Unlock();
    device->SetVertexDecl(decl.get());
    device->SetVertexProgram(vs.get());
    device->SetPixelProgram(ps.get());
    device->SetStreamSource(0, vertices.get(), 0, 16);
    // All quads lie at depth 0.5, so the depth test is switched off to keep it from playing a part
    // in the draws.
    device->SetRenderState(GfxRenderState::ZEnable, 0);
    int64_t draws = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            // The first four floats are c[0], whose x and y scale the quad; the last four are
            // c[1], its colour. The width factor grows with i, from 0.1 for the first quad through
            // 0.6 at i = 32 to about 1.08 for the last.
            const float constants[8] = {0.1f + static_cast<float>(i) / kBatch, 0.5f, 0, 0, 1, 0.5f, 0, 1};
            device->SetVertexConstants(0, constants, 2);
            benchmark::DoNotOptimize(device->DrawPrimitive(GfxPrimitive::TriangleStrip, 0, 2));
        }
        device->GetRenderTargetData(*device->GetBackBuffer(), *copy);
        draws += kBatch;
    }
    state.counters["draws/s"] = benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kIsRate);
}

void BM_DrawBatchNull(benchmark::State& state)
{
    NullRecorder recorder;
    NullAdapter adapter(recorder);
    RunBatches(state, adapter);
}
// Wall-clock time is used because a driver can work in threads of its own, which the benchmark
// thread's CPU time would not show.
BENCHMARK(BM_DrawBatchNull)->UseRealTime();

void BM_DrawBatchGl(benchmark::State& state)
{
    std::unique_ptr<GlAdapter> adapter;
    std::string error;
    if (GlAdapter::Open(nullptr, adapter, error) != GfxResult::Ok) {
        state.SkipWithError(error.c_str());
        return;
    }
    RunBatches(state, *adapter);
}
BENCHMARK(BM_DrawBatchGl)->UseRealTime();

} // namespace
