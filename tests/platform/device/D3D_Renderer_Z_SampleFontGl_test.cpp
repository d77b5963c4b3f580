/*
 * Loads the sample font through the console script and the streaming code, draws two lines of text
 * on a headless OpenGL device and compares the captured pixels with the cells of the font page.
 * The fixture puts its own stream manager, manipulator manager and system data into the global
 * slots and registers the classes and commands that the load goes through. LoadSampleFont must
 * succeed before anything is drawn. Expected positions come from the glyph metrics, so the checks
 * follow the font rather than a stored picture.
 */
#include "engine/io/DataPathCommands.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/io/StreamManager_Z.h"
#include "engine/scene/BigFileCommands.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/SceneObjects.h"
#include "engine/scene/StreamFile_Z.h"
#include "engine/text/Fonts_Z.h"
#include "engine/world/FontCommands.h"
#include "engine/world/SystemDatas_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/os/WinFile_Z.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/SharedShaderCache.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestData.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int32_t kFontShotWidth = 64;
constexpr int32_t kFontShotHeight = 48;
// The test's clear colour (0, 0.5, 1) as bytes: 0.5 * 255 is 127.5, which is stored as 127, or
// 0x7F.
constexpr uint32_t kFontShotClear = 0x007FFFu;

// A pixel of a 32-bit top-first TGA as 0xRRGGBB.
uint32_t FontShotRgb(const std::vector<uint8_t>& file, int32_t x, int32_t y)
{
    // Skips the 18-byte header, then counts whole rows of 4-byte pixels. Pixel (1, 2) starts at 18
    // + (2 * 64 + 1) * 4 = 534.
    const size_t at = 18 + (static_cast<size_t>(y) * kFontShotWidth + static_cast<size_t>(x)) * 4;
    // The file stores blue, green, red, so the first byte goes into the low bits and the third
    // into the high ones.
    return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
           static_cast<uint32_t>(file[at + 2]) << 16;
}

// The sample data root's font read as the game reads it (its script opens the big file and lists
// the font among the system fonts), then drawn through Fonts_Z on a headless GL device.
class GlSampleFont : public NullDeviceRendererTest {
protected:
    TestConsole console;
    ScopedPaths paths;
    FakeFileSystem dataFiles;
    WinFile_Z files{[](int) {}};
    PlatformFile* previousFiles = nullptr;
    StreamManager_Z streams{dataFiles, [] { return 0.0; }};
    // Each slot is declared after the object it points to. Members are destroyed in reverse order,
    // so the slot goes first and the object after it.
    ScopedSlot<StreamManager_Z> streamSlot{gData.streamManager, &streams};
    ManipulatorManager_Z manipulators;
    ScopedSlot<ManipulatorManager_Z> manipulatorSlot{gData.manipulatorManager, &manipulators};
    TestClassManager classes;
    SystemDatas_Z systemDatas;
    ScopedSlot<SystemDatas_Z> systemDatasSlot{gData.systemDatas, &systemDatas};
    SceneObjects sceneObjects;
    TempFolder temp;

    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        // A parent is registered before the classes that name it. The entries with a null last
        // argument serve as bases here and have no construct function.
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Fonts_Z", &Construct<Fonts_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass("BaseObject_Z", "Manipulator_Z", nullptr);
        classes->RegisterClass("Manipulator_Z", "StreamFile_Z", &Construct<StreamFile_Z>);
        classes->RegisterClass("Manipulator_Z", "ConsoleInterp_Z", &Construct<ConsoleInterp_Z>);
        // The command forwards to the shared interpreter, which TearDown releases.
        console->RegisterCommand("SouRCe", &*console, [] { return GetConsoleInterp().Source(); });
        RegisterDataPathCommands(*console);
        RegisterBigFileCommands(*console);
        RegisterFontCommands(*console);
        previousFiles = SetPlatformFile(&files);
    }

    void TearDown() override
    {
        NullDeviceRendererTest::TearDown();
        ReleaseConsoleInterp();
        CloseBF(*classes, *console);
        classes.DeleteAll();
        // The previous platform file returns last, so the fixture's own one is still installed
        // while the big file is closed and the objects are deleted.
        SetPlatformFile(previousFiles);
    }

    /// Runs the sample root's font script over copies of its files and lets the streams finish.
    const Fonts_Z* LoadSampleFont()
    {
        ScopedPaths::Set(kPathDbRoot, "/DATA");
        for (const char* name : {"Fonts.tsc", "Fonts.DPC"}) {
            std::ifstream in(TestDataDir() + "/../../data/" + name, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // A file that is missing or empty gives no bytes; the null result then fails the
            // test's assertion with its hint about building the data.
            if (bytes.empty())
                return nullptr;
            dataFiles.AddFile(std::string("/data/") + name, bytes);
        }
        // From here until the function returns, file access goes to the in-memory copies. The
        // fixture's WinFile_Z is back in place before the device is created and the capture is
        // written.
        ScopedPlatformFile reading(dataFiles);
        if (!console.Run("SouRCe DB:\\Fonts.tsc"))
            return nullptr;
        // The script starts the load but does not finish it. These 40 passes stand in for game
        // frames; the number is a fixed limit, and a font that has not arrived by then is caught
        // by the count check below.
        for (int frame = 0; frame < 40; ++frame) {
            streams.ThreadPass();
            streams.Update();
            manipulators.Update(1.0f / 60.0f);
        }
        if (systemDatas.fonts.GetCount() != 1)
            return nullptr;
        return dynamic_cast<const Fonts_Z*>(systemDatas.fonts[0].Get());
    }
};

} // namespace

