/*
 * Runs the render console commands as text lines and checks their answer and their effect on the
 * renderer or on the files they write. The fixture puts a null renderer in the global slot, points
 * the output path at an empty temporary folder, registers the commands and draws one frame so that
 * there is a log to write. Tests that need another renderer, pools or a scene link place their own
 * over that state for their duration. Refused lines are run alongside accepted ones, mostly with a
 * check that the earlier setting has stayed.
 */
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/PrimitiveBuffersPool_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/render/RenderCommands.h"
#include "engine/render/SceneObjectLink.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

class RenderCommandsTest : public ::testing::Test {
protected:
    TestConsole console;
    ScopedPaths paths;
    NullRenderer_Z renderer;
    // Declared after renderer because it takes its address; members are destroyed in reverse, so
    // the slot ends while the renderer still exists.
    ScopedSlot<Renderer_Z> slot{gData.renderer, &renderer};
    std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "render-log-output";

    void SetUp() override
    {
        // Leftovers of an aborted run are removed first, since several tests check that a file
        // does not exist.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ScopedPaths::Set(kPathOutput, folder.string().c_str());
        RegisterRenderCommands(*console);
        renderer.Init(640, 480);
        // One empty frame gives the log its "frame 1" entry, which the log test looks for.
        renderer.BeginRender();
        renderer.EndRender(0.0f);
    }

    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::string Read(const std::filesystem::path& file)
    {
        // Binary mode keeps line ends as written, so the text can be compared exactly with the log
        // in memory. A file that can't be opened reads as an empty string.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace

TEST_F(RenderCommandsTest, WriteRenderLogWritesTheKeptFramesIntoTheOutputFolder)
{
    ASSERT_TRUE(console.Run("WriteRenderLog frames.txt"));
    const std::string text = Read(folder / "frames.txt");
    EXPECT_EQ(text, renderer.GetLog().Text());
    EXPECT_NE(text.find("frame 1\n  BeginRender\n"), std::string::npos) << text;
    // No temporary file may remain beside the finished log.
    EXPECT_FALSE(std::filesystem::exists(folder / "frames.txt.tmp"));
}

TEST_F(RenderCommandsTest, WriteRenderLogRefusesNamesOutsideTheOutputFolder)
{
    // A step up to the parent, an absolute path, a drive path, no name at all and one argument too
    // many: each must be refused before anything is written.
    for (const char* line : {"WriteRenderLog ../escape.txt", "WriteRenderLog /tmp/escape.txt",
                             "WriteRenderLog C:\\escape.txt", "WriteRenderLog", "WriteRenderLog a b"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(console.Run(line));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.txt"));
    EXPECT_FALSE(console.Run("WriteRenderLog missing/folder.txt")) << "a folder that does not exist";
}

TEST_F(RenderCommandsTest, WritePoolLogListsBothPoolsAndRefusesPaths)
{
    PrimitiveBuffersPool_Z vertices;
    PrimitiveBuffersPool_Z indices;
    ScopedSlot<PrimitiveBuffersPool_Z> vertexSlot{gData.primitivePool1, &vertices};
    ScopedSlot<PrimitiveBuffersPool_Z> indexSlot{gData.primitivePool2, &indices};
    uint32_t offset = 0;
    // Class 2 is listed as type 36. The one buffer has the first default size, 65536, so the next
    // default reads 98304. Nothing was taken from the index pool, which therefore prints its
    // heading alone.
    renderer.TakePooledVertexBuffer(2, 100, offset);
    ASSERT_TRUE(console.Run("WritePoolLog pools.txt"));
    EXPECT_EQ(Read(folder / "pools.txt"), "vertex pool\ntype 36 default 98304\nbuffer 0 size 65536 used 100\n"
                                          "used 0 100\nfree 100 65536\nindex pool\n");
    // Stricter than the check for a name that leaves the folder: a subfolder inside it is refused
    // too.
    for (const char* line : {"WritePoolLog ../escape.txt", "WritePoolLog sub/pools.txt", "WritePoolLog .."})
        EXPECT_FALSE(console.Run(line)) << line;
}

TEST_F(RenderCommandsTest, WriteRenderLogNeedsTheNullBackEnd)
{
    Renderer_Z plain;
    // Covers the fixture's null renderer with a plain one, so the same command line that works
    // above must now fail.
    ScopedSlot<Renderer_Z> other{gData.renderer, &plain};
    EXPECT_FALSE(console.Run("WriteRenderLog frames.txt"));
}

TEST_F(RenderCommandsTest, SetSplitTypeTakesOneNumberFromOneToFour)
{
    ASSERT_TRUE(console.Run("SetSplitType 4"));
    EXPECT_EQ(renderer.ViewportCount(), 4);
    // Missing, not a number, above the range and below it. The count set before must survive all
    // four.
    for (const char* line : {"SetSplitType", "SetSplitType two", "SetSplitType 9", "SetSplitType 0"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(console.Run(line));
    }
    EXPECT_EQ(renderer.ViewportCount(), 4);
}

TEST_F(RenderCommandsTest, SetLodRenderKeepsTheLevelOutsideOneToEight)
{
    ASSERT_TRUE(console.Run("SetLodRender 3"));
    EXPECT_EQ(renderer.maxLodLevel, 3);
    for (const char* line : {"SetLodRender 9", "SetLodRender 0", "SetLodRender", "SetLodRender x"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(console.Run(line));
        // Checked inside the loop, so a refused line that changes the level is reported under its
        // own text.
        EXPECT_EQ(renderer.maxLodLevel, 3);
    }
}

TEST_F(RenderCommandsTest, LevelCommandsClampAndReadNegativeLevelsAsTheHighest)
{
    // One command line with the values both settings must have afterwards. Listing both shows that
    // a command leaves the other setting alone.
    struct Case {
        const char* line;
        int32_t lighting;
        int32_t filtering;
    };
    // The lighting level tops out at 8, which -1 selects, and the filtering level at 3, to which 5
    // is clamped. SLIT and STEF set the same fields as the long names, whose odd capitals are part
    // of the command.
    const Case cases[] = {
        {"SLIT -1", 8, 0}, {"SetLIghtingType 3", 3, 0}, {"SetLIghtingType 0", 0, 0},
        {"STEF 5", 0, 3},  {"SetTExtureFiltering 2", 0, 2}, {"SetTExtureFiltering 0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Both start from 0 in each case, so no result can be left over from the previous line.
        renderer.lightingType = 0;
        renderer.textureFiltering = 0;
        EXPECT_TRUE(console.Run(c.line));
        EXPECT_EQ(renderer.lightingType, c.lighting);
        EXPECT_EQ(renderer.textureFiltering, c.filtering);
    }
}

TEST_F(RenderCommandsTest, SettingCommandsAnswerFalseWithoutANumber)
{
    renderer.lightingType = 4;
    for (const char* command : {"SetLIghtingType", "SetLodTexture", "SetMaxAnisotropy", "SetTExtureFiltering"}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(console.Run(command));
        EXPECT_FALSE(console.Run((std::string(command) + " high").c_str()));
    }
    EXPECT_EQ(renderer.lightingType, 4);
    EXPECT_TRUE(console.Run("SetLodTexture 2"));
    EXPECT_TRUE(console.Run("SetMaxAnisotropy 16"));
    EXPECT_EQ(renderer.textureLod, 2);
    EXPECT_EQ(renderer.maxAnisotropy, 16);
}

namespace {

// Records which viewport was asked to frame which object.
class FitRecordingLink : public SceneObjectLink {
public:
    uint32_t NodeFlags(const Node_Z&) const override { return 0; }
    uint32_t MaterialKey(const Material_Z&) const override { return 0; }
    uint32_t BitmapKey(const Bitmap_Z&) const override { return 0; }
    int32_t DeviceTexture(const Bitmap_Z&) const override { return -1; }
    Bitmap_Z* MakeTargetBitmap(uint16_t, int32_t, int32_t) override { return nullptr; }
    void ReleaseTargetBitmap(Bitmap_Z*) override {}
    void FitCameraOnObject(Viewport_Z& viewport, uint32_t nameKey) override
    {
        // The viewport is kept by address, so a test can compare it with the renderer's own
        // viewport.
        fitted.emplace_back(&viewport, nameKey);
    }

    std::vector<std::pair<Viewport_Z*, uint32_t>> fitted;
};

// Records the capture requests.
class AviRecordingRenderer : public Renderer_Z {
public:
    // Notes the two numbers in place of a capture, which lets the test see the defaults the
    // command fills in.
    void MakeAVI(int32_t frameCount, int32_t frameRate) override { requests.emplace_back(frameCount, frameRate); }
    std::vector<std::pair<int32_t, int32_t>> requests;
};

} // namespace

TEST_F(RenderCommandsTest, FitOnObjectNeedsASplitViewportInUse)
{
    FitRecordingLink link;
    renderer.SetSceneObjectLink(&link);
    // A split of 2 puts viewports 0 and 1 in use, so index 2 is the first one refused.
    ASSERT_TRUE(console.Run("SetSplitType 2"));
    EXPECT_FALSE(console.Run("FitOnObject Truck 2"));
    EXPECT_FALSE(console.Run("FitOnObject"));
    EXPECT_TRUE(link.fitted.empty());

    EXPECT_TRUE(console.Run("FitOnObject Truck"));
    EXPECT_TRUE(console.Run("FitOnObject Truck 1"));
    ASSERT_EQ(link.fitted.size(), 2u);
    // Without an index the command falls back to viewport 0. The object arrives as the key of its
    // name, not as text.
    EXPECT_EQ(link.fitted[0], std::make_pair(&renderer.GetViewport(0), NameKeyOf("Truck")));
    EXPECT_EQ(link.fitted[1].first, &renderer.GetViewport(1));
    // The renderer belongs to the fixture and outlives the local link, so the pointer is cleared
    // before the link goes away.
    renderer.SetSceneObjectLink(nullptr);
}

TEST_F(RenderCommandsTest, MakeAviBuffersThirtyFramesAtThirtyPerSecondUnlessTold)
{
    AviRecordingRenderer recorder;
    ScopedSlot<Renderer_Z> other{gData.renderer, &recorder};
    EXPECT_TRUE(console.Run("MakeAVI"));
    EXPECT_TRUE(console.Run("MakeAVI 120"));
    EXPECT_TRUE(console.Run("MakeAVI 60 25"));
    // The first number is the frame count and the second the rate; "MakeAVI 120" changes the count
    // and keeps the rate at 30.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{30, 30}, {120, 30}, {60, 25}};
    EXPECT_EQ(recorder.requests, expected);
}

TEST_F(RenderCommandsTest, SetWorldToSplitNeedsAWorldThatResolvesAndASplitInUse)
{
    ASSERT_TRUE(console.Run("SetSplitType 1"));
    // In turn: no arguments, an index that is not a number, index 1 where only viewport 0 is in
    // use, and a usable index with a name that resolves to nothing.
    EXPECT_FALSE(console.Run("SetWorldToSplit"));
    EXPECT_FALSE(console.Run("SetWorldToSplit Level one"));
    EXPECT_FALSE(console.Run("SetWorldToSplit Level 1"));
    EXPECT_FALSE(console.Run("SetWorldToSplit Nowhere 0"));
    EXPECT_EQ(renderer.GetViewport(0).world, Handle_Z{});
}

namespace {

// Adds nothing to the base object; the next test registers it under the name World_Z to have
// something the command can find.
class RenderCmdWorld : public BaseObject_Z {};

} // namespace

TEST_F(RenderCommandsTest, SetWorldToSplitBindsTheNamedWorld)
{
    TestClassManager classes;
    // The base is registered first because World_Z names it as its parent. It has no constructor
    // function, as no plain base object is created here.
    classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
    classes->RegisterClass("BaseObject_Z", "World_Z", &Construct<RenderCmdWorld>);
    const Handle_Z level = classes->NewNamedObject(NameKeyOf("World_Z"), NameKeyOf("Level"));
    ASSERT_TRUE(console.Run("SetSplitType 2"));
    EXPECT_FALSE(console.Run("SetWorldToSplit Level 2"));
    EXPECT_TRUE(console.Run("SetWorldToSplit Level 1"));
    EXPECT_EQ(renderer.GetViewport(1).world, level);
    // A name that does not resolve must leave viewport 0 with its empty handle and not bind a
    // broken one.
    EXPECT_FALSE(console.Run("SetWorldToSplit Nowhere 0"));
    EXPECT_EQ(renderer.GetViewport(0).world, Handle_Z{});
    classes.DeleteAll();
}
