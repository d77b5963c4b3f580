// Fill rate of the shader sources on the GL device (llvmpipe on the build machines): the lit mesh
// program against the plain screen program, each drawing quads over an 800 x 600 target.

#include "tools/shader/ShaderTableCompile.h"

#include "platform/host/gfx/GfxShaderPreprocessor.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace host;

namespace {

constexpr uint32_t kFillWidth = 800;
constexpr uint32_t kFillHeight = 600;
// The quads of a round share one read-back, which spreads its fixed cost over eight full-target
// fills.
constexpr int kFillQuadsPerRound = 8;

// The layout has to agree with the byte offsets in the elements table of RunFill: position at 0,
// normal at 12, texture coordinates at 24 and colour at 32, 36 bytes in all.
struct FillVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    uint32_t colour;
};

// Expands the source through the preprocessor and creates the program from the result. Returns
// null if either step fails; the log is dropped, so the caller learns only that it failed.
std::unique_ptr<GfxProgram> FillProgram(GfxDevice& device, GfxProgramStage stage, const char* source, const char* entry)
{
    // A file that cannot be opened leaves the text empty, so a missing file and an empty one are
    // both reported as not loaded.
    const auto loader = [](const std::string& name, std::string& text) {
        std::ifstream file(std::string(RIDGE_SHADER_FOLDER) + name, std::ios::binary);
        std::ostringstream read;
        read << file.rdbuf();
        text = read.str();
        return !text.empty();
    };
    GfxShaderPreprocessor::Output text;
    std::unique_ptr<GfxProgram> program;
    std::string log;
    if (GfxShaderPreprocessor::Run(source, {}, loader, text) != GfxResult::Ok ||
        device.CreateProgram({stage, entry, text.text}, program, log) != GfxResult::Ok)
        return nullptr;
    return program;
}

