/*
 * Records three frames drawn through a headless OpenGL device and reads the file back to check
 * colours and row order. Each frame has its own background and a white corner square, so a flipped
 * picture, swapped colour channels or frames out of order would each change a tested pixel. The
 * test is skipped where no context can be made, and the external check runs only where its program
 * is installed.
 */
#include "engine/kernel/DbPath.h"
#include "platform/device/GlAdapterSource.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/AviTestReader.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int32_t kAviGlWidth = 32;
constexpr int32_t kAviGlHeight = 16;

// A pixel of a bottom-up 32-bit frame as 0xAARRGGBB, x and y counted from the top-left corner.
uint32_t AviPixel(const std::vector<uint8_t>& frame, int32_t x, int32_t y)
{
    // Row 0 of the picture is the last row stored: the top-left pixel is at (15 x 32 + 0) x 4 =
    // 1920 of 2048 bytes. The four bytes of a pixel are blue, green, red and alpha.
    const size_t at = (static_cast<size_t>(kAviGlHeight - 1 - y) * kAviGlWidth + static_cast<size_t>(x)) * 4;
    return static_cast<uint32_t>(frame[at]) | static_cast<uint32_t>(frame[at + 1]) << 8 |
           static_cast<uint32_t>(frame[at + 2]) << 16 | static_cast<uint32_t>(frame[at + 3]) << 24;
}

class GlDeviceAvi : public NullDeviceRendererTest {};

} // namespace

TEST_F(GlDeviceAvi, TheFileHoldsTheFramesDrawnBottomRowFirst)
{
    GlAdapterSource adapters(nullptr);
    if (!HeadlessGlAvailable(adapters))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    TempFolder output;
    ScopedPaths paths;
    ScopedPaths::Set(kPathOutput, output.Path().c_str());
    D3D_Renderer_Z::Environment env = GlEnvironment(adapters);
    renderer->SetEnvironment(env);
    ASSERT_TRUE(renderer->CreateDevice(kAviGlWidth, kAviGlHeight, 0, true));

    // Two buffers for three frames make the recording pass through both paths: a full ring written
    // while drawing, and a single frame left for the close.
    renderer->MakeAVI(2, 25);
    // Three frames cleared blue, green and red, each with a white square in its top-left corner.
    const Float4 colours[3] = {{0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}};
    const Float4 white{1.0f, 1.0f, 1.0f, 1.0f};
    for (const Float4& colour : colours) {
        renderer->SetGlobalColour(colour);
        renderer->BeginRender();
        // The full-screen viewport draws straight to the back buffer (a split viewport's scene
        // reaches it through the post-processing's shaders).
        renderer->SetCurrentViewport(4);
        renderer->BuildRecordViewportPacket(0, 0, kAviGlWidth, kAviGlHeight);
        renderer->QueueClear(0, 0, 4, 4, &white, 1.0f, 0, 2);
        renderer->BeginDrawRecord(nullptr, 0);
        renderer->EndRender(0.02f);
    }
    // The file must be closed before it is read, because the last frame is still in a buffer.
    renderer->CloseAVI();

    const std::string path = output / "zob.avi";
    const AviTestFile file = AviTestFile::Read(path);
    ASSERT_EQ(file.error, "");
    ASSERT_EQ(file.frames.size(), 3u);
    const uint32_t expected[3] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(AviPixel(file.frames[i], 0, 0), 0xFFFFFFFFu);
        // Pixel (3, 3) is the last inside the 4 x 4 square and (4, 0) the first beside it, so an
        // edge that is off by one shows on either side.
        EXPECT_EQ(AviPixel(file.frames[i], 3, 3), 0xFFFFFFFFu);
        EXPECT_EQ(AviPixel(file.frames[i], 4, 0), expected[i]);
        EXPECT_EQ(AviPixel(file.frames[i], kAviGlWidth - 1, kAviGlHeight - 1), expected[i]);
    }
    // A reader of its own agrees, when one is installed.
    if (std::system("command -v ffprobe >/dev/null 2>&1") == 0) {
        const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                    "stream=width,height,nb_read_frames -of default=noprint_wrappers=1 '" + path +
                                    "' > '" + output.Path() + "probe.txt'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string probe = TempFolder::Read(output / "probe.txt");
        // The probe prints one key=value pair per line. The newline in each expected text stops
        // width=32 from matching a longer number such as width=320.
        for (const char* line : {"width=32\n", "height=16\n", "nb_read_frames=3\n"})
            EXPECT_NE(probe.find(line), std::string::npos) << line << " in " << probe;
    }
}
