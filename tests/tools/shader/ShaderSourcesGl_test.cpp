#include "tools/shader/ShaderTable.h"
#include "tools/shader/ShaderTableCompile.h"

#include "platform/host/gfx/GfxShaderPreprocessor.h"
#include "tests/support/SharedShaderCache.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace host;

namespace {

const std::string kShaderFolder = RIDGE_SHADER_FOLDER;

std::string ReadShaderSource(const std::string& name)
{
    std::ifstream file(kShaderFolder + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void CheckSourceDefines(const char* source, const char* entryPoint)
{
    const std::string text = ReadShaderSource(source);
    ASSERT_FALSE(text.empty()) << source << " is missing";
    EXPECT_EQ(text.rfind("// ", 0), 0u) << source << " does not open with its header comment";
    EXPECT_NE(text.find(std::string("void ") + entryPoint + "()"), std::string::npos)
        << source << " does not define " << entryPoint;
}

} // namespace

TEST(ShaderSources, EveryProgramTheTableNamesIsAFileThatDefinesItsEntryPoint)
{
    NullShaderTable table;
    ASSERT_TRUE(table.Open(kShaderFolder));
    ShaderRegistry& shaders = table.Renderer().GetShaders();
    ASSERT_GT(shaders.VertexCount(), 0u);
    for (uint32_t i = 0; i < shaders.VertexCount(); ++i)
        CheckSourceDefines(shaders.VertexAt(i).sourceName, shaders.VertexAt(i).entryPoint);
    for (uint32_t i = 0; i < shaders.PixelCount(); ++i)
        CheckSourceDefines(shaders.PixelAt(i).sourceName, shaders.PixelAt(i).entryPoint);
    for (const auto& entry : std::filesystem::directory_iterator(kShaderFolder))
        EXPECT_EQ(ReadShaderSource(entry.path().filename().string()).rfind("// ", 0), 0u) << entry.path();
}

// The whole table compiles once, in CI's optimised stage (`shadertable compile`); here one lighting mode
// shows that a first run compiles and writes the cache and a second one reads every program back from it:
// mode 3, whose hundred-odd programs compile in seconds where mode 7's thirteen hundred took minutes under
// the sanitizers (the game's runs in tests/platform/os compile the sample's mode 7 programs they draw with).
TEST(ShaderSources, ALightingModesProgramsCompileOnGlAndASecondRunReadsTheCache)
{
    TempFolder cache;
    std::string out;
    std::string error;
    const std::vector<std::string> arguments = {"--shaders", kShaderFolder, "--cache", cache / "cache/", "compile", "3"};
    const int code = RunShaderTable(arguments, "", out, error);
    if (code == kShaderTableFailed && error.find("no OpenGL") != std::string::npos)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    ASSERT_EQ(code, kShaderTableOk) << out << error;
    EXPECT_EQ(out.find("compiled 0, "), std::string::npos) << out;
    EXPECT_NE(out.find("failed 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("loaded with the device 69\n"), std::string::npos) << out;
    out.clear();
    ASSERT_EQ(RunShaderTable(arguments, "", out, error), kShaderTableOk) << out << error;
    EXPECT_NE(out.find("compiled 0, "), std::string::npos) << out;
    EXPECT_NE(out.find("failed 0\n"), std::string::npos) << out;
}

TEST(ShaderSources, AWrongLightingModeIsAWrongLine)
{
    std::string out;
    std::string error;
    EXPECT_EQ(RunShaderTable({"compile", "8"}, kShaderFolder, out, error), kShaderTableBadLine);
    EXPECT_EQ(error.rfind(">? shadertable: a lighting mode", 0), 0u) << error;
}

namespace {

/// One vertex of the drawing checks: position, normal, texture position and colour (0xAARRGGBB).
struct CheckVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    uint32_t colour;
};

constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;

uint8_t Channel(uint32_t colour, int shift) { return static_cast<uint8_t>(colour >> shift); }

// The white sun light of the scattering family for a sun intensity of 1 (vs_common.hl).
constexpr float kScatterSunLight = 6.0f;

/// The device of a GL renderer made on the sample shader folder, with helpers that compile its
/// programs and draw one quad with hand-filled vertex registers.
class ShaderSourcesOnGl : public ::testing::Test {
protected:
    GlShaderTable table;
    GfxDevice* device = nullptr;
    std::unique_ptr<GfxVertexDecl> decl;
    float registers[256][4] = {};

    void SetUp() override
    {
        if (!table.Open(kShaderFolder, SharedShaderCacheFolder()))
            GTEST_SKIP() << "no headless OpenGL 3.3 context";
        device = table.Renderer().GetDevice();
        const GfxVertexElement elements[] = {{0, 0, GfxDeclType::Float3, GfxDeclUsage::Position, 0},
                                             {0, 12, GfxDeclType::Float3, GfxDeclUsage::Normal, 0},
                                             {0, 24, GfxDeclType::Float2, GfxDeclUsage::TexCoord, 0},
                                             {0, 32, GfxDeclType::Color, GfxDeclUsage::Color, 0}};
        ASSERT_EQ(device->CreateVertexDecl(elements, decl), GfxResult::Ok);
        SetIdentityRows(20);
        SetIdentityRows(25);
        SetIdentityRows(29);
    }

    /// The viewport registers of a w x h target.
    void SetViewportRows(uint32_t w, uint32_t h)
    {
        const float fw = static_cast<float>(w);
        const float fh = static_cast<float>(h);
        SetRegister(1, {fw / 2.0f, -(fh / 2.0f), 1.0f / fw, 1.0f / fh});
        SetRegister(2, {fw / 2.0f + 1.0f / fw, fh / 2.0f + 1.0f / fh, 0.0f, 0.0f});
    }

    void SetRegister(int r, std::array<float, 4> v) { std::memcpy(registers[r], v.data(), sizeof registers[r]); }

    void SetIdentityRows(int first)
    {
        for (int i = 0; i < 4; ++i) {
            std::array<float, 4> row{};
            row[static_cast<size_t>(i)] = 1.0f;
            SetRegister(first + i, row);
        }
    }

    std::unique_ptr<GfxProgram> Program(GfxProgramStage stage, const std::string& source, const std::string& entry,
                                        const std::vector<std::string>& flags = {})
    {
        GfxShaderPreprocessor::Output text;
        const auto loader = [](const std::string& name, std::string& out) {
            out = ReadShaderSource(name);
            return !out.empty();
        };
        std::unique_ptr<GfxProgram> program;
        std::string log;
        EXPECT_EQ(GfxShaderPreprocessor::Run(source, flags, loader, text), GfxResult::Ok) << text.error;
        EXPECT_EQ(device->CreateProgram({stage, entry, text.text}, program, log), GfxResult::Ok) << log;
        return program;
    }

    std::unique_ptr<GfxTexture> Texture(uint32_t colour) { return Columns(2, colour, colour); }

    /// A 2 x 2 cube map of one colour on every face.
    std::unique_ptr<GfxTexture> CubeTexture(uint32_t colour)
    {
        std::unique_ptr<GfxTexture> texture;
        EXPECT_EQ(device->CreateCubeTexture(2, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, texture), GfxResult::Ok);
        for (int face = 0; face < 6; ++face) {
            GfxSurface* surface = texture->GetCubeMapSurface(static_cast<GfxCubeFace>(face), 0);
            GfxLockedRect locked;
            EXPECT_EQ(surface->LockRect(locked, 0), GfxResult::Ok);
            for (uint32_t y = 0; y < 2; ++y)
                for (uint32_t x = 0; x < 2; ++x)
                    std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &colour, 4);
            surface->UnlockRect();
        }
        return texture;
    }

    /// An edge x edge texture whose columns alternate between two colours, `even` first.
    std::unique_ptr<GfxTexture> Columns(uint32_t edge, uint32_t even, uint32_t odd)
    {
        std::unique_ptr<GfxTexture> texture;
        EXPECT_EQ(device->CreateTexture(edge, edge, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, texture),
                  GfxResult::Ok);
        GfxLockedRect locked;
        EXPECT_EQ(texture->LockRect(0, locked, 0), GfxResult::Ok);
        for (uint32_t y = 0; y < edge; ++y)
            for (uint32_t x = 0; x < edge; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, x % 2 == 0 ? &even : &odd, 4);
        texture->UnlockRect(0);
        return texture;
    }

    /// Binds a texture to the program's sampler of that name.
    void Bind(GfxProgram& pixel, const char* sampler, GfxTexture& texture)
    {
        const int32_t stage = pixel.FindSampler(sampler);
        ASSERT_GE(stage, 0) << sampler;
        device->SetTexture(static_cast<uint32_t>(stage), &texture);
        device->SetSamplerState(static_cast<uint32_t>(stage), GfxSamplerState::AddressU, GfxValue(GfxTextureAddress::Clamp));
        device->SetSamplerState(static_cast<uint32_t>(stage), GfxSamplerState::AddressV, GfxValue(GfxTextureAddress::Clamp));
    }

    void SetConstant(GfxProgram& pixel, const char* name, const float* values, uint32_t count)
    {
        const int32_t r = pixel.FindConstant(name);
        ASSERT_GE(r, 0) << name;
        device->SetPixelConstants(static_cast<uint32_t>(r), values, count);
    }

    /// A quad over the whole target: pixel positions for the screen programs, clip units otherwise.
    static std::vector<CheckVertex> Quad(bool pixels, uint32_t colour, float z = 0.5f, uint32_t w = kWidth,
                                         uint32_t h = kHeight)
    {
        const float l = pixels ? 0.0f : -1.0f;
        const float r = pixels ? float(w) : 1.0f;
        const float t = pixels ? 0.0f : 1.0f;
        const float b = pixels ? float(h) : -1.0f;
        return {{l, t, z, 0, 0, -1, 0, 0, colour}, {r, t, z, 0, 0, -1, 1, 0, colour},
                {l, b, z, 0, 0, -1, 0, 1, colour}, {r, b, z, 0, 0, -1, 1, 1, colour}};
    }

    /// Clears to black, draws the quad and returns the target's pixels as 0xAARRGGBB.
    std::vector<uint32_t> Draw(GfxProgram& vertex, GfxProgram& pixel, const std::vector<CheckVertex>& quad)
    {
        DrawInto(*device->GetBackBuffer(), kWidth, kHeight, vertex, pixel, quad);
        std::unique_ptr<GfxSurface> readBack;
        std::vector<uint32_t> out;
        EXPECT_EQ(device->CreateOffscreenPlainSurface(kWidth, kHeight, GfxFormat::A8R8G8B8, GfxPool::SystemMem, readBack),
                  GfxResult::Ok);
        EXPECT_EQ(device->GetRenderTargetData(*device->GetBackBuffer(), *readBack), GfxResult::Ok);
        GfxLockedRect locked;
        EXPECT_EQ(readBack->LockRect(locked, kGfxLockReadOnly), GfxResult::Ok);
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                uint32_t pixel32 = 0;
                std::memcpy(&pixel32, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch + x * 4, 4);
                out.push_back(pixel32);
            }
        readBack->UnlockRect();
        return out;
    }

    /// Clears a w x h target to black and draws the quad into it.
    void DrawInto(GfxSurface& target, uint32_t w, uint32_t h, GfxProgram& vertex, GfxProgram& pixel,
                  const std::vector<CheckVertex>& quad)
    {
        SetViewportRows(w, h);
        device->BeginScene();
        device->SetRenderTarget(0, &target);
        device->SetViewport({0, 0, w, h, 0.0f, 1.0f});
        device->SetRenderState(GfxRenderState::ZEnable, 0);
        device->SetRenderState(GfxRenderState::CullMode, GfxValue(GfxCull::None));
        device->SetRenderState(GfxRenderState::AlphaBlendEnable, 0);
        device->Clear({}, kGfxClearTarget, 0xFF000000, 1.0f, 0);
        device->SetVertexDecl(decl.get());
        device->SetVertexProgram(&vertex);
        device->SetPixelProgram(&pixel);
        device->SetVertexConstants(0, &registers[0][0], 256);
        // The lit programs' opacity (the material's opacity times the object's fade): whole for this
        // draw only, since the registers of one program's names are another's.
        const int32_t material = pixel.FindConstant("gMaterial");
        constexpr float kWhole[5][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
        constexpr float kNone[5][4] = {};
        if (material >= 0)
            device->SetPixelConstants(static_cast<uint32_t>(material), &kWhole[0][0], 5);
        EXPECT_EQ(device->DrawPrimitiveUp(GfxPrimitive::TriangleStrip, 2, quad.data(), sizeof(CheckVertex)),
                  GfxResult::Ok);
        if (material >= 0)
            device->SetPixelConstants(static_cast<uint32_t>(material), &kNone[0][0], 5);
        device->EndScene();
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y) { return pixels[y * kWidth + x]; }

    /// Each of r, g, b of the pixel within one step of the expected 0..1 value.
    static void ExpectColour(uint32_t pixel, const float (&rgb)[3], const char* what)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(Channel(pixel, 16 - 8 * c), rgb[c] * 255.0f, 1.0f) << what << " channel " << c;
    }
};

} // namespace

TEST_F(ShaderSourcesOnGl, DeviceCreationCompilesTheImmediatePrograms)
{
    const ShaderTableStats stats = CountShaderTable(table.Renderer());
    EXPECT_EQ(stats.compiledVertexPrograms + stats.compiledPixelPrograms, 69u);
}

TEST_F(ShaderSourcesOnGl, ScreenProgramsDrawTextureTimesVertexColourExactly)
{
    const uint32_t texel = 0xC8F06432;
    const uint32_t colour = 0x80FF40C0;
    auto texture = Texture(texel);
    for (const char* entry : {"ph_2d", "ph_2d_useralpha"}) {
        auto vertex = Program(GfxProgramStage::Vertex, "base.vhl", "vh_2d");
        auto pixel = Program(GfxProgramStage::Pixel, "base.vhl", entry);
        ASSERT_TRUE(vertex && pixel);
        Bind(*pixel, "sDiffuse", *texture);
        const std::vector<uint32_t> pixels = Draw(*vertex, *pixel, Quad(true, colour));
        for (int shift : {16, 8, 0}) {
            const int expected = int(std::lround(Channel(texel, shift) * Channel(colour, shift) / 255.0));
            EXPECT_EQ(Channel(At(pixels, 0, 0), shift), expected) << entry;
            EXPECT_EQ(Channel(At(pixels, kWidth - 1, kHeight - 1), shift), expected) << entry;
        }
    }
}

TEST_F(ShaderSourcesOnGl, AHeadOnLitFaceGetsDiffuseTimesMaterialTimesSunAndAmbientAndFogMovesIt)
{
    auto vertex = Program(GfxProgramStage::Vertex, "mesh.vhl", "vh_base");
    auto pixel = Program(GfxProgramStage::Pixel, "pixel.phl", "ph_base");
    ASSERT_TRUE(vertex && pixel);
    auto texture = Texture(0xFFFF8040);
    Bind(*pixel, "sDiffuse", *texture);
    SetRegister(58, {0.8f, 0.6f, 0.4f, 1.0f});
    SetRegister(64, {0.0f, 0.0f, 1.0f, 0.0f});      // the light travels into the face
    SetRegister(65, {0.5f, 0.5f, 0.5f, 0.0f});      // sun colour
    SetRegister(66, {0.25f, 0.1f, 0.0f, 0.0f});     // ambient colour
    SetRegister(70, {0.0f, 0.0f, 1.0f, 0.0f});
    SetRegister(71, {0.0f, 0.0f, 1.0f, 0.0f});      // fog off
    const float texelRgb[3] = {1.0f, 128 / 255.0f, 64 / 255.0f};
    const float material[3] = {0.8f, 0.6f, 0.4f};
    const float light[3] = {0.75f, 0.6f, 0.5f};
    float lit[3];
    for (int c = 0; c < 3; ++c)
        lit[c] = texelRgb[c] * material[c] * light[c];
    ExpectColour(At(Draw(*vertex, *pixel, Quad(false, 0xFFFFFFFF)), 20, 20), lit, "lit");

    // 10 m behind the fog plane: amount 1 - exp(-0.5) toward blue; 40 m moves further.
    SetRegister(70, {0.0f, 0.0f, 1.0f, 9.5f});
    SetRegister(71, {0.0f, 0.0f, 1.0f, 1.0f});
    const float amount = 1.0f - std::exp(-0.5f);
    const float fogged[3] = {lit[0] * (1 - amount), lit[1] * (1 - amount), lit[2] * (1 - amount) + amount};
    const uint32_t near = At(Draw(*vertex, *pixel, Quad(false, 0xFFFFFFFF)), 20, 20);
    ExpectColour(near, fogged, "fogged");
    SetRegister(70, {0.0f, 0.0f, 1.0f, 39.5f});
    const uint32_t far = At(Draw(*vertex, *pixel, Quad(false, 0xFFFFFFFF)), 20, 20);
    EXPECT_GT(Channel(far, 0), Channel(near, 0));
    EXPECT_LT(Channel(far, 16), Channel(near, 16));
}

TEST_F(ShaderSourcesOnGl, TheSunDirectionIsReadInTheDrawnNodesFrame)
{
    auto vertex = Program(GfxProgramStage::Vertex, "mesh.vhl", "vh_base");
    auto pixel = Program(GfxProgramStage::Pixel, "pixel.phl", "ph_base");
    auto volume = Program(GfxProgramStage::Vertex, "mesh_volume.vhl", "vh_volume");
    ASSERT_TRUE(vertex && pixel && volume);
    auto texture = Texture(0xFFFFFFFF);
    Bind(*pixel, "sDiffuse", *texture);
    // The node is turned half round the y axis (and moved back onto the quad's depth): its face,
    // whose own normal is -z, looks along +z in the world.
    SetRegister(29, {-1.0f, 0.0f, 0.0f, 0.0f});
    SetRegister(31, {0.0f, 0.0f, -1.0f, 1.0f});
    SetRegister(58, {1.0f, 1.0f, 1.0f, 1.0f});
    SetRegister(64, {0.0f, 0.0f, 1.0f, 1.0f});      // into the face, in the node's frame
    SetRegister(65, {0.5f, 0.5f, 0.5f, 0.0f});
    SetRegister(66, {0.25f, 0.25f, 0.25f, 0.0f});
    SetRegister(70, {0.0f, 0.0f, 1.0f, 0.0f});
    SetRegister(71, {0.0f, 0.0f, 1.0f, 0.0f});
    const float lit[3] = {0.75f, 0.75f, 0.75f};
    ExpectColour(At(Draw(*vertex, *pixel, Quad(false, 0xFFFFFFFF)), 20, 20), lit, "lit in the node's frame");

    // A face lit by the sun stays where it is in the shadow volume; one turned away is pushed off.
    SetRegister(58, {1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_NE(At(Draw(*volume, *pixel, Quad(false, 0xFFFFFFFF)), 20, 20), 0xFF000000u) << "facing the sun";
    SetRegister(64, {0.0f, 0.0f, -1.0f, 1.0f});
    EXPECT_EQ(At(Draw(*volume, *pixel, Quad(false, 0xFFFFFFFF)), 20, 20), 0xFF000000u) << "turned away";
}

TEST_F(ShaderSourcesOnGl, TheScatteringFamilyDimsTheLitFaceByExtinctionAndAddsTheInscatteredSun)
{
    auto vertex = Program(GfxProgramStage::Vertex, "scat_mesh.vhl", "vh_base");
    auto pixel = Program(GfxProgramStage::Pixel, "scat_mesh.phl", "ph_base");
    ASSERT_TRUE(vertex && pixel);
    auto texture = Texture(0xFFFF8040);
    Bind(*pixel, "sDiffuse", *texture);
    SetRegister(58, {0.8f, 0.6f, 0.4f, 1.0f});
    SetRegister(64, {0.0f, 0.0f, 1.0f, 0.0f});
    SetRegister(65, {0.5f, 0.5f, 0.5f, 0.0f});      // sun colour
    SetRegister(66, {0.25f, 0.1f, 0.0f, 0.0f});     // ambient colour
    SetRegister(70, {0.0f, 0.0f, 1.0f, 1000.0f});
    SetRegister(71, {0.0f, 0.0f, 1.0f, 1.0f});      // a fog plane the scattering takes the place of
    // The face 100 m ahead, so that every pixel is 100.5 m away within a few millimetres.
    SetRegister(31, {0, 0, 1, 100.0f});
    SetRegister(27, {0, 0, 0.001f, 0});
    const float texelRgb[3] = {1.0f, 128 / 255.0f, 64 / 255.0f};
    const float material[3] = {0.8f, 0.6f, 0.4f};
    const float light[3] = {0.75f, 0.6f, 0.5f};
    float lit[3];
    for (int c = 0; c < 3; ++c)
        lit[c] = texelRgb[c] * material[c] * light[c];
    ExpectColour(At(Draw(*vertex, *pixel, Quad(false, 0xFFFFFFFF)), 20, 20), lit, "a zero scatter packet");

    // The daylight model's sky constants, looking straight at the sun: with g = 0.5 the Henyey-Greenstein
    // term (1 - g^2) / (1 + g^2 - 2g)^1.5 is 6 and the Rayleigh term 1 + cos^2 is 2; the sun light is
    // kScatterSunLight times the sun intensity.
    const float rayleigh[3] = {0.001f, 0.002f, 0.004f};
    const float mie[3] = {0.002f, 0.002f, 0.002f};
    const float pi = 3.14159265f;
    const float g = 0.5f;
    const float sunIntensity = 0.5f;
    float e[3];
    for (int c = 0; c < 3; ++c)
        e[c] = rayleigh[c] + mie[c];
    SetRegister(6, {1.0f, 0.0f, sunIntensity, 0.0f});
    SetRegister(8, {1.0f, 0.0f, 0.0f, 0.0f});
    SetRegister(9, {rayleigh[0], rayleigh[1], rayleigh[2], 1});
    SetRegister(10, {rayleigh[0] * 3 / (16 * pi), rayleigh[1] * 3 / (16 * pi), rayleigh[2] * 3 / (16 * pi), 1});
    SetRegister(11, {mie[0], mie[1], mie[2], 1});
    SetRegister(12, {mie[0] / (4 * pi), mie[1] / (4 * pi), mie[2] / (4 * pi), 1});
    SetRegister(13, {e[0], e[1], e[2], 2});
    SetRegister(14, {1 / e[0], 1 / e[1], 1 / e[2], 100000});
    SetRegister(15, {1 - g * g, 1 + g, 2 * g, 0});
    SetRegister(16, {0, 0, 1, 1});
    float scattered[3];
    for (int c = 0; c < 3; ++c) {
        const float extinction = std::exp(-e[c] * 100.5f);
        const float phase = (rayleigh[c] * 3 / (16 * pi) * 2 + mie[c] / (4 * pi) * 6) / e[c];
        scattered[c] = lit[c] * extinction + phase * kScatterSunLight * sunIntensity * (1.0f - extinction);
    }
    ExpectColour(At(Draw(*vertex, *pixel, Quad(false, 0xFFFFFFFF)), 20, 20), scattered, "scattered");
}

namespace {

/// The z of a normal map's texel (0xAARRGGBB) as the programs decode it: x in alpha and y in green
/// when compressed, x, y, z in red, green and blue otherwise.
float NormalTexelZ(uint32_t texel, bool compressed)
{
    const auto unit = [texel](int shift) { return Channel(texel, shift) / 255.0f * 2.0f - 1.0f; };
    if (compressed) {
        const float x = unit(24);
        const float y = unit(8);
        return std::sqrt(std::max(1.0f - x * x - y * y, 0.0f));
    }
    const float x = unit(16);
    const float y = unit(8);
    const float z = unit(0) + 1e-6f;
    return z / std::sqrt(x * x + y * y + z * z);
}

/// One flag combination of a lit program: the textures it reads and what the head-on face becomes.
struct FlagCase {
    const char* what;
    const char* vertexSource;
    const char* pixelSource;
    std::vector<std::string> flags;
    std::vector<std::pair<const char*, uint32_t>> textures;
    float albedo[3];      // what the diffuse (and decal) give before the light
    float lightScale;     // the bump's or the detail's share of the light
    bool reflects;        // mixed toward the white cube by the Fresnel term of 0.04
};

} // namespace

TEST_F(ShaderSourcesOnGl, TheMaterialFlagsBumpDecodeReflectAndLayTheDecal)
{
    const uint32_t tilted = 0xFFCC80E6; // (0.6, 0, 0.8) in red, green and blue
    const uint32_t tiltedTwoChannels = 0xCC008000; // x 0.6 in alpha, y 0 in green
    const uint32_t flat = 0xFF8080FF;
    const uint32_t decal = 0x80FFFFFF; // white at half cover
    const float texel[3] = {1.0f, 128 / 255.0f, 64 / 255.0f};
    const float half = 128 / 255.0f;
    const float decalled[3] = {texel[0] + (1 - texel[0]) * half, texel[1] + (1 - texel[1]) * half,
                               texel[2] + (1 - texel[2]) * half};
    const std::vector<FlagCase> cases = {
        {"mesh bumped", "mesh.vhl", "pixel.phl", {"bNormal"}, {{"sNormal", tilted}},
         {texel[0], texel[1], texel[2]}, NormalTexelZ(tilted, false), false},
        {"mesh bumped by a two-channel map", "mesh.vhl", "pixel.phl", {"bNormal", "bCompression"},
         {{"sNormal", tiltedTwoChannels}}, {texel[0], texel[1], texel[2]}, NormalTexelZ(tiltedTwoChannels, true),
         false},
        {"mesh reflecting the cube", "mesh.vhl", "pixel.phl", {"bCubemap"}, {}, {texel[0], texel[1], texel[2]},
         1.0f, true},
        {"ground with its decal", "ground.vhl", "ground.phl", {}, {{"sNormal", flat}, {"sDirt", decal}},
         {decalled[0], decalled[1], decalled[2]}, NormalTexelZ(flat, false), false},
        {"ground without decal, two-channel detail", "ground.vhl", "ground.phl", {"bNoDecal", "bCompression"},
         {{"sNormal", tiltedTwoChannels}}, {texel[0], texel[1], texel[2]}, NormalTexelZ(tiltedTwoChannels, true),
         false},
    };
    auto diffuse = Texture(0xFFFF8040);
    auto cube = CubeTexture(0xFFFFFFFF);
    SetRegister(58, {1.0f, 1.0f, 1.0f, 1.0f});
    SetRegister(64, {0.0f, 0.0f, 1.0f, 0.0f});
    SetRegister(65, {0.5f, 0.5f, 0.5f, 0.0f});      // sun colour
    SetRegister(66, {0.25f, 0.1f, 0.0f, 0.0f});     // ambient colour
    SetRegister(70, {0.0f, 0.0f, 1.0f, 0.0f});
    SetRegister(71, {0.0f, 0.0f, 1.0f, 0.0f});
    const float light[3] = {0.75f, 0.6f, 0.5f};
    // Pixel (1, 1) of the face at depth 0.5 through identity matrices, seen from the camera (pixel
    // centres on whole positions): near the corner, where the view ray is slanted enough for the
    // Fresnel term to show.
    const float wx = 1.0f / (kWidth / 2.0f) - 1.0f;
    const float wy = 1.0f - 1.0f / (kHeight / 2.0f);
    const float facing = 0.5f / std::sqrt(wx * wx + wy * wy + 0.25f);
    const float fresnel = 0.04f + 0.96f * std::pow(1.0f - facing, 5.0f);
    for (const FlagCase& c : cases) {
        auto vertex = Program(GfxProgramStage::Vertex, c.vertexSource, "vh_base", c.flags);
        auto pixel = Program(GfxProgramStage::Pixel, c.pixelSource, "ph_base", c.flags);
        ASSERT_TRUE(vertex && pixel) << c.what;
        Bind(*pixel, "sDiffuse", *diffuse);
        std::vector<std::unique_ptr<GfxTexture>> held;
        for (const auto& [sampler, colour] : c.textures) {
            held.push_back(Texture(colour));
            Bind(*pixel, sampler, *held.back());
        }
        if (c.reflects)
            Bind(*pixel, "sGlobalCube", *cube);
        float expected[3];
        for (int i = 0; i < 3; ++i) {
            expected[i] = c.albedo[i] * light[i] * c.lightScale;
            if (c.reflects)
                expected[i] += (1.0f - expected[i]) * fresnel;
        }
        ExpectColour(At(Draw(*vertex, *pixel, Quad(false, 0xFFFFFFFF)), 1, 1), expected, c.what);
    }
}

TEST_F(ShaderSourcesOnGl, ALandscapeVertexMovesToItsCoarseHalfPastItsCellsFade)
{
    // The ground layout's fine position, coarse position and fourth position (u, v, fade start, fade
    // inverse width x 16384, as shorts) ride in the check vertex's position, normal and the bits of
    // its (u, v): fade start 10, inverse width 1; both colours are the check vertex's white. The fine
    // quad covers the left half of the target, the coarse one the right half.
    const GfxVertexElement elements[] = {{0, 0, GfxDeclType::Float3, GfxDeclUsage::Position, 0},
                                         {0, 12, GfxDeclType::Float3, GfxDeclUsage::Position, 2},
                                         {0, 24, GfxDeclType::Short4, GfxDeclUsage::Position, 3},
                                         {0, 32, GfxDeclType::Color, GfxDeclUsage::Position, 4},
                                         {0, 32, GfxDeclType::Color, GfxDeclUsage::Position, 6}};
    ASSERT_EQ(device->CreateVertexDecl(elements, decl), GfxResult::Ok);
    auto vertex = Program(GfxProgramStage::Vertex, "ground.vhl", "vh_base");
    auto pixel = Program(GfxProgramStage::Pixel, "ground.phl", "ph_base", {"bNoDecal"});
    ASSERT_TRUE(vertex && pixel);
    auto white = Texture(0xFFFFFFFF);
    auto flat = Texture(0xFF8080FF);
    Bind(*pixel, "sDiffuse", *white);
    Bind(*pixel, "sNormal", *flat);
    for (const char* detail : {"sBumpMap0", "sBumpMap1", "sBumpMap2"})
        Bind(*pixel, detail, *white);
    SetRegister(58, {1.0f, 1.0f, 1.0f, 1.0f});
    SetRegister(66, {1.0f, 1.0f, 1.0f, 0.0f});     // ambient colour
    const float fade = std::bit_cast<float>(uint32_t{16384} << 16 | 10u);
    std::vector<CheckVertex> quad;
    for (const auto& [x, y] : {std::pair{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -1.0f}, {1.0f, -1.0f}})
        quad.push_back({x - 1.0f, y, 0.0f, x, y, 0.0f, 0.0f, fade, 0xFFFFFFFF});
    // The object's rows put every vertex at a distance from the camera; the view's keep the quad
    // at depth 0.5.
    SetRegister(22, {0.0f, 0.0f, 0.0f, 0.5f});
    for (const float distance : {2.0f, 30.0f}) {
        SetRegister(31, {0.0f, 0.0f, 0.0f, distance});
        const std::vector<uint32_t> pixels = Draw(*vertex, *pixel, quad);
        const bool coarse = distance > 10.0f;
        EXPECT_EQ(At(pixels, 16, 24) != 0xFF000000u, !coarse) << "left, at " << distance;
        EXPECT_EQ(At(pixels, 48, 24) != 0xFF000000u, coarse) << "right, at " << distance;
    }
}

TEST_F(ShaderSourcesOnGl, ALandscapePixelLaysItsDetailTexturesByItsColoursAlphasAndTintsThemWithTheColour)
{
    // The ground layout's position, fourth position (fade start 1000, so the fine half shows), fine
    // colour and coarse colour ride in the check vertex's position, the bits of its (u, v), its colour
    // and the bits of its normal's x. The three detail textures are dark red, green and blue; the fine
    // colour's alpha weighs the second over the first, the coarse colour's the third over both, and
    // the doubled detail takes the colours' blend (the fine one here) as its tint.
    const GfxVertexElement elements[] = {{0, 0, GfxDeclType::Float3, GfxDeclUsage::Position, 0},
                                         {0, 24, GfxDeclType::Short4, GfxDeclUsage::Position, 3},
                                         {0, 32, GfxDeclType::Color, GfxDeclUsage::Position, 4},
                                         {0, 12, GfxDeclType::Color, GfxDeclUsage::Position, 6}};
    ASSERT_EQ(device->CreateVertexDecl(elements, decl), GfxResult::Ok);
    auto vertex = Program(GfxProgramStage::Vertex, "ground.vhl", "vh_base");
    auto pixel = Program(GfxProgramStage::Pixel, "ground.phl", "ph_base", {"bNoDecal"});
    ASSERT_TRUE(vertex && pixel);
    auto black = Texture(0xFF000000);
    auto flat = Texture(0xFF8080FF);
    Bind(*pixel, "sDiffuse", *black);   // a landscape pixel does not read the material's texture
    Bind(*pixel, "sNormal", *flat);
    const uint32_t details[3] = {0xFF400000, 0xFF004000, 0xFF000040};
    std::vector<std::unique_ptr<GfxTexture>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(Texture(details[i]));
        Bind(*pixel, ("sBumpMap" + std::to_string(i)).c_str(), *held.back());
    }
    SetRegister(58, {1.0f, 1.0f, 1.0f, 1.0f});
    SetRegister(66, {1.0f, 1.0f, 1.0f, 0.0f});     // ambient colour
    const float fade = std::bit_cast<float>(uint32_t{16384} << 16 | 1000u);
    struct SplatCase {
        const char* what;
        uint32_t fine;      // 0xAARRGGBB: alpha the second texture's weight
        uint32_t coarse;    // alpha the third texture's weight
    };
    const SplatCase cases[] = {
        {"first texture alone", 0x00FFFFFF, 0x00FFFFFF},
        {"second texture over the first", 0xFFFFFFFF, 0x00FFFFFF},
        {"third texture over both", 0x80FFFFFF, 0xFFFFFFFF},
        {"halves of the first two, a quarter of the third", 0x80FFFFFF, 0x40FFFFFF},
        {"second texture tinted by the colour", 0xFF808080, 0x00FFFFFF},
    };
    for (const SplatCase& c : cases) {
        std::vector<CheckVertex> quad = Quad(false, c.fine);
        for (CheckVertex& v : quad) {
            v.nx = std::bit_cast<float>(c.coarse);
            v.u = 0.0f;
            v.v = fade;
        }
        const float w1 = float(c.fine >> 24) / 255.0f;
        const float w2 = float(c.coarse >> 24) / 255.0f;
        const float shares[3] = {(1.0f - w1) * (1.0f - w2), w1 * (1.0f - w2), w2};
        float expected[3];
        for (int ch = 0; ch < 3; ++ch) {
            const float tint = float(Channel(c.fine, 16 - 8 * ch)) / 255.0f;
            expected[ch] = std::min(1.0f, 2.0f * shares[ch] * 64.0f / 255.0f * tint);
        }
        ExpectColour(At(Draw(*vertex, *pixel, quad), 20, 20), expected, c.what);
    }
}

TEST_F(ShaderSourcesOnGl, AGrassTuftOpensAlongTheCameraRightAndItsUpAxisWhereALeafStaysShut)
{
    // The rotating-shape layout (formats 38 to 40): position, (u, v, corner x, corner y) as shorts
    // (x 16384, x 256), up axis (biased bytes), (bend a, bend b, billboard flag, w) as bytes x 16,
    // normal and colour; 36 bytes, the check vertex's size. Four corners of one tuft share its foot
    // at the middle of the target; their offsets open it 0.5 left and right and 0.75 up (clip units
    // through identity rows). A leaf's billboard flag keeps its vertices at the foot.
    const GfxVertexElement elements[] = {{0, 0, GfxDeclType::Float3, GfxDeclUsage::Position, 0},
                                         {0, 12, GfxDeclType::Short4, GfxDeclUsage::Position, 1},
                                         {0, 20, GfxDeclType::Color, GfxDeclUsage::Position, 3},
                                         {0, 24, GfxDeclType::UByte4, GfxDeclUsage::Position, 2},
                                         {0, 28, GfxDeclType::Color, GfxDeclUsage::Normal, 0},
                                         {0, 32, GfxDeclType::Color, GfxDeclUsage::Color, 0}};
    static_assert(sizeof(CheckVertex) == 36);
    ASSERT_EQ(device->CreateVertexDecl(elements, decl), GfxResult::Ok);
    auto vertex = Program(GfxProgramStage::Vertex, "ground_rotshape.vhl", "vh_base");
    auto pixel = Program(GfxProgramStage::Pixel, "ground_rotshape.phl", "ph_base");
    ASSERT_TRUE(vertex && pixel);
    auto white = Texture(0xFFFFFFFF);
    Bind(*pixel, "sDiffuse", *white);
    SetRegister(58, {1.0f, 1.0f, 1.0f, 1.0f});
    SetRegister(66, {1.0f, 1.0f, 1.0f, 0.0f});     // ambient colour
    struct TuftVertex {
        float position[3];
        int16_t shorts[4];
        uint32_t up;
        uint8_t bytes[4];
        uint32_t normal;
        uint32_t colour;
    };
    static_assert(sizeof(TuftVertex) == sizeof(CheckVertex));
    const uint32_t up = 0xFF7FFE7F;     // (0, 1, 0) as biased bytes
    for (const bool leaf : {false, true}) {
        std::vector<CheckVertex> corners;
        for (const auto& [x, y] : {std::pair{-0.5f, 0.0f}, {0.5f, 0.0f}, {-0.5f, 0.75f}, {0.5f, 0.75f}}) {
            TuftVertex t{{0.0f, 0.0f, 0.5f}, {0, 0, int16_t(x * 256.0f), int16_t(y * 256.0f)}, up,
                         {0, 0, uint8_t(leaf ? 1 : 0), 0}, up, 0xFFFFFFFF};
            CheckVertex c;
            std::memcpy(&c, &t, sizeof c);
            corners.push_back(c);
        }
        const std::vector<uint32_t> pixels = Draw(*vertex, *pixel, corners);
        // Inside the opened tuft (pixels 16..48 across, 6..24 down): x -0.4 and 0.4 at y 0.5, the
        // middle at y 0.2; outside it: below the foot, beside it and above it.
        for (const auto& [x, y] : {std::pair{19u, 12u}, {44u, 12u}, {32u, 19u}})
            EXPECT_EQ(At(pixels, x, y) != 0xFF000000u, !leaf) << (leaf ? "leaf" : "tuft") << " at " << x << ", " << y;
        for (const auto& [x, y] : {std::pair{32u, 36u}, {6u, 12u}, {57u, 12u}, {32u, 2u}})
            EXPECT_EQ(At(pixels, x, y), 0xFF000000u) << (leaf ? "leaf" : "tuft") << " at " << x << ", " << y;
    }
}

TEST_F(ShaderSourcesOnGl, WaterSeenAtFullFresnelIsTheSkyColourBrightenedByItsRipples)
{
    const float sky[3] = {0.2f, 0.4f, 0.6f};
    const float packet[4][4] = {{0.9f, 0.1f, 0.1f, 1000.0f}, // c126: deep colour, all deep at 1 km
                                {0.0f, 0.5f, 1000.0f, 1.0f},  // c127: no waves, ripple scale 0.5, f0 1
                                {0, 0, 0, 0},
                                {0, 0, 0, 0}};                 // c129: no glint
    SetRegister(122, {0.1f, 0.9f, 0.1f, 1.0f});
    SetRegister(125, {sky[0], sky[1], sky[2], 0});
    for (int i = 0; i < 4; ++i)
        SetRegister(126 + i, {packet[i][0], packet[i][1], packet[i][2], packet[i][3]});
    auto ripples = Texture(0xFFCC80E6); // a ripple normal leaning 0.6 along x
    for (const char* water : {"puddle", "lake"}) {
        auto vertex = Program(GfxProgramStage::Vertex, "ground_water.vhl", std::string("vh_water_") + water);
        auto pixel = Program(GfxProgramStage::Pixel, "ground_water.phl", std::string("ph_water_") + water);
        ASSERT_TRUE(vertex && pixel) << water;
        // Puddles have no ripples (their program reads neither); the lake's brighten it by 1 + 0.5 x 0.6 / 2.
        const bool lake = std::string(water) == "lake";
        if (lake) {
            Bind(*pixel, "sDiffuse", *ripples);
            SetConstant(*pixel, "gWater", &packet[0][0], 4);
        }
        const float brightness = lake ? 1.0f + 0.5f * 0.5f * (204 / 255.0f * 2 - 1) : 1.0f;
        const float expected[3] = {sky[0] * brightness, sky[1] * brightness, sky[2] * brightness};
        ExpectColour(At(Draw(*vertex, *pixel, Quad(false, ~0u)), 20, 20), expected, water);
    }
}

TEST_F(ShaderSourcesOnGl, AParticleIsALitSquareOfItsSizeFacingTheCamera)
{
    // The particle vertex: its centre, its width, height and angle (read as texture coordinate 0),
    // its corner code (a blend index: 114 to 117 for the corners (0, 0), (1, 0), (1, 1), (0, 1)) and
    // its colour; here they ride in the check vertex's position, normal, u and colour slots.
    const GfxVertexElement elements[] = {{0, 0, GfxDeclType::Float3, GfxDeclUsage::Position, 0},
                                         {0, 12, GfxDeclType::Float3, GfxDeclUsage::TexCoord, 0},
                                         {0, 24, GfxDeclType::Float1, GfxDeclUsage::BlendIndices, 0},
                                         {0, 32, GfxDeclType::Color, GfxDeclUsage::Color, 0}};
    ASSERT_EQ(device->CreateVertexDecl(elements, decl), GfxResult::Ok);
    auto vertex = Program(GfxProgramStage::Vertex, "particle.vhl", "vh_particle");
    auto pixel = Program(GfxProgramStage::Pixel, "base.phl", "ph_base");
    ASSERT_TRUE(vertex && pixel);
    auto texture = Texture(0xFFFF8040);
    Bind(*pixel, "sDiffuse", *texture);
    SetRegister(64, {0.0f, 0.0f, 1.0f, 0.0f});
    SetRegister(65, {0.5f, 0.5f, 0.5f, 0.0f});      // sun colour
    SetRegister(66, {0.25f, 0.1f, 0.0f, 0.0f});     // ambient colour
    SetRegister(70, {0.0f, 0.0f, 1.0f, 0.0f});
    SetRegister(71, {0.0f, 0.0f, 1.0f, 0.0f});
    // Centre (0.25, -0.25) in clip units, size 0.5: x 0..0.5 and y -0.5..0, that is pixels 32..47
    // across and 24..35 down of the 64 x 48 target; the strip takes the corners in the order
    // (0, 0), (1, 0), (0, 1), (1, 1).
    std::vector<CheckVertex> corners;
    for (const float code : {114.0f, 115.0f, 117.0f, 116.0f})
        corners.push_back({0.25f, -0.25f, 0.5f, 0.5f, 0.5f, 0.0f, code, 0.0f, 0xFFFFFFFF});
    const std::vector<uint32_t> pixels = Draw(*vertex, *pixel, corners);
    const float lit[3] = {1.0f * 0.75f, 128 / 255.0f * 0.6f, 64 / 255.0f * 0.5f};
    ExpectColour(At(pixels, 33, 25), lit, "inside, near the top left corner");
    ExpectColour(At(pixels, 46, 34), lit, "inside, near the bottom right corner");
    for (const auto& [x, y] : {std::pair{31u, 30u}, {48u, 30u}, {40u, 23u}, {40u, 36u}})
        EXPECT_EQ(At(pixels, x, y), 0xFF000000u) << "outside at " << x << ", " << y;
}

namespace {

// The daylight model's Rayleigh coefficients (per metre, its default multiplier in) without Mie, an air
// 10,000 m thick, a sky 100,000 m away and no sun point: the sky is the light scattered along the air.
constexpr float kSkyRayleigh[3] = {3.5e-5f, 5.9e-5f, 1.2e-4f};
constexpr float kSkyAngular = 0.0597f;     // 3 / (16 pi)
constexpr float kSkyThickness = 10000.0f;
constexpr float kSkyDistance = 100000.0f;

} // namespace

TEST_F(ShaderSourcesOnGl, TheSkyIsTheDaylightScatteredAlongTheAirBlueOverheadAndWhiteAtTheHorizon)
{
    auto vertex = Program(GfxProgramStage::Vertex, "warp.vhl", "vh_sky");
    auto pixel = Program(GfxProgramStage::Pixel, "warp.phl", "ph_sky");
    ASSERT_TRUE(vertex && pixel);
    const float* r = kSkyRayleigh;
    const float sunIntensity = 2.0f;
    SetRegister(6, {1.0f, 0.0f, sunIntensity, 0.0f});
    SetRegister(8, {1.0f, 0.0f, 0.0f, 1.0f / kSkyThickness});
    SetRegister(9, {r[0], r[1], r[2], 1});
    SetRegister(10, {r[0] * kSkyAngular, r[1] * kSkyAngular, r[2] * kSkyAngular, 1});
    SetRegister(13, {r[0], r[1], r[2], 2});
    SetRegister(14, {1 / r[0], 1 / r[1], 1 / r[2], kSkyDistance});
    // Without a sky material the renderer binds its white texture: the horizon band shows clear sky.
    const std::unique_ptr<GfxTexture> white = Columns(2, 0xFFFFFFFFu, 0xFFFFFFFFu);
    Bind(*pixel, "sDiffuse", *white);
    // The dome's directions straight through identity matrices; the colour is worked out per vertex, so
    // a quad wholly below the horizon is the colour of the whole sky's distance everywhere.
    std::vector<CheckVertex> below = Quad(false, ~0u);
    below[0].y = below[1].y = 0.0f;
    float horizon[3];
    for (int c = 0; c < 3; ++c)
        horizon[c] = kSkyAngular * kScatterSunLight * sunIntensity * (1.0f - std::exp(-r[c] * kSkyDistance));
    const uint32_t low = At(Draw(*vertex, *pixel, below), 32, kHeight - 2);
    ExpectColour(low, horizon, "below the horizon");
    // Overhead the path is short: red passes where blue scatters.
    const uint32_t top = At(Draw(*vertex, *pixel, Quad(false, ~0u)), 32, 0);
    EXPECT_GT(Channel(top, 0), Channel(top, 8) + 20) << std::hex << top;
    EXPECT_GT(Channel(top, 8), Channel(top, 16) + 20) << std::hex << top;
    EXPECT_GT(Channel(low, 16) + 30, Channel(low, 0)) << std::hex << low;
    // A dark texel of the horizon textures is cloud: grey, brighter than the sky's blue there.
    const std::unique_ptr<GfxTexture> cloud = Columns(2, 0xFF000000u, 0xFF000000u);
    Bind(*pixel, "sDiffuse", *cloud);
    const uint32_t banked = At(Draw(*vertex, *pixel, below), 32, kHeight - 2);
    Bind(*pixel, "sDiffuse", *white);
    EXPECT_EQ(Channel(banked, 0), Channel(banked, 16)) << std::hex << banked;
    EXPECT_GT(Channel(banked, 0), Channel(low, 0)) << std::hex << banked;

    // Under a full cloud cover all around the sky overhead turns grey, as bright as before.
    SetRegister(17, {1.0f, 1.0f, 1.0f, 1.0f});
    const uint32_t cloudy = At(Draw(*vertex, *pixel, Quad(false, ~0u)), 32, 0);
    SetRegister(17, {0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_LT(std::abs(int(Channel(cloudy, 0)) - int(Channel(cloudy, 16))),
              std::abs(int(Channel(top, 0)) - int(Channel(top, 16))) / 4)
        << std::hex << cloudy;
    const auto luminance = [](uint32_t p) {
        return 0.299 * Channel(p, 16) + 0.587 * Channel(p, 8) + 0.114 * Channel(p, 0);
    };
    EXPECT_NEAR(luminance(cloudy), luminance(top), 3.0);

    // Without daylight there is no sky.
    for (int reg = 6; reg <= 16; ++reg)
        SetRegister(reg, {0, 0, 0, 0});
    EXPECT_EQ(At(Draw(*vertex, *pixel, Quad(false, ~0u)), 32, 0), 0xFF000000u);
}

TEST_F(ShaderSourcesOnGl, TheSunIsADiscOnItsQuadInTheLightThatCrossesTheAir)
{
    auto vertex = Program(GfxProgramStage::Vertex, "warp.vhl", "vh_skysun");
    auto pixel = Program(GfxProgramStage::Pixel, "warp.phl", "ph_skysun");
    ASSERT_TRUE(vertex && pixel);
    const float* r = kSkyRayleigh;
    const float sunIntensity = 0.025f;
    SetRegister(6, {1.0f, 0.0f, sunIntensity, 0.0f});
    SetRegister(8, {1.0f, 0.0f, 0.0f, 1.0f / kSkyThickness});
    SetRegister(13, {r[0], r[1], r[2], 2});
    SetRegister(14, {1 / r[0], 1 / r[1], 1 / r[2], kSkyDistance});
    // The quad's turn (the identity) leaves the sun overhead: its light crosses the air's thickness.
    float sun[3];
    for (int c = 0; c < 3; ++c)
        sun[c] = kScatterSunLight * sunIntensity * std::exp(-r[c] * kSkyThickness);
    // The disc's alpha, seen through the alpha test: opaque in the middle, nothing at the corners.
    device->SetRenderState(GfxRenderState::AlphaTestEnable, 1);
    device->SetRenderState(GfxRenderState::AlphaFunc, GfxValue(GfxCmp::GreaterEqual));
    device->SetRenderState(GfxRenderState::AlphaRef, 0xF0);
    const std::vector<uint32_t> pixels = Draw(*vertex, *pixel, Quad(false, ~0u));
    device->SetRenderState(GfxRenderState::AlphaTestEnable, 0);
    ExpectColour(At(pixels, kWidth / 2, kHeight / 2), sun, "the middle of the disc");
    EXPECT_EQ(At(pixels, 1, 1), 0xFF000000u) << "the quad's corner is outside the disc";
}

TEST_F(ShaderSourcesOnGl, TheAlphaTestDiscardsBelowItsReference)
{
    auto vertex = Program(GfxProgramStage::Vertex, "base.vhl", "vh_2d");
    auto pixel = Program(GfxProgramStage::Pixel, "base.vhl", "ph_2d");
    ASSERT_TRUE(vertex && pixel);
    auto texture = Texture(0xFFFFFFFF);
    Bind(*pixel, "sDiffuse", *texture);
    device->SetRenderState(GfxRenderState::AlphaTestEnable, 1);
    device->SetRenderState(GfxRenderState::AlphaFunc, GfxValue(GfxCmp::GreaterEqual));
    device->SetRenderState(GfxRenderState::AlphaRef, 0x80);
    EXPECT_EQ(At(Draw(*vertex, *pixel, Quad(true, 0x7FFFFFFF)), 5, 5), 0xFF000000u) << "alpha 0x7F is discarded";
    EXPECT_EQ(At(Draw(*vertex, *pixel, Quad(true, 0x80FFFFFF)), 5, 5) & 0xFFFFFFu, 0xFFFFFFu) << "alpha 0x80 passes";
    device->SetRenderState(GfxRenderState::AlphaTestEnable, 0);
}

TEST_F(ShaderSourcesOnGl, AVertexProjectedThroughViewProjectionAndWorldLandsOnItsPixel)
{
    auto vertex = Program(GfxProgramStage::Vertex, "mesh.vhl", "vh_base");
    auto pixel = Program(GfxProgramStage::Pixel, "base.vhl", "ph_2d");
    ASSERT_TRUE(vertex && pixel);
    auto texture = Texture(0xFFFFFFFF);
    Bind(*pixel, "sDiffuse", *texture);
    SetRegister(58, {1, 1, 1, 1});
    // World: translation (0.5, -0.25, 5) relative to the camera; projection: near 1, far 100.
    SetRegister(29, {1, 0, 0, 0.5f});
    SetRegister(30, {0, 1, 0, -0.25f});
    SetRegister(31, {0, 0, 1, 5.0f});
    SetRegister(27, {0, 0, 100.0f / 99.0f, -100.0f / 99.0f});
    SetRegister(28, {0, 0, 1, 0});
    const float px = -0.3f;
    const float py = 0.4f;
    // On the CPU: clip (x + 0.5, y - 0.25, ., 5), then the pixel whose centre follows the vertex.
    const float sx = ((px + 0.5f) / 5.0f + 1.0f) * kWidth / 2.0f;
    const float sy = (1.0f - (py - 0.25f) / 5.0f) * kHeight / 2.0f;
    const auto cx = static_cast<uint32_t>(std::ceil(sx));
    const auto cy = static_cast<uint32_t>(std::ceil(sy));
    // A quad from the vertex to the right and down, far past the target's edges.
    const std::vector<CheckVertex> quad = {{px, py, 0, 0, 0, -1, 0, 0, ~0u}, {px + 100, py, 0, 0, 0, -1, 0, 0, ~0u},
                                           {px, py - 100, 0, 0, 0, -1, 0, 0, ~0u},
                                           {px + 100, py - 100, 0, 0, 0, -1, 0, 0, ~0u}};
    const std::vector<uint32_t> pixels = Draw(*vertex, *pixel, quad);
    EXPECT_EQ(At(pixels, cx, cy), 0xFFFFFFFFu);
    EXPECT_EQ(At(pixels, cx - 1, cy), 0xFF000000u);
    EXPECT_EQ(At(pixels, cx, cy - 1), 0xFF000000u);
}

TEST_F(ShaderSourcesOnGl, TheMorphingMeshMovesTowardsItsMorphTargetByTheTargetsWeight)
{
    // The morph target's position (aPosition2) rides in the normal's place of the check vertex: a
    // quad over the left half of the clip square whose target is the right half.
    const GfxVertexElement elements[] = {{0, 0, GfxDeclType::Float3, GfxDeclUsage::Position, 0},
                                         {0, 12, GfxDeclType::Float3, GfxDeclUsage::Position, 2},
                                         {0, 24, GfxDeclType::Float2, GfxDeclUsage::TexCoord, 0},
                                         {0, 32, GfxDeclType::Color, GfxDeclUsage::Color, 0}};
    ASSERT_EQ(device->CreateVertexDecl(elements, decl), GfxResult::Ok);
    auto pixel = Program(GfxProgramStage::Pixel, "base.vhl", "ph_2d");
    auto texture = Texture(0xFFFFFFFF);
    ASSERT_TRUE(pixel);
    Bind(*pixel, "sDiffuse", *texture);
    SetRegister(58, {1, 1, 1, 1});
    const std::vector<CheckVertex> quad = {{-1, 1, 0.5f, 0, 1, 0.5f, 0, 0, ~0u},
                                           {0, 1, 0.5f, 1, 1, 0.5f, 1, 0, ~0u},
                                           {-1, -1, 0.5f, 0, -1, 0.5f, 0, 1, ~0u},
                                           {0, -1, 0.5f, 1, -1, 0.5f, 1, 1, ~0u}};
    struct WeightCase {
        float weight;
        uint32_t firstLit;      // the first column drawn, and the first one past the quad
        uint32_t pastLit;
    };
    for (const char* entry : {"vh_mbase", "vh_mcar", "vh_gbuffer_mbase", "vh_gbuffer_mcar"}) {
        auto vertex = Program(GfxProgramStage::Vertex, "scat_mesh.vhl", entry);
        ASSERT_TRUE(vertex) << entry;
        for (const WeightCase& k : {WeightCase{0.0f, 0, kWidth / 2}, WeightCase{1.0f, kWidth / 2, kWidth},
                                    WeightCase{0.5f, kWidth / 4, 3 * kWidth / 4}}) {
            SCOPED_TRACE(testing::Message() << entry << " weight " << k.weight);
            SetRegister(125, {k.weight, 0, 0, 0});
            const std::vector<uint32_t> pixels = Draw(*vertex, *pixel, quad);
            EXPECT_NE(At(pixels, k.firstLit, kHeight / 2) & 0xFFFFFFu, 0u);
            EXPECT_NE(At(pixels, k.pastLit - 1, kHeight / 2) & 0xFFFFFFu, 0u);
            if (k.firstLit > 0) {
                EXPECT_EQ(At(pixels, k.firstLit - 1, kHeight / 2) & 0xFFFFFFu, 0u);
            }
            if (k.pastLit < kWidth) {
                EXPECT_EQ(At(pixels, k.pastLit, kHeight / 2) & 0xFFFFFFu, 0u);
            }
        }
    }
}

namespace {

/// The HDR chain's programs drawn over the whole target from constant textures.
class PostProcessOnGl : public ShaderSourcesOnGl {
protected:
    std::unique_ptr<GfxProgram> quadProgram;

    void SetUp() override
    {
        ShaderSourcesOnGl::SetUp();
        if (IsSkipped())
            return;
        quadProgram = Program(GfxProgramStage::Vertex, "base.vhl", "vh_2d");
        ASSERT_TRUE(quadProgram);
    }

    /// Samples at offsets of a few texels with the given weights (offset, 0, weight, 0 each).
    void SetSamples(GfxProgram& pixel, const std::vector<float>& weights)
    {
        std::vector<float> samples(16 * 4, 0.0f);
        for (size_t i = 0; i < weights.size(); ++i) {
            samples[i * 4] = (static_cast<float>(i) - 2.0f) * 0.02f;
            samples[i * 4 + 2] = weights[i];
        }
        SetConstant(pixel, "gSampleOffsetWeight", samples.data(), 16);
    }

    uint32_t DrawCentre(GfxProgram& pixel) { return At(Draw(*quadProgram, pixel, Quad(true, ~0u)), 32, 24); }

    /// A screen quad over an edge x edge target whose texture positions fall on texel centres: pixel
    /// centres sit on whole pixel positions, so the quad starts half a pixel before them.
    static std::vector<CheckVertex> TexelQuad(uint32_t edge)
    {
        std::vector<CheckVertex> quad = Quad(true, ~0u, 0.5f, edge, edge);
        for (CheckVertex& v : quad) {
            v.x -= 0.5f;
            v.y -= 0.5f;
        }
        return quad;
    }

    /// The first texel of a single-channel float target.
    float ReadFloat(GfxSurface& target)
    {
        std::unique_ptr<GfxSurface> readBack;
        const GfxSurfaceDesc& desc = target.Desc();
        EXPECT_EQ(device->CreateOffscreenPlainSurface(desc.width, desc.height, GfxFormat::R32F, GfxPool::SystemMem,
                                                      readBack),
                  GfxResult::Ok);
        EXPECT_EQ(device->GetRenderTargetData(target, *readBack), GfxResult::Ok);
        GfxLockedRect locked;
        float value = -1.0f;
        if (readBack->LockRect(locked, kGfxLockReadOnly) == GfxResult::Ok) {
            std::memcpy(&value, locked.bits, sizeof value);
            readBack->UnlockRect();
        }
        return value;
    }
};

} // namespace

TEST_F(PostProcessOnGl, TheLuminanceChainOnFloatTargetsGivesTheLogAverageAtOneByOne)
{
    auto first = Program(GfxProgramStage::Pixel, "fx.phl", "ph_lumlogavg");
    auto further = Program(GfxProgramStage::Pixel, "fx.phl", "ph_lumavg");
    auto adaptInit = Program(GfxProgramStage::Pixel, "fx.phl", "ph_lumadaptationinit");
    ASSERT_TRUE(first && further && adaptInit);
    // Columns of two greys: the log-average is the geometric mean of their luminances.
    auto source = Columns(16, 0xFF404040, 0xFFC0C0C0);
    GfxTexture* from = source.get();
    uint32_t fromEdge = 16;
    std::vector<std::unique_ptr<GfxTexture>> chain;
    // 16 -> 8 -> 4 -> 2 -> 1 on single-channel float targets, the measure targets' format, by 2 x 2 samples.
    for (uint32_t edge = 8; edge >= 1; edge /= 2) {
        chain.emplace_back();
        ASSERT_EQ(device->CreateTexture(edge, edge, 1, kGfxUsageRenderTarget, GfxFormat::R32F, GfxPool::Default,
                                        chain.back()),
                  GfxResult::Ok);
        GfxProgram& pixel = edge == 8 ? *first : *further;
        Bind(pixel, "sRenderTarget", *from);
        if (edge == 8)
            Bind(pixel, "sShrinkedScreenCopy", *from);   // the first reduction samples the scene colour target
        std::vector<float> samples(16 * 4, 0.0f);
        for (int i = 0; i < 4; ++i) {
            samples[size_t(i) * 4] = (i % 2 == 0 ? -0.5f : 0.5f) / static_cast<float>(fromEdge);
            samples[size_t(i) * 4 + 1] = (i < 2 ? -0.5f : 0.5f) / static_cast<float>(fromEdge);
            samples[size_t(i) * 4 + 2] = 0.25f;
        }
        SetConstant(pixel, "gSampleOffsetWeight", samples.data(), 16);
        DrawInto(*chain.back()->GetSurfaceLevel(0), edge, edge, *quadProgram, pixel, TexelQuad(edge));
        from = chain.back().get();
        fromEdge = edge;
    }
    const auto luminance = [](float grey) { return std::log(1e-4f + grey * (0.2125f + 0.7154f + 0.0721f)); };
    const float logAverage = 0.5f * (luminance(64 / 255.0f) + luminance(192 / 255.0f));
    EXPECT_NEAR(ReadFloat(*chain.back()->GetSurfaceLevel(0)), logAverage, 1e-4f);

    std::unique_ptr<GfxTexture> adapted;
    ASSERT_EQ(device->CreateTexture(1, 1, 1, kGfxUsageRenderTarget, GfxFormat::R32F, GfxPool::Default, adapted),
              GfxResult::Ok);
    Bind(*adaptInit, "sRenderTarget", *chain.back());
    DrawInto(*adapted->GetSurfaceLevel(0), 1, 1, *quadProgram, *adaptInit, TexelQuad(1));
    EXPECT_NEAR(ReadFloat(*adapted->GetSurfaceLevel(0)), std::exp(logAverage), 1e-4f)
        << "the adapted luminance starts at the measured one";
}

TEST_F(PostProcessOnGl, TheBloomBlurKeepsAConstantImageConstant)
{
    auto pixel = Program(GfxProgramStage::Pixel, "fx.phl", "ph_hdrbloom");
    ASSERT_TRUE(pixel);
    auto colour = Texture(0xFF3C7FC8);
    Bind(*pixel, "sRenderTarget", *colour);
    SetSamples(*pixel, {1.0f, 2.0f, 3.0f, 2.0f, 1.0f});
    EXPECT_EQ(DrawCentre(*pixel) & 0xFFFFFFu, 0x3C7FC8u);
}

TEST_F(PostProcessOnGl, ToneMappingSendsTheAdaptedGreyToTheMiddleOfTheCurve)
{
    auto pixel = Program(GfxProgramStage::Pixel, "fx.phl", "ph_tonemapping");
    ASSERT_TRUE(pixel);
    auto grey = Texture(0xFF404040);
    auto black = Texture(0xFF000000);
    Bind(*pixel, "sRenderTarget", *grey);
    Bind(*pixel, "sShrinkedScreenCopy", *grey);
    Bind(*pixel, "sScreenCopy", *black);
    const float key[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    const float bloom[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    SetConstant(*pixel, "gToneMapping", key, 1);
    SetConstant(*pixel, "gBloom", bloom, 1);
    const uint32_t mapped = DrawCentre(*pixel);
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(Channel(mapped, shift), 127.5, 0.5) << "key / (1 + key) for a key of 1";
}

TEST_F(PostProcessOnGl, MotionBlurOfOneConstantImageReturnsIt)
{
    auto pixel = Program(GfxProgramStage::Pixel, "fx_blur.phl", "ph_motionblur");
    ASSERT_TRUE(pixel);
    auto colour = Texture(0xFF3C7FC8);
    Bind(*pixel, "sRenderTarget", *colour);
    SetSamples(*pixel, {});     // no weights: the picture without a trail
    const float settings0[4] = {1.0f, 0.0f, 6.0f, 0.3f};
    const float settings1[4] = {0.95f, 0.0f, 0.0f, 0.0f};
    SetConstant(*pixel, "gMotionBlurSettings0", settings0, 1);
    SetConstant(*pixel, "gMotionBlurSettings1", settings1, 1);
    const std::vector<uint32_t> pixels = Draw(*quadProgram, *pixel, Quad(true, ~0u));
    for (uint32_t x : {2u, 32u, 60u})
        EXPECT_EQ(At(pixels, x, 24) & 0xFFFFFFu, 0x3C7FC8u) << x;
}

TEST_F(PostProcessOnGl, MotionBlurSmearsTowardsTheCentreByItsAmountAndLeavesTheCentre)
{
    auto pixel = Program(GfxProgramStage::Pixel, "fx_blur.phl", "ph_motionblur");
    ASSERT_TRUE(pixel);
    auto stripes = Columns(16, 0xFF000000, 0xFFFFFFFF);
    Bind(*pixel, "sRenderTarget", *stripes);
    SetSamples(*pixel, {});
    const float settings1[4] = {0.95f, 0.0f, 0.0f, 0.0f};
    SetConstant(*pixel, "gMotionBlurSettings1", settings1, 1);
    const auto draw = [&](float amount) {
        const float settings0[4] = {1.0f, 0.0f, 6.0f, amount};
        SetConstant(*pixel, "gMotionBlurSettings0", settings0, 1);
        return Draw(*quadProgram, *pixel, Quad(true, ~0u));
    };
    const std::vector<uint32_t> still = draw(0.0f);
    const std::vector<uint32_t> blurred = draw(4.0f);
    // Near the left edge the samples cross several stripes: a grey between them.
    int changed = 0;
    for (uint32_t x = 0; x < 8; ++x)
        changed += std::abs(int(Channel(At(still, x, 24), 8)) - int(Channel(At(blurred, x, 24), 8))) > 24 ? 1 : 0;
    EXPECT_GE(changed, 4);
    EXPECT_NEAR(Channel(At(blurred, 32, 24), 8), Channel(At(still, 32, 24), 8), 2) << "the centre does not move";
}

TEST_F(PostProcessOnGl, MotionBlurLaysTheTrailUnderThePictureByTheWeightsPastTheFirstAndTheAmount)
{
    auto pixel = Program(GfxProgramStage::Pixel, "fx_blur.phl", "ph_motionblur");
    ASSERT_TRUE(pixel);
    auto picture = Texture(0xFFC08040);
    auto trail = Texture(0xFF4080C0);
    Bind(*pixel, "sRenderTarget", *picture);
    Bind(*pixel, "sShrinkedScreenCopy", *trail);
    const float settings1[4] = {0.95f, 0.0f, 0.0f, 0.0f};
    SetConstant(*pixel, "gMotionBlurSettings1", settings1, 1);
    struct ShareCase {
        float first;        // the first weight
        float amount;
        float trail;        // the trail's share
    };
    for (const ShareCase& k : {ShareCase{0.25f, 1.0f, 0.75f}, ShareCase{0.25f, 0.5f, 0.375f},
                               ShareCase{0.25f, 3.0f, 0.75f}, ShareCase{1.0f, 1.0f, 0.0f}, ShareCase{0.0f, 1.0f, 0.0f},
                               ShareCase{0.25f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << k.first << " " << k.amount);
        std::vector<float> samples(16 * 4, 0.0f);
        samples[2] = k.first;
        SetConstant(*pixel, "gSampleOffsetWeight", samples.data(), 16);
        // The centre, which the amount's smear leaves where it is.
        const float settings0[4] = {1.0f, 0.0f, 6.0f, k.amount};
        SetConstant(*pixel, "gMotionBlurSettings0", settings0, 1);
        const uint32_t drawn = DrawCentre(*pixel);
        const float expected[3] = {(1.0f - k.trail) * 0xC0 + k.trail * 0x40, 0x80,
                                   (1.0f - k.trail) * 0x40 + k.trail * 0xC0};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(Channel(drawn, 16 - 8 * c), expected[c], 1.5) << "channel " << c;
    }
}
