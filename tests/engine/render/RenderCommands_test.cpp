#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/RenderCommands.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class RenderCommandsTest : public ::testing::Test {
protected:
    TestConsole console;
    ScopedPaths paths;
    NullRenderer_Z renderer;
    ScopedSlot<Renderer_Z> slot{gData.renderer, &renderer};
    std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "render-log-output";

    void SetUp() override
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ScopedPaths::Set(kPathOutput, folder.string().c_str());
        RegisterRenderCommands(*console);
        renderer.Init(640, 480);
        renderer.BeginRender();
        renderer.EndRender(0.0f);
    }

    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::string Read(const std::filesystem::path& file)
    {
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
    EXPECT_FALSE(std::filesystem::exists(folder / "frames.txt.tmp"));
}

TEST_F(RenderCommandsTest, WriteRenderLogRefusesNamesOutsideTheOutputFolder)
{
    for (const char* line : {"WriteRenderLog ../escape.txt", "WriteRenderLog /tmp/escape.txt",
                             "WriteRenderLog C:\\escape.txt", "WriteRenderLog", "WriteRenderLog a b"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(console.Run(line));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.txt"));
    EXPECT_FALSE(console.Run("WriteRenderLog missing/folder.txt")) << "a folder that does not exist";
}

TEST_F(RenderCommandsTest, WriteRenderLogNeedsTheNullBackEnd)
{
    Renderer_Z plain;
    ScopedSlot<Renderer_Z> other{gData.renderer, &plain};
    EXPECT_FALSE(console.Run("WriteRenderLog frames.txt"));
}

TEST_F(RenderCommandsTest, SetSplitTypeTakesOneNumber)
{
    ASSERT_TRUE(console.Run("SetSplitType 4"));
    EXPECT_EQ(renderer.ViewportCount(), 4);
    EXPECT_TRUE(console.Run("SetSplitType"));
    EXPECT_TRUE(console.Run("SetSplitType two"));
    EXPECT_TRUE(console.Run("SetSplitType 9"));
    EXPECT_EQ(renderer.ViewportCount(), 4);
}
