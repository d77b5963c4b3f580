/*
 * Builds and draws a two-pass scene through the GfxDevice interface and computes the pixels it
 * should give. Run creates the resources, draws the tinted texture into a render target, draws
 * that target onto the back buffer, and copies both into surfaces that the caller owns. The
 * shaders come from an in-memory table and pass through the preprocessor before the device
 * compiles them. The Expected functions repeat the tint and the placement in integer arithmetic,
 * so the read-back pixels can be compared with exact values.
 */
#include "tests/platform/host/gfx/GfxTestScene.h"

#include "platform/host/gfx/GfxShaderPreprocessor.h"

#include <cstring>
#include <map>

using namespace host;

namespace {

// quad.ps yields two programs from one source: with the flag bTint it multiplies by gTint, without
// it the texture passes through unchanged. The #ifdef looks only at whether the flag is defined.
const std::map<std::string, std::string> kSources = {
    {"common.glsl", "vec4 Tint(vec4 colour, vec4 tint)\n{\n    return colour * tint;\n}\n"},
    {"quad.vs", "in vec3 aPosition0;\nin vec2 aTexCoord0;\nout vec2 vUv;\n"
                "void vs_quad()\n{\n    gl_Position = vec4(aPosition0, 1.0);\n    vUv = aTexCoord0;\n}\n"},
    {"quad.ps", "#include \"common.glsl\"\nin vec2 vUv;\nuniform sampler2D sDiffuse;\nuniform vec4 gTint;\n"
                "void ps_quad()\n{\n#ifdef bTint\n    oColor0 = Tint(texture(sDiffuse, vUv), gTint);\n#else\n"
                "    oColor0 = texture(sDiffuse, vUv);\n#endif\n}\n"},
};

// Usable only in a function that returns a Result and has a local one named out. The call is
// evaluated once, and its source text becomes failedStep. The do/while wrapper makes the macro a
// single statement, so it also works under an if without braces.
#define STEP(call)                                                                                                  \
    do {                                                                                                            \
        const GfxResult stepResult = (call);                                                                        \
        if (!Succeeded(stepResult)) {                                                                               \
            out.result = stepResult;                                                                                \
            out.failedStep = #call;                                                                                 \
            return out;                                                                                             \
        }                                                                                                           \
    } while (false)

void WriteU32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

} // namespace

// Red grows with x and green with y, so a shifted, flipped or swapped image shows up as wrong
// colours. Texel (3, 5) is 0xFF60A080. Coordinates must stay below 8, or x * 32 no longer fits its
// byte.
uint32_t GfxTestScene::SourceTexel(uint32_t x, uint32_t y)
{
    return 0xFF000000u | (x * 32) << 16 | (y * 32) << 8 | 0x80;
}

// Green steps are even, so halving them is exact: texel (3, 5) goes from 0xA0 to 0x50 and becomes
// 0xFF605080.
uint32_t GfxTestScene::ExpectedTarget(uint32_t x, uint32_t y)
{
    // The tint halves green.
    return 0xFF000000u | (x * 32) << 16 | (y * 16) << 8 | 0x80;
}

uint32_t GfxTestScene::ExpectedScreen(uint32_t x, uint32_t y)
{
    // The image covers pixels 4 to 11 in both directions. Screen pixel (7, 9) therefore shows
    // target pixel (3, 5), and pixel (12, 5) shows the clear colour.
    if (x < kOffset || y < kOffset || x >= kOffset + kTarget || y >= kOffset + kTarget)
        return kScreenClear;
    return ExpectedTarget(x - kOffset, y - kOffset);
}

uint32_t GfxTestScene::PixelAt(const GfxSurface& surface, uint32_t x, uint32_t y)
{
    uint32_t v = 0;
    // Rows are found by the surface's own pitch, which may exceed width * 4. The copy reads B, G,
    // R, A bytes as 0xAARRGGBB on a little-endian machine.
    std::memcpy(&v, surface.Storage().data() + size_t{y} * surface.Pitch() + size_t{x} * 4, 4);
    return v;
}

