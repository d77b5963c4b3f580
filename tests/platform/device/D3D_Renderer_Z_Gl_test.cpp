#include "platform/device/GlAdapterSource.h"
#include "platform/host/window/SdlWindow.h"
#include "tests/platform/device/NullDeviceRendererTest.h"

#include <cstring>

namespace {

// The back buffer's pixels as 0xAARRGGBB words (bytes B, G, R, A).
std::vector<uint32_t> ReadBackBuffer(host::GfxDevice& device, uint32_t width, uint32_t height)
{
    std::unique_ptr<host::GfxSurface> readBack;
    std::vector<uint32_t> pixels;
    if (device.CreateOffscreenPlainSurface(width, height, host::GfxFormat::A8R8G8B8, host::GfxPool::SystemMem,
                                           readBack) != host::GfxResult::Ok ||
        device.GetRenderTargetData(*device.GetBackBuffer(), *readBack) != host::GfxResult::Ok)
        return pixels;
    host::GfxLockedRect locked;
    if (readBack->LockRect(locked, host::kGfxLockReadOnly) != host::GfxResult::Ok)
        return pixels;
    for (uint32_t y = 0; y < height; ++y) {
        const auto* row = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(locked.pitch) * y;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, row + 4 * x, 4);
            pixels.push_back(pixel);
        }
    }
    readBack->UnlockRect();
    return pixels;
}

} // namespace

class GlDeviceCreation : public NullDeviceRendererTest {
protected:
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
        EXPECT_TRUE(device.CreatesProgramsOnAnyThread());
        const std::vector<uint32_t> pixels = ReadBackBuffer(device, 40, 24);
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
    GlAdapterSource adapters(window.Native());
    CheckCreatedAtTheOptionsSize(adapters);
}
