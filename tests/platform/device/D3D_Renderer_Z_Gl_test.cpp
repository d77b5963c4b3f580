/*
 * Creates the device on a real OpenGL context, once headless and once in an SDL window, and puts
 * both through the same check. That check goes from the stored options to the device's size, a
 * shader program made on a second thread, the cleared back buffer, a vertex buffer and finally
 * Close. Where no context, display or window can be had, the test is skipped and not failed.
 */
#include "platform/device/GlAdapterSource.h"
#include "platform/host/window/SdlWindow.h"
#include "platform/os/PosixThread.h"
#include "tests/platform/device/BackBufferPixels.h"
#include "tests/platform/device/NullDeviceRendererTest.h"

#include <cstring>
#include <string>

class GlDeviceCreation : public NullDeviceRendererTest {
protected:
    // Hands the renderer its environment before CreateDevice, which works from it. The wait
    // callback notes the requested time and returns at once, so a test never sleeps and can check
    // that no wait was asked for.
    bool CreateOn(AdapterSource& adapters, int32_t width, int32_t height)
    {
        D3D_Renderer_Z::Environment env;
        env.adapters = &adapters;
        env.options = &options;
        env.wait = [this](uint32_t milliseconds) { waits.push_back(milliseconds); };
        renderer->SetEnvironment(env);
        return renderer->CreateDevice(width, height, 0, true);
    }

    /// Creates at the options' resolution and checks the size, the viewport and the frame that the
    /// screen targets' creation clears last.
    void CheckCreatedAtTheOptionsSize(AdapterSource& adapters)
    {
        // The option packs the height into the upper 16 bits and the width into the lower: 24 x
        // 65536 + 40 = 1572904, which the mask and the shift below split into 40 and 24 again.
        SetOptionsFile({{"VideoResolution", (24u << 16) | 40u}, {"VideoMultisample", 4}});
        uint32_t resolution = 0;
        ASSERT_TRUE(options.LookupOption("VideoResolution", resolution));
        const auto width = static_cast<int32_t>(resolution & 0xFFFF);
        const auto height = static_cast<int32_t>(resolution >> 16);
        ASSERT_TRUE(CreateOn(adapters, width, height));
        EXPECT_TRUE(ShownMessages().empty());
        EXPECT_TRUE(waits.empty());
        host::GfxDevice& device = *renderer->GetDevice();
        EXPECT_EQ(device.PresentParams().width, 40u);
        EXPECT_EQ(device.PresentParams().height, 24u);
        // The GL back buffer is never multisampled: the option falls back to none.
        EXPECT_EQ(renderer->GetMultisampleType(), 0u);
        EXPECT_STREQ(renderer->GetPixelProfiles()[0].name, "ps_3_0");
        EXPECT_EQ(renderer->capabilities.stencilShadows, 1);
        EXPECT_FALSE(renderer->GetAdapterIdentifier().driver.empty());
        // A second context sharing the device's objects lets the compile thread make programs.
        ASSERT_TRUE(device.CreatesProgramsOnAnyThread());
        // On a thread of the engine's kind: its small stack is the compile thread's.
        struct Work {
            // The thread's function captures nothing and gets a single pointer, so its input and
            // its results travel together in this struct.
            host::GfxDevice* device;
            std::unique_ptr<host::GfxProgram> program;
            host::GfxResult made = host::GfxResult::Fail;
            std::string log;
        } work{&device, nullptr, host::GfxResult::Fail, {}};
        std::unique_ptr<PlatformThread> worker = PosixThread::StartForEngine("CompileShader", 0x10000, [](void* argument) {
            Work& w = *static_cast<Work*>(argument);
            // The worker only stores the result and the log; the checks are made on the test's
            // thread after the join.
            w.made = w.device->CreateProgram(
                {host::GfxProgramStage::Pixel, "ps_tint", "uniform vec4 gTint;\nvoid ps_tint() { oColor0 = gTint; }\n"},
                w.program, w.log);
        }, &work);
        ASSERT_NE(worker, nullptr);
        // The work struct lives on this stack and is written by the worker, so nothing may read it
        // before the join.
        worker->Join();
        host::GfxResult made = work.made;
        std::string& log = work.log;
        std::unique_ptr<host::GfxProgram>& program = work.program;
        ASSERT_EQ(made, host::GfxResult::Ok) << log;
        EXPECT_EQ(program->FindConstant("gTint"), 0);
        // Frees the program while its device still exists; Close comes further down.
        program.reset();
        const std::vector<uint32_t> pixels = ReadBackBuffer(device, 40, 24);
        // Without the size check, an empty read would pass the loop below without comparing a
        // single pixel.
        ASSERT_EQ(pixels.size(), 40u * 24u);
        for (uint32_t pixel : pixels)
            ASSERT_EQ(pixel, 0xFF800000u);
        VertexBuffer_Z* buffer = renderer->CreateVertexBuffer(64, 0x22);
        EXPECT_NE(static_cast<D3DTnL_VertexBuffer_Z*>(buffer)->Buffer(), nullptr);
        renderer->Close();
        EXPECT_EQ(renderer->GetDevice(), nullptr);
    }
};

TEST_F(GlDeviceCreation, HeadlessDeviceIsMadeAtTheOptionsSizeAndClearedByTheScreenTargets)
{
    // No native window is given, which makes the source open headless contexts.
    GlAdapterSource adapters(nullptr);
    if (!HeadlessGlAvailable(adapters))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    CheckCreatedAtTheOptionsSize(adapters);
}

TEST_F(GlDeviceCreation, WindowDeviceIsMadeAtTheOptionsSizeAndClearedByTheScreenTargets)
{
    if (!host::SdlWindow::DisplayAvailable())
        GTEST_SKIP() << "no display: the window's context cannot be tried";
    host::SdlWindow window;
    host::WindowSpec request;
    request.caption = "device test";
    request.width = 40;
    request.height = 24;
    if (!window.Open(request))
        GTEST_SKIP() << "no window: " << window.Error();
    // Declared after the window, so it is destroyed first and never outlives the native handle it
    // was given.
    GlAdapterSource adapters(window.Native());
    CheckCreatedAtTheOptionsSize(adapters);
}