// Draws quads over the back buffer with the given programs; the read-back ends each round so that
// the timing covers the rasteriser's work.
void RunFill(benchmark::State& state, bool lit)
{
    std::filesystem::path cache = std::filesystem::temp_directory_path() / "ridge-fill-bench-cache";
    // The device comes from this table, so the table is declared before the programs, texture,
    // surface and declaration and is destroyed after them.
    GlShaderTable table;
    if (!table.Open(RIDGE_SHADER_FOLDER, cache.string(), kFillWidth, kFillHeight)) {
        state.SkipWithError("no headless OpenGL 3.3 context");
        return;
    }
    GfxDevice& device = *table.Renderer().GetDevice();
    auto vertex = FillProgram(device, GfxProgramStage::Vertex, lit ? "mesh.vhl" : "base.vhl", lit ? "vh_base" : "vh_2d");
    auto pixel = FillProgram(device, GfxProgramStage::Pixel, lit ? "pixel.phl" : "base.vhl", lit ? "ph_base" : "ph_2d");
    std::unique_ptr<GfxTexture> texture;
    std::unique_ptr<GfxSurface> readBack;
    std::unique_ptr<GfxVertexDecl> decl;
    const GfxVertexElement elements[] = {{0, 0, GfxDeclType::Float3, GfxDeclUsage::Position, 0},
                                         {0, 12, GfxDeclType::Float3, GfxDeclUsage::Normal, 0},
                                         {0, 24, GfxDeclType::Float2, GfxDeclUsage::TexCoord, 0},
                                         {0, 32, GfxDeclType::Color, GfxDeclUsage::Color, 0}};
    if (!vertex || !pixel ||
        device.CreateTexture(64, 64, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, texture) != GfxResult::Ok ||
        device.CreateOffscreenPlainSurface(kFillWidth, kFillHeight, GfxFormat::A8R8G8B8, GfxPool::SystemMem,
                                           readBack) != GfxResult::Ok ||
        device.CreateVertexDecl(elements, decl) != GfxResult::Ok) {
        state.SkipWithError("the programs or targets could not be made");
        return;
    }
    // Fills every channel, alpha included, with 0xC0. Rows are stepped by the pitch because the
    // locked rows may be longer than the 256 bytes of texels written to each.
    GfxLockedRect texels;
    if (texture->LockRect(0, texels, 0) == GfxResult::Ok) {
        for (uint32_t y = 0; y < 64; ++y)
            std::memset(static_cast<uint8_t*>(texels.bits) + y * texels.pitch, 0xC0, 64 * 4);
        texture->UnlockRect(0);
    }
    // Registers not set below stay zero. The loop writes three identity matrices of four rows
    // each, at 20 to 23, 25 to 28 and 29 to 32; register 24 between them remains zero.
    float registers[256][4] = {};
    for (int first : {20, 25, 29})
        for (int i = 0; i < 4; ++i)
            registers[first + i][i] = 1.0f;
    // Float copies keep the divisions below from being integer ones: 1 / w is 0.00125 here, where
    // 1 / kFillWidth would be 0.
    const float w = kFillWidth;
    const float h = kFillHeight;
    const std::array<std::array<float, 4>, 7> values = {{{w / 2, -h / 2, 1 / w, 1 / h},
                                                          {w / 2 + 1 / w, h / 2 + 1 / h, 0, 0},
                                                          {0.8f, 0.6f, 0.4f, 1.0f},
                                                          {0, 0, 1, 0},
                                                          {0.5f, 0.5f, 0.5f, 0},
                                                          {0.25f, 0.1f, 0, 0},
                                                          {0, 0, 1, 1}}};
    // Entry i names the register that receives values[i], so the two lists must keep the same
    // length and order; the third row, for example, goes to register 58.
    const int at[] = {1, 2, 58, 64, 66, 69, 71};
    for (size_t i = 0; i < values.size(); ++i)
        std::memcpy(registers[at[i]], values[i].data(), sizeof registers[0]);
    // Both variants cover the whole target, but in different units: the lit quad runs from -1 to 1
    // with y upwards, the screen quad from 0 to 800 and 0 to 600 with y downwards.
    const float l = lit ? -1.0f : 0.0f;
    const float r = lit ? 1.0f : w;
    const float t = lit ? 1.0f : 0.0f;
    const float b = lit ? -1.0f : h;
    // Strip order is left top, right top, left bottom, right bottom, so four vertices give the two
    // triangles of the rectangle.
    const FillVertex quad[4] = {{l, t, 0.5f, 0, 0, -1, 0, 0, ~0u}, {r, t, 0.5f, 0, 0, -1, 1, 0, ~0u},
                                {l, b, 0.5f, 0, 0, -1, 0, 1, ~0u}, {r, b, 0.5f, 0, 0, -1, 1, 1, ~0u}};
    // The state set in this scene is not set again: the trial draw and all timed rounds depend on
    // the device keeping it from scene to scene.
    device.BeginScene();
    device.SetRenderTarget(0, device.GetBackBuffer());
    device.SetViewport({0, 0, kFillWidth, kFillHeight, 0.0f, 1.0f});
    // All quads lie at the same depth, so with the depth test off none can be rejected against an
    // earlier one.
    device.SetRenderState(GfxRenderState::ZEnable, 0);
    device.SetRenderState(GfxRenderState::CullMode, GfxValue(GfxCull::None));
    // Blending keeps the rasteriser from dropping a quad that a later opaque one covers.
    device.SetRenderState(GfxRenderState::AlphaBlendEnable, 1);
    device.SetRenderState(GfxRenderState::SrcBlend, GfxValue(GfxBlend::SrcAlpha));
    device.SetRenderState(GfxRenderState::DestBlend, GfxValue(GfxBlend::InvSrcAlpha));
    device.SetVertexDecl(decl.get());
    device.SetVertexProgram(vertex.get());
    device.SetPixelProgram(pixel.get());
    device.SetVertexConstants(0, &registers[0][0], 256);
    // A program without this sampler gives a negative index; the texture then goes to stage 0
    // rather than to a huge unsigned stage number.
    const int32_t stage = pixel->FindSampler("sDiffuse");
    device.SetTexture(stage < 0 ? 0 : static_cast<uint32_t>(stage), texture.get());
    device.EndScene();
    device.BeginScene();
    // One trial quad over black shows whether the programs produce visible output before anything
    // is timed.
    device.Clear({}, kGfxClearTarget, 0xFF000000, 1.0f, 0);
    const GfxResult drawn = device.DrawPrimitiveUp(GfxPrimitive::TriangleStrip, 2, quad, sizeof(FillVertex));
    device.EndScene();
    GfxLockedRect locked;
    // Starts at zero so that a failed read-back or lock ends in the same error branch as a black
    // pixel.
    uint32_t centre = 0;
    if (device.GetRenderTargetData(*device.GetBackBuffer(), *readBack) == GfxResult::Ok &&
        readBack->LockRect(locked, kGfxLockReadOnly) == GfxResult::Ok) {
        // Reads the middle pixel: 300 rows down, then 800 * 2 = 1600 bytes along, which is 400
        // pixels of four bytes.
        std::memcpy(&centre, static_cast<const uint8_t*>(locked.bits) + locked.pitch * (kFillHeight / 2) + kFillWidth * 2, 4);
        readBack->UnlockRect();
    }
    // The mask drops alpha, because the clear colour already has alpha 0xFF and would pass for a
    // drawn pixel.
    if (drawn != GfxResult::Ok || (centre & 0xFFFFFFu) == 0) {
        state.SkipWithError("the quad could not be drawn");
        return;
    }
    for (auto _ : state) {
        device.BeginScene();
        for (int i = 0; i < kFillQuadsPerRound; ++i)
            device.DrawPrimitiveUp(GfxPrimitive::TriangleStrip, 2, quad, sizeof(FillVertex));
        device.EndScene();
        device.GetRenderTargetData(*device.GetBackBuffer(), *readBack);
    }
    // Items are pixels: 8 * 800 * 600 = 3,840,000 a round.
    state.SetItemsProcessed(state.iterations() * kFillQuadsPerRound * int64_t{kFillWidth} * kFillHeight);
    state.SetLabel("pixels per second");
}

void BM_FillLitMesh(benchmark::State& state) { RunFill(state, true); }
void BM_FillScreen2d(benchmark::State& state) { RunFill(state, false); }

} // namespace

// Wall time is used because llvmpipe rasterises on worker threads, whose work the default CPU time
// of the calling thread would miss.
BENCHMARK(BM_FillLitMesh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillScreen2d)->Unit(benchmark::kMillisecond)->UseRealTime();
