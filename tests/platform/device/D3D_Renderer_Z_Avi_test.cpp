/*
 * Records frames from a null device through the console commands and the renderer's own calls,
 * then checks the writer's state and the finished file. Frames collect in a ring of buffers that
 * goes to the file when it is full, and closing writes whatever is left. Closing a capture also
 * resets the clock and the time factor. The fixture points the output path at a temporary folder,
 * so an empty folder proves that a refused capture left no file.
 */
#include "engine/kernel/DbPath.h"
#include "engine/render/RenderCommands.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/AviTestReader.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestConsole.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Lets the array and a given number of frame buffers through, then runs out.
int gAviAllocationsLeft = 0;

// Once the count reaches zero, each later call fails too, since the counter only goes further
// down.
void* RunningOutAllocate(size_t bytes)
{
    return gAviAllocationsLeft-- > 0 ? std::malloc(bytes) : nullptr;
}

class DeviceAvi : public NullDeviceRendererTest {
protected:
    TempFolder output;
    ScopedPaths paths;
    TestConsole console;
    // The console commands find their renderer through this global slot, so it must name the
    // fixture's renderer. The base class is built before this member, which is why renderer can be
    // read here.
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, renderer.get()};
    std::vector<float> clockResets;
    // The saved values are taken while the fixture is built, before SetUp or a test can change
    // them, and TearDown puts them back.
    float savedTimeFactor = gData.timeFactor;
    float savedFramesPerUpdate = gData.framesPerUpdate;

    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        ScopedPaths::Set(kPathOutput, output.Path().c_str());
        RegisterRenderCommands(*console);
        D3D_Renderer_Z::Environment env;
        env.adapters = &source;
        env.wait = [this](uint32_t milliseconds) { waits.push_back(milliseconds); };
        // Stands in for the real clock and keeps each argument, so tests can check both how often
        // the clock was reset and with what value.
        env.resetClock = [this](float framesPerUpdate) { clockResets.push_back(framesPerUpdate); };
        renderer->SetEnvironment(env);
        ASSERT_TRUE(renderer->CreateDevice(64, 48, 0, true));
    }

    void TearDown() override
    {
        NullDeviceRendererTest::TearDown();
        gData.timeFactor = savedTimeFactor;
        gData.framesPerUpdate = savedFramesPerUpdate;
    }

    // Each BeginRender and EndRender pair presents one frame, which a running capture records.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            renderer->BeginRender();
            renderer->EndRender(0.02f);
        }
    }

    std::string AviPath() const { return output / "zob.avi"; }
    bool IsRecording() const { return (renderer->GetFlags() & Renderer_Z::kFlagAviCapture) != 0; }
};

} // namespace

TEST_F(DeviceAvi, MakeAviWithoutArgumentsRecordsThirtyBuffersAtThirtyFramesASecond)
{
    // The statistics flag is switched on first so that the test can see the command clear it.
    gData.debugFlags[0] |= Renderer_Z::kDebugFlagStatistics;
    ASSERT_TRUE(console.Run("MakeAVI"));
    EXPECT_TRUE(IsRecording());
    EXPECT_EQ(gData.debugFlags[0] & Renderer_Z::kDebugFlagStatistics, 0u);
    const AviWriter& writer = renderer->GetAviWriter();
    EXPECT_EQ(writer.AllocatedCount(), 30);
    EXPECT_EQ(writer.FrameRate(), 30);
    EXPECT_EQ(writer.Width(), 64);
    EXPECT_EQ(writer.Height(), 48);
    EXPECT_EQ(writer.BitsPerPixel(), 32);
    EXPECT_EQ(writer.FrameSize(), 64 * 48 * 4);
    // The temporary file exists while the capture runs.
    EXPECT_TRUE(std::filesystem::exists(AviPath() + ".tmp"));
    ASSERT_TRUE(console.Run("CloseAVI"));
    EXPECT_FALSE(IsRecording());
    // A capture closed without any frame must still leave a file that reads without error.
    EXPECT_EQ(AviTestFile::Read(AviPath()).error, "");
}