std::vector<float> GfxTestScene::QuadVertices(uint32_t width, uint32_t height, float z)
{
    // Pixel centres sit on integer coordinates, so the pixel edges are half a pixel off.
    const float left = -1.0f - 1.0f / static_cast<float>(width);
    // Clip space is 2 wide, so 1 / width is half a pixel. For a width of 8, x runs from -1.125 to
    // 0.875.
    const float right = 1.0f - 1.0f / static_cast<float>(width);
    const float top = 1.0f + 1.0f / static_cast<float>(height);
    const float bottom = -1.0f + 1.0f / static_cast<float>(height);
    return {left, top, z, 0, 0, right, top, z, 1, 0, left, bottom, z, 0, 1, right, bottom, z, 1, 1};
}

// Returns the preprocessor's result and puts its message in log when that stage fails; the device
// is then not called. Otherwise the result and the log are those of CreateProgram. An unknown file
// name fails in the loader.
GfxResult GfxTestScene::MakeProgram(GfxDevice& device, GfxProgramStage stage, const std::string& file,
                                    const std::string& entry, const std::vector<std::string>& flags,
                                    std::unique_ptr<GfxProgram>& out, std::string& log)
{
    const auto loader = [](const std::string& name, std::string& text) {
        auto it = kSources.find(name);
        if (it == kSources.end())
            return false;
        text = it->second;
        return true;
    };
    GfxShaderPreprocessor::Output pre;
    const GfxResult r = GfxShaderPreprocessor::Run(file, flags, loader, pre);
    if (r != GfxResult::Ok) {
        log = pre.error;
        return r;
    }
    return device.CreateProgram(GfxProgramCode{stage, entry, pre.text}, out, log);
}

