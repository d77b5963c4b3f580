/*
 * Takes a headless OpenGL device through full screen and back to windowed, then captures one frame
 * and reads its pixels to show that drawing still works after both resets.
 */
#include "platform/device/GlAdapterSource.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

class GlDeviceReset : public NullDeviceRendererTest {};

} // namespace

// An OpenGL context is never lost: the release, Reset and restore run for the mode switches.
TEST_F(GlDeviceReset, AModeSwitchResetsTheDeviceAndFramesDrawAfterwards)
{
    GlAdapterSource adapters(nullptr);
    if (!UseHeadlessGl(adapters))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    ASSERT_TRUE(renderer->CreateDevice(16, 8, 0, true));

    ASSERT_TRUE(renderer->SetFullScreen());
    EXPECT_FALSE(renderer->GetDevice()->PresentParams().windowed);
    ASSERT_TRUE(renderer->SetWindowed());
    EXPECT_TRUE(renderer->GetDevice()->PresentParams().windowed);
    // Index 0 shows that the texture table was emptied and filled again from its start, with the
    // scene colour target first.
    EXPECT_EQ(renderer->GetScreenTargets().sceneColour, 0);
    EXPECT_NE(renderer->GetScreenTargets().deviceDepth, nullptr);

    renderer->SetGlobalColour(Float4{1.0f, 0.0f, 0.0f, 1.0f});
    renderer->BeginRender();
    TempFolder folder;
    const std::string path = folder / "after.tga";
    renderer->RequestCapture(path.c_str());
    renderer->EndRender(0.02f);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An 18-byte header and 16 x 8 pixels of 4 bytes make 530 bytes. The assertion also keeps the
    // two indexed reads below in range.
    ASSERT_EQ(file.size(), 18u + 16u * 8u * 4u);
    EXPECT_EQ(file[18 + 2], 0xFF);      // red of the first pixel (blue, green, red, alpha)
    EXPECT_EQ(file[18 + 0], 0x00);
}
