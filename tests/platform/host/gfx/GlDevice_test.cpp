#include "platform/host/gfx/GfxImageFile.h"
#include "platform/host/gfx/GlAdapter.h"
#include "tests/platform/host/gfx/GfxTestScene.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace host;

namespace {

/// Writes a read-back surface as <RIDGE_GFX_DUMP_DIR>/<name>.tga when that variable is set.
void DumpWhenAsked(const GfxSurface& surface, const char* name)
{
    const char* folder = std::getenv("RIDGE_GFX_DUMP_DIR");
    if (folder == nullptr || *folder == '\0')
        return;
    const std::string path = std::string(folder) + "/" + name + ".tga";
    EXPECT_TRUE(GfxImageFile::WriteTga(path, surface.Desc().width, surface.Desc().height, surface.Storage().data(),
                                       surface.Pitch()))
        << path;
}

class GlDeviceTest : public ::testing::Test {
protected:
    std::unique_ptr<GlAdapter> adapter;
    std::unique_ptr<GfxDevice> device;

    void SetUp() override
    {
        std::string error;
        if (GlAdapter::Open(nullptr, adapter, error) != GfxResult::Ok)
            GTEST_SKIP() << "no headless OpenGL 3.3 context: " << error;
        GfxPresentParams params;
        params.width = GfxTestScene::kScreen;
        params.height = GfxTestScene::kScreen;
        ASSERT_EQ(adapter->CreateDevice(params, device), GfxResult::Ok);
    }
};

TEST_F(GlDeviceTest, DrawsTexturedQuadIntoTargetAndOntoBackBuffer)
{
    GfxTestScene::Result scene = GfxTestScene::Run(*device);
    ASSERT_EQ(scene.result, GfxResult::Ok) << scene.failedStep;
    DumpWhenAsked(*scene.target, "scene-target");
    DumpWhenAsked(*scene.screen, "scene-screen");
    for (uint32_t y = 0; y < GfxTestScene::kTarget; ++y) {
        for (uint32_t x = 0; x < GfxTestScene::kTarget; ++x)
            ASSERT_EQ(GfxTestScene::PixelAt(*scene.target, x, y), GfxTestScene::ExpectedTarget(x, y))
                << "target " << x << "," << y;
    }
    for (uint32_t y = 0; y < GfxTestScene::kScreen; ++y) {
        for (uint32_t x = 0; x < GfxTestScene::kScreen; ++x)
            ASSERT_EQ(GfxTestScene::PixelAt(*scene.screen, x, y), GfxTestScene::ExpectedScreen(x, y))
                << "screen " << x << "," << y;
    }
}

} // namespace