TEST_F(DeviceAvi, EveryPresentedFrameReachesTheFileThroughTheRing)
{
    ASSERT_TRUE(console.Run("MakeAVI 4 25"));
    Frames(6);
    // One full ring is in the file, two frames wait in the buffers.
    EXPECT_EQ(renderer->GetAviWriter().StreamPosition(), 4);
    EXPECT_EQ(renderer->GetAviWriter().FilledCount(), 2);
    // A factor other than 1 is set here so that the reset to 1 can be seen after closing.
    gData.timeFactor = 0.5f;
    ASSERT_TRUE(console.Run("CloseAVI"));
    EXPECT_FALSE(IsRecording());
    EXPECT_FALSE(renderer->GetAviWriter().IsOpen());
    EXPECT_EQ(clockResets, std::vector<float>{0.0f});
    EXPECT_FLOAT_EQ(gData.timeFactor, 1.0f);
    EXPECT_FALSE(std::filesystem::exists(AviPath() + ".tmp"));

    // The four frames already written and the two flushed by the close make six.
    const AviTestFile file = AviTestFile::Read(AviPath());
    ASSERT_EQ(file.error, "");
    EXPECT_EQ(file.totalFrames, 6u);
    EXPECT_EQ(file.length, 6u);
    EXPECT_EQ(file.rate, 25u);
    EXPECT_EQ(file.width, 64u);
    EXPECT_EQ(file.formatHeight, 48);
    EXPECT_EQ(file.bitCount, 32);
    ASSERT_EQ(file.frames.size(), 6u);
    EXPECT_EQ(file.frames[5].size(), 64u * 48u * 4u);
}

TEST_F(DeviceAvi, CloseAviWithoutACaptureChangesNothing)
{
    gData.timeFactor = 0.5f;
    const uint32_t flags = renderer->GetFlags();
    ASSERT_TRUE(console.Run("CloseAVI"));
    EXPECT_EQ(renderer->GetFlags(), flags);
    EXPECT_FLOAT_EQ(gData.timeFactor, 0.5f);
    EXPECT_TRUE(clockResets.empty());
    EXPECT_TRUE(std::filesystem::is_empty(output.Path()));
}

TEST_F(DeviceAvi, AFailedBufferAllocationKeepsTheBuffersMadeSoFar)
{
    // Five buffers are asked for, but after the array only two allocations succeed, so the ring
    // has two. Five frames then fill it twice, and the close writes the fifth.
    gAviAllocationsLeft = 3;        // the array and two buffers
    renderer->GetAviWriter().allocate = &RunningOutAllocate;
    renderer->MakeAVI(5, 30);
    ASSERT_TRUE(IsRecording());
    EXPECT_EQ(renderer->GetAviWriter().AllocatedCount(), 2);
    Frames(5);
    renderer->CloseAVI();
    EXPECT_EQ(AviTestFile::Read(AviPath()).frames.size(), 5u);

    // No buffer at all: nothing opens and no file is left.
    std::filesystem::remove(AviPath());
    // Only the array can be allocated now, which leaves a ring with no buffer.
    gAviAllocationsLeft = 1;
    renderer->MakeAVI(5, 30);
    EXPECT_FALSE(IsRecording());
    EXPECT_FALSE(renderer->GetAviWriter().IsOpen());
    EXPECT_TRUE(std::filesystem::is_empty(output.Path()));
}

TEST_F(DeviceAvi, CapturesThatCannotBeMadeLeaveNothingOpen)
{
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"MakeAVI 0 30", "no buffer"},
        {"MakeAVI 4 0", "no frame rate"},
        {"MakeAVI -2 30", "negative buffer count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        console.Run(c.line);
        EXPECT_FALSE(IsRecording());
        EXPECT_FALSE(renderer->GetAviWriter().IsOpen());
    }
    // With valid arguments the capture can still fail when the back buffer can't be read. The
    // empty folder then covers this attempt and the three above.
    recorder.FailCall("GetRenderTargetData", host::GfxResult::Fail);
    console.Run("MakeAVI");
    EXPECT_FALSE(IsRecording());
    EXPECT_TRUE(std::filesystem::is_empty(output.Path()));
}

TEST_F(DeviceAvi, ASecondMakeAviFinishesTheFirstCapture)
{
    renderer->MakeAVI(2, 30);
    Frames(3);
    renderer->MakeAVI(2, 30);
    EXPECT_TRUE(IsRecording());
    // One clock reset shows that the second command closed the first capture. Its three frames can
    // already be read while the new capture is running.
    EXPECT_EQ(clockResets.size(), 1u);
    EXPECT_EQ(AviTestFile::Read(AviPath()).frames.size(), 3u);
    renderer->CloseAVI();
    // The second capture has no frames, and its file replaces the first.
    EXPECT_EQ(AviTestFile::Read(AviPath()).frames.size(), 0u);
}

TEST(AviWriterRing, AHdScreenTakesFramesOfItsSize)
{
    TempFolder folder;
    AviWriter writer;
    ASSERT_TRUE(writer.Open(folder / "hd.avi", 1280, 720, 32, 2, 30));
    // 1280 x 720 pixels of 4 bytes are 3,686,400 bytes for each buffer.
    EXPECT_EQ(writer.FrameSize(), 3686400);
    EXPECT_EQ(writer.AllocatedCount(), 2);
    EXPECT_TRUE(writer.Close());
}
