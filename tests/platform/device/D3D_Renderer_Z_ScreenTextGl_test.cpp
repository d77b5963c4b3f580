#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/SceneObjects.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/device/ScreenFontGlyphs.h"
#include "platform/os/WinFile_Z.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/SharedShaderCache.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestClassManager.h"

#include <fstream>
#include <iterator>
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
// capture through the project's own 2D programs: the glyphs come from the font bitmap, the shapes
// from the white texture that stands in for a material without one.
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

    /// A white bitmap standing in for a material without texture, as the system data's white
    /// texture does in the game.
    Bitmap_Z* WhiteBitmap()
    {
        auto& bitmap = classes.Make<Bitmap_Z>("Bitmap_Z", "ShotWhite");
        const std::vector<uint32_t> white(16, 0xFFFFFFFFu);
        bitmap.Create(BitmapFormat::BM_8888, 4, 4, white.data());
        return &bitmap;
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
    if (!HeadlessGlAvailable(adapters))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    D3D_Renderer_Z::Environment env = GlEnvironment(adapters);
    Bitmap_Z* white = WhiteBitmap();
    env.defaultBitmap = [white] { return white; };
    env.shaderFolder = RIDGE_SHADER_FOLDER;
    env.shaderCacheFolder = SharedShaderCacheFolder();
    renderer->SetEnvironment(env);
    renderer->SetSceneObjectLink(&sceneObjects);
    ASSERT_TRUE(renderer->CreateDevice(kShotWidth, kShotHeight, 0, true));
    renderer->SetGlobalColour(Float4{0.0f, 0.5f, 1.0f, 1.0f});
    Material_Z& plain = PlainMaterial();

    renderer->BeginRender();
    renderer->SetCurrentViewport(Renderer_Z::kOverlayViewport);
    renderer->BuildRecordViewportPacket(0, 0, kShotWidth, kShotHeight);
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
    // 0.9 x 255 = 229.5, truncated: 0xE5. Each glyph's 8 x 8 cell starts at the rounded-down pen and
    // shows the font's pixels one to one; the rest of the cell lets the clear colour through.
    struct GlyphCell {
        char code;
        int32_t x;
        int32_t y;
        uint32_t rgb;
    };
    for (const GlyphCell& cell : {GlyphCell{'A', 8, 8, 0xE50000u}, GlyphCell{'B', 16, 8, 0x00E500u},
                                  GlyphCell{'C', 8, 19, 0x00E500u}}) {
        const int glyph = cell.code - kScreenFontFirstCode;
        for (int y = 0; y < kScreenGlyphSize; ++y)
            for (int x = 0; x < kScreenGlyphSize; ++x)
                EXPECT_EQ(ShotRgb(file, cell.x + x, cell.y + y), ScreenFontPixel(glyph, x, y) ? cell.rgb : kShotClear)
                    << cell.code << " " << x << "," << y;
    }
    EXPECT_EQ(ShotRgb(file, 24, 9), kShotClear);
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

#include "engine/kernel/DebugMenuTree.h"
#include "engine/kernel/Globals.h"
#include "platform/os/RendererMenuCanvas.h"
#include "tests/support/ScopedSlot.h"

TEST_F(GlScreenText, TheDebugMenuDrawsItsPagesLinesAndMarks)
{
    GlAdapterSource adapters(nullptr);
    if (!HeadlessGlAvailable(adapters))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    D3D_Renderer_Z::Environment env = GlEnvironment(adapters);
    Bitmap_Z* white = WhiteBitmap();
    env.defaultBitmap = [white] { return white; };
    env.shaderFolder = RIDGE_SHADER_FOLDER;
    env.shaderCacheFolder = SharedShaderCacheFolder();
    renderer->SetEnvironment(env);
    renderer->SetSceneObjectLink(&sceneObjects);
    ASSERT_TRUE(renderer->CreateDevice(kShotWidth, kShotHeight, 0, true));
    renderer->SetGlobalColour(Float4{0.0f, 0.5f, 1.0f, 1.0f});
    ScopedSlot<Renderer_Z> slot(gData.renderer, renderer.get());

    // A top page of one submenu "Ab", open, whose page holds a checked item "On".
    DebugMenuTree menu;
    RendererMenuCanvas canvas;
    menu.SetCanvas(&canvas);
    menu.OpenSubMenu("Ab");
    menu.AddCheck("On", 1, [] {}, [] { return true; });
    menu.CloseSubMenu();
    gData.debugFlags[0] |= DebugMenuTree::kDisplayFlagMenu;
    DebugMenuTree::MenuKeys keys;
    keys.shown = true;
    keys.rightPressed = true;
    menu.Navigate(keys, 0.02f);

    renderer->BeginRender();
    renderer->SetCurrentViewport(Renderer_Z::kOverlayViewport);
    renderer->BuildRecordViewportPacket(0, 0, kShotWidth, kShotHeight);
    renderer->SetMaterial(nullptr);
    menu.Draw(4.0f, 4.0f);
    const std::string path = temp / "menu.tga";
    renderer->RequestCapture(path.c_str());
    renderer->EndRender(0.02f);

    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(file.size(), 18u + static_cast<size_t>(kShotWidth * kShotHeight * 4));
    // The top page: 8 x 3 + 18 = 42 wide, 14 high, in (0.2, 0.2, 0.2); the open page beside it at
    // (4 + 42 + 4, 6 - 2), 34 wide. Both lie behind their text although deeper than 1.
    constexpr uint32_t kPage = 0x333333u;
    EXPECT_EQ(ShotRgb(file, 4, 4), kPage);
    EXPECT_EQ(ShotRgb(file, 45, 17), kPage);
    EXPECT_EQ(ShotRgb(file, 46, 17), kShotClear);     // the "->" runs past the page's edge higher up
    EXPECT_EQ(ShotRgb(file, 50, 4), kPage);
    EXPECT_EQ(ShotRgb(file, 83, 17), kPage);
    EXPECT_EQ(ShotRgb(file, 84, 10), kShotClear);
    EXPECT_EQ(ShotRgb(file, 20, 30), kShotClear);
    // The selected line "Ab" in (0, 1, 1) at (8, 6); on the open page the mark "X" in (0, 1, 0) at
    // (54, 6) and the item's name 10 further right, selected as its page's first line.
    struct MenuGlyph {
        char code;
        int32_t x;
        int32_t y;
        uint32_t rgb;
    };
    for (const MenuGlyph& cell : {MenuGlyph{'A', 8, 6, 0x00FFFFu}, MenuGlyph{'X', 54, 6, 0x00FF00u},
                                  MenuGlyph{'O', 64, 6, 0x00FFFFu}}) {
        const int glyph = cell.code - kScreenFontFirstCode;
        for (int y = 0; y < kScreenGlyphSize; ++y)
            for (int x = 0; x < kScreenGlyphSize; ++x)
                EXPECT_EQ(ShotRgb(file, cell.x + x, cell.y + y), ScreenFontPixel(glyph, x, y) ? cell.rgb : kPage)
                    << cell.code << " " << x << "," << y;
    }
    gData.debugFlags[0] &= ~DebugMenuTree::kDisplayFlagMenu;
}