GfxTestScene::Result GfxTestScene::Run(GfxDevice& device)
{
    Result out;
    std::string log;
    std::unique_ptr<GfxTexture> source;
    STEP(device.CreateTexture(kTarget, kTarget, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, source));
    GfxLockedRect locked;
    STEP(source->LockRect(0, locked, 0));
    for (uint32_t y = 0; y < kTarget; ++y) {
        for (uint32_t x = 0; x < kTarget; ++x)
            WriteU32(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, SourceTexel(x, y));
    }
    STEP(source->UnlockRect(0));

    std::unique_ptr<GfxTexture> target;
    STEP(device.CreateTexture(kTarget, kTarget, 1, kGfxUsageRenderTarget, GfxFormat::A8R8G8B8, GfxPool::Default,
                              target));
    const GfxVertexElement elements[] = {{0, 0, GfxDeclType::Float3, GfxDeclUsage::Position, 0},
                                         {0, 12, GfxDeclType::Float2, GfxDeclUsage::TexCoord, 0}};
    std::unique_ptr<GfxVertexDecl> decl;
    STEP(device.CreateVertexDecl(elements, decl));

    const std::vector<float> quad = QuadVertices(kTarget, kTarget);
    std::unique_ptr<GfxVertexBuffer> vertices;
    STEP(device.CreateVertexBuffer(static_cast<uint32_t>(quad.size() * 4), kGfxUsageWriteOnly, GfxPool::Managed,
                                   vertices));
    void* data = nullptr;
    STEP(vertices->Lock(0, 0, data, 0));
    std::memcpy(data, quad.data(), quad.size() * 4);
    STEP(vertices->Unlock());
    // Both triangles run clockwise on screen: top-left, top-right, bottom-left, then bottom-left,
    // top-right, bottom-right.
    const uint16_t indexList[] = {0, 1, 2, 2, 1, 3};
    std::unique_ptr<GfxIndexBuffer> indices;
    STEP(device.CreateIndexBuffer(sizeof indexList, kGfxUsageWriteOnly, GfxPool::Managed, indices));
    STEP(indices->Lock(0, 0, data, 0));
    std::memcpy(data, indexList, sizeof indexList);
    STEP(indices->Unlock());

    std::unique_ptr<GfxProgram> vertexProgram;
    std::unique_ptr<GfxProgram> tinted;
    std::unique_ptr<GfxProgram> plain;
    STEP(MakeProgram(device, GfxProgramStage::Vertex, "quad.vs", "vs_quad", {}, vertexProgram, log));
    STEP(MakeProgram(device, GfxProgramStage::Pixel, "quad.ps", "ps_quad", {"bTint"}, tinted, log));
    STEP(MakeProgram(device, GfxProgramStage::Pixel, "quad.ps", "ps_quad", {}, plain, log));

    // These surfaces belong to the returned Result. If an earlier step fails they are still null,
    // and if a later one fails they may hold no picture, so a caller has to check result before
    // reading them.
    STEP(device.CreateOffscreenPlainSurface(kTarget, kTarget, GfxFormat::A8R8G8B8, GfxPool::SystemMem, out.target));
    STEP(device.CreateOffscreenPlainSurface(kScreen, kScreen, GfxFormat::A8R8G8B8, GfxPool::SystemMem, out.screen));

    const int32_t tintRegister = tinted->FindConstant("gTint");
    const int32_t stageOfTinted = tinted->FindSampler("sDiffuse");
    const int32_t stageOfPlain = plain->FindSampler("sDiffuse");
    // A negative index means the name was not found. It becomes 0 here, because a cast of -1 to
    // unsigned would give 4294967295.
    const uint32_t tintStage = stageOfTinted < 0 ? 0 : static_cast<uint32_t>(stageOfTinted);
    const uint32_t plainStage = stageOfPlain < 0 ? 0 : static_cast<uint32_t>(stageOfPlain);
    const float tint[4] = {1.0f, 0.5f, 1.0f, 1.0f};

    STEP(device.BeginScene());
    STEP(device.SetRenderTarget(0, target->GetSurfaceLevel(0)));
    // The quad should cover the whole target. The clear colour has no blue while the expected
    // pixels all have 0x80, so an uncovered pixel stands out.
    STEP(device.Clear({}, kGfxClearTarget | kGfxClearZBuffer, kTargetClear, 1.0f, 0));
    STEP(device.SetVertexDecl(decl.get()));
    STEP(device.SetVertexProgram(vertexProgram.get()));
    STEP(device.SetPixelProgram(tinted.get()));
    STEP(device.SetPixelConstants(tintRegister < 0 ? 0 : static_cast<uint32_t>(tintRegister), tint, 1));
    STEP(device.SetTexture(tintStage, source.get()));
    STEP(device.SetSamplerState(tintStage, GfxSamplerState::AddressU, GfxValue(GfxTextureAddress::Clamp)));
    STEP(device.SetSamplerState(tintStage, GfxSamplerState::AddressV, GfxValue(GfxTextureAddress::Clamp)));
    // The stride of 20 bytes is three position floats and two texture coordinates, matching the
    // declaration's offsets 0 and 12.
    STEP(device.SetStreamSource(0, vertices.get(), 0, 20));
    STEP(device.SetIndices(indices.get()));
    STEP(device.DrawIndexedPrimitive(GfxPrimitive::TriangleList, 0, 0, 4, 0, 2));

    // The target is unbound here before it is sampled as a texture below. The vertex declaration
    // and vertex program stay bound from the first pass.
    STEP(device.SetRenderTarget(0, device.GetBackBuffer()));
    // Clearing comes before the viewport is narrowed, because the border outside the image must
    // have the clear colour too.
    STEP(device.Clear({}, kGfxClearTarget | kGfxClearZBuffer, kScreenClear, 1.0f, 0));
    STEP(device.SetViewport(GfxViewport{kOffset, kOffset, kTarget, kTarget, 0.0f, 1.0f}));
    STEP(device.SetPixelProgram(plain.get()));
    STEP(device.SetTexture(plainStage, target.get()));
    // The same quad fits again because the viewport is also 8x8, so its half-pixel shift is still
    // right. The four vertices are already in strip order.
    STEP(device.DrawPrimitiveUp(GfxPrimitive::TriangleStrip, 2, quad.data(), 20));
    STEP(device.EndScene());

    // Both copies are taken before Present, so they show the frame just drawn whatever happens to
    // the back buffer afterwards.
    STEP(device.GetRenderTargetData(*target->GetSurfaceLevel(0), *out.target));
    STEP(device.GetRenderTargetData(*device.GetBackBuffer(), *out.screen));
    STEP(device.Present());
    return out;
}