TEST_F(GlSampleFont, SampleFontGlyphsLandInTheirCellsOverTheScene)
{
    GlAdapterSource adapters(nullptr);
    if (!HeadlessGlAvailable(adapters))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    const Fonts_Z* font = LoadSampleFont();
    ASSERT_NE(font, nullptr) << "data/Fonts.DPC is built with the project";

    // The environment carries the GL adapter and the shader folders, so it has to be set before
    // CreateDevice uses it.
    D3D_Renderer_Z::Environment env = GlEnvironment(adapters);
    env.shaderFolder = RIDGE_SHADER_FOLDER;
    env.shaderCacheFolder = SharedShaderCacheFolder();
    renderer->SetEnvironment(env);
    renderer->SetSceneObjectLink(&sceneObjects);
    ASSERT_TRUE(renderer->CreateDevice(kFontShotWidth, kFontShotHeight, 0, true));
    renderer->SetGlobalColour(Float4{0.0f, 0.5f, 1.0f, 1.0f});
    // DrawTextAt is given no renderer, so the global slot supplies it. As a local, the slot is
    // gone before TearDown runs.
    ScopedSlot<Renderer_Z> rendererSlot(gData.renderer, renderer.get());

    renderer->BeginRender();
    renderer->SetCurrentViewport(Renderer_Z::kOverlayViewport);
    renderer->BuildRecordViewportPacket(0, 0, kFontShotWidth, kFontShotHeight);
    const Float4 yellow{1.0f, 1.0f, 0.0f, 1.0f};
    const Float4 red{1.0f, 0.0f, 0.0f, 1.0f};
    font->DrawTextAt(yellow, yellow, "B1A3", 4, 4, 1.0f, 0.1f, 0.0f);
    // The second line uses some of the same characters in another order and colour, so a glyph is
    // checked at more than one pen position.
    font->DrawTextAt(red, red, "3A1", 4, 24, 1.0f, 0.1f, 0.0f);
    const std::string path = temp / "font.tga";
    renderer->RequestCapture(path.c_str());
    renderer->EndRender(0.02f);

    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // 64 x 48 pixels of 4 bytes plus the header make 12306 bytes. FontShotRgb does no bounds
    // check, so the size must be right before it is called.
    ASSERT_EQ(file.size(), 18u + static_cast<size_t>(kFontShotWidth * kFontShotHeight * 4));
    // Each glyph's rectangle follows the pen at one texel to a pixel (the vertical text factor is 1
    // at 4:3) and shows its page cell: the sample page's cells are alternately opaque white and
    // clear. The first row and column of a rectangle mix in the page's neighbouring texels under
    // the linear filter, so only the inside of each rectangle is checked.
    const Bitmap_Z* page = dynamic_cast<const Material_Z*>(Handle_Z(font->GetPageEntry(0)).Get())->GetLayerBitmap(0);
    ASSERT_NE(page, nullptr);
    struct TextLine {
        const char* text;
        int32_t y;
        uint32_t rgb;
    };
    int covered = 0;
    int uncovered = 0;
    for (const TextLine& line : {TextLine{"B1A3", 4, 0xFFFF00u}, TextLine{"3A1", 24, 0xFF0000u}}) {
        int32_t penX = 4;
        for (const char* c = line.text; *c != '\0'; ++c) {
            const FontGlyph* glyph = font->FindGlyph(static_cast<uint8_t>(*c));
            ASSERT_NE(glyph, nullptr) << *c;
            // Samples one texel in from the cell's corner to stay clear of its edge. For a cell at
            // left 0, top 16 on a page 32 wide, the index is 17 * 32 + 1 = 545.
            const auto texel = static_cast<size_t>(glyph->texTop + 1.0f) * static_cast<size_t>(page->width) +
                               static_cast<size_t>(glyph->texLeft + 1.0f);
            // A texel takes two bytes, low byte first. Cells are either opaque white or fully
            // clear, so any nonzero value means opaque.
            const bool opaque = (page->GetData()[texel * 2] | page->GetData()[texel * 2 + 1] << 8) != 0;
            (opaque ? covered : uncovered)++;
            // The check on row line.y after the loops relies on a yOffset of at least 1; with 0
            // that row would belong to the glyph itself.
            const auto top = line.y + static_cast<int32_t>(glyph->yOffset);
            const auto width = static_cast<int32_t>(glyph->Width());
            // Starting at top + 1 leaves out the blended first row, so a glyph 8 pixels high has 7
            // rows checked. The columns are handled the same way.
            for (int32_t y = top + 1; y < top + static_cast<int32_t>(glyph->Height()); ++y)
                for (int32_t x = penX + 1; x < penX + width; ++x)
                    EXPECT_EQ(FontShotRgb(file, x, y), opaque ? line.rgb : kFontShotClear) << *c << " " << x << "," << y;
            // Above the glyph's top offset the scene shows.
            EXPECT_EQ(FontShotRgb(file, penX + width / 2, line.y), kFontShotClear) << *c;
            // The pen moves by the glyph's width with no extra gap, and the total must equal what
            // GetTextWidth reports for the whole line.
            penX += width;
        }
        EXPECT_EQ(penX, 4 + font->GetTextWidth(line.text, 0.0f, 0.0f));
        // Just past the last glyph the scene must show, which catches text drawn wider than its
        // measured width.
        EXPECT_EQ(FontShotRgb(file, penX + 1, line.y + 8), kFontShotClear) << line.text;
    }
    // Both kinds of cell must have been met. With clear cells alone the pixel checks would pass
    // even if no text were drawn, and with opaque cells alone transparency would go untested.
    EXPECT_GT(covered, 0);
    EXPECT_GT(uncovered, 0);
}
