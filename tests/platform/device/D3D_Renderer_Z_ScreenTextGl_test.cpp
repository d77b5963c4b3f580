#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/SceneObjects.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/os/WinFile_Z.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestClassManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

constexpr int32_t kShotWidth = 96;
constexpr int32_t kShotHeight = 48;
constexpr uint32_t kShotClear = 0x007FFFu;

// A pixel of a 32-bit top-first TGA as 0xRRGGBB.
uint32_t ShotRgb(const std::vector<uint8_t>& file, int32_t x, int32_t y)
{
    const size_t at = 18 + (static_cast<size_t>(y) * kShotWidth + static_cast<size_t>(x)) * 4;
    return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
           static_cast<uint32_t>(file[at + 2]) << 16;
}

// Screen text and shapes from the rings drawn on a headless GL device and read back from the frame
// capture. The project's shaders are copied with the 2D pixel program reduced to the vertex colour:
// the test checks where the rings put their vertices, their colours and blending, not the texture.
class GlScreenText : public NullDeviceRendererTest {
protected:
    TestClassManager classes;
    SceneObjects sceneObjects;
    WinFile_Z files{[](int) {}};
    PlatformFile* previousFiles = nullptr;
    TempFolder temp;

    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        previousFiles = SetPlatformFile(&files);
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
    }

    void TearDown() override
    {
        NullDeviceRendererTest::TearDown();
        classes.DeleteAll();
        SetPlatformFile(previousFiles);
    }

    /// The shader folder with ph_2d drawing its vertex colour.
    std::string ColourOnlyShaders()
    {
        const std::string folder = temp / "Shaders/";
        std::filesystem::copy(RIDGE_SHADER_FOLDER, folder);
        std::ifstream in(folder + "base.vhl");
        std::stringstream text;
        text << in.rdbuf();
        std::string source = text.str();
        const std::string textured = "oColor0 = PhTexel() * vColor;";
        const size_t at = source.find(textured);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            source.replace(at, textured.size(), "oColor0 = vColor;");
        temp.Write("Shaders/base.vhl", source);
        return folder;
    }

    Material_Z& PlainMaterial()
    {
        auto& material = classes.Make<Material_Z>("Material_Z", "ShotPlain");
        material.UpdateFlags();
        return material;
    }
};

} // namespace

TEST_F(GlScreenText, GlyphCellsColourCodesAndBlendedShapesLandOnTheScreen)
{
    GlAdapterSource adapters(nullptr);
    std::unique_ptr<host::GfxAdapter> probe;
    if (adapters.Open(probe) != host::GfxResult::Ok)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    probe.reset();
    D3D_Renderer_Z::Environment env;
    env.adapters = &adapters;
    env.wait = [this](uint32_t milliseconds) { waits.push_back(milliseconds); };
    env.shaderFolder = ColourOnlyShaders();
    renderer->SetEnvironment(env);
    renderer->SetSceneObjectLink(&sceneObjects);
    ASSERT_TRUE(renderer->CreateDevice(kShotWidth, kShotHeight, 0, true));
    renderer->SetGlobalColour(Float4{0.0f, 0.5f, 1.0f, 1.0f});
    Material_Z& plain = PlainMaterial();

    renderer->BeginRender();
    renderer->SetCurrentViewport(Renderer_Z::kOverlayViewport);
    renderer->BuildRecordViewportPacket(0, 0, kShotWidth, kShotHeight);
    // The 2D programs map pixels through the viewport packet's first two registers (scale and
    // offset, then the centre); the viewport set-up does not fill them yet, so the test does.
    auto* viewport = static_cast<ViewportConstant_Z*>(renderer->GetPacketTemplate().Slot(PacketType::Viewport));
    ASSERT_NE(viewport, nullptr);
    viewport->reg[0] = Float4{kShotWidth / 2.0f, -kShotHeight / 2.0f, 0.0f, 0.0f};
    viewport->reg[1].x = kShotWidth / 2.0f;
    viewport->reg[1].y = kShotHeight / 2.0f;
    // "A" in red, then "B" in green and a line feed "C" in green, from one call at (8.6, 8.2).
    renderer->DrawString({8.6f, 8.2f}, "^900A^090B\nC", Float4{1.0f, 1.0f, 1.0f, 1.0f}, 0.1f, 1.0f, 0);
    // An opaque yellow rectangle, a half-transparent red one and a white triangle.
    renderer->SetMaterial(&plain);
    const Float4 yellow{1.0f, 1.0f, 0.0f, 1.0f};
    const Float4 halfRed{1.0f, 0.0f, 0.0f, 0.5f};
    renderer->DrawRect2D({40.0f, 4.0f}, {56.0f, 20.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, yellow, yellow, 0.1f, 0);
    renderer->DrawRect2D({60.0f, 4.0f}, {76.0f, 20.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, halfRed, halfRed, 0.1f, 0);
    const Vec2f triangle[3] = {{8.0f, 30.0f}, {40.0f, 30.0f}, {8.0f, 46.0f}};
    renderer->DrawTriangle2D(triangle, Float4{1.0f, 1.0f, 1.0f, 1.0f}, 0.1f);
    const std::string path = temp / "text.tga";
    renderer->RequestCapture(path.c_str());
    renderer->EndRender(0.02f);

    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(file.size(), 18u + static_cast<size_t>(kShotWidth * kShotHeight * 4));
    // 0.9 x 255 = 229.5, truncated: 0xE5. Each glyph fills its 8 x 8 cell from the rounded-down pen.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(ShotRgb(file, 8 + x, 8 + y), 0xE50000u) << x << "," << y;
            EXPECT_EQ(ShotRgb(file, 16 + x, 8 + y), 0x00E500u) << x << "," << y;
            EXPECT_EQ(ShotRgb(file, 8 + x, 19 + y), 0x00E500u) << x << "," << y;
        }
    }
    EXPECT_EQ(ShotRgb(file, 7, 8), kShotClear);
    EXPECT_EQ(ShotRgb(file, 24, 8), kShotClear);
    EXPECT_EQ(ShotRgb(file, 8, 16), kShotClear);
    EXPECT_EQ(ShotRgb(file, 16, 19), kShotClear);
    EXPECT_EQ(ShotRgb(file, 48, 12), 0xFFFF00u);
    // Half red over (0, 127, 255): (127, 63, 127) within a step of rounding.
    const uint32_t blended = ShotRgb(file, 68, 12);
    EXPECT_NEAR(static_cast<int>(blended >> 16 & 0xFF), 127, 2);
    EXPECT_NEAR(static_cast<int>(blended >> 8 & 0xFF), 63, 2);
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 127, 2);
    EXPECT_EQ(ShotRgb(file, 12, 34), 0xFFFFFFu);
    EXPECT_EQ(ShotRgb(file, 36, 44), kShotClear);
    EXPECT_EQ(ShotRgb(file, 90, 40), kShotClear);
}
