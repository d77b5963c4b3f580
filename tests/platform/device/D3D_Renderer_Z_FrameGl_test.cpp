#include "platform/device/GlAdapterSource.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// A pixel of a 32-bit top-first TGA as 0xAARRGGBB.
uint32_t TgaPixel(const std::vector<uint8_t>& file, uint32_t width, uint32_t x, uint32_t y)
{
    const size_t at = 18 + (static_cast<size_t>(y) * width + x) * 4;
    return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
           static_cast<uint32_t>(file[at + 2]) << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
}

class GlDeviceFrame : public NullDeviceRendererTest {};

} // namespace

TEST_F(GlDeviceFrame, AHeadlessCaptureShowsTheFrameClearAndARecordedClear)
{
    GlAdapterSource adapters(nullptr);
    if (!UseHeadlessGl(adapters))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    ASSERT_TRUE(renderer->CreateDevice(40, 24, 0, true));
    renderer->SetGlobalColour(Float4{0.0f, 0.5f, 1.0f, 1.0f});

    renderer->BeginRender();
    // The full-screen viewport draws straight to the back buffer (a split viewport's scene reaches
    // it through the post-processing's shaders).
    renderer->SetCurrentViewport(4);
    const Float4 red{1.0f, 0.0f, 0.0f, 1.0f};
    renderer->BuildRecordViewportPacket(0, 0, 40, 24);
    renderer->QueueClear(8, 4, 10, 6, &red, 1.0f, 0, 2);
    renderer->BeginDrawRecord(nullptr, 0);
    TempFolder folder;
    const std::string path = folder / "frame.tga";
    renderer->RequestCapture(path.c_str());
    renderer->EndRender(0.02f);

    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(file.size(), 18u + 40u * 24u * 4u);
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(file[17] & 0x20, 0x20);
    // The frame's clear: 0.5 x 255 truncated is 127.
    EXPECT_EQ(TgaPixel(file, 40, 0, 0), 0xFF007FFFu);
    EXPECT_EQ(TgaPixel(file, 40, 39, 23), 0xFF007FFFu);
    EXPECT_EQ(TgaPixel(file, 40, 7, 4), 0xFF007FFFu);
    // The recorded clear, with the rows top first.
    EXPECT_EQ(TgaPixel(file, 40, 8, 4), 0xFFFF0000u);
    EXPECT_EQ(TgaPixel(file, 40, 17, 9), 0xFFFF0000u);
    EXPECT_EQ(TgaPixel(file, 40, 18, 9), 0xFF007FFFu);
    EXPECT_EQ(TgaPixel(file, 40, 17, 10), 0xFF007FFFu);
}
