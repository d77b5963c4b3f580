#include "platform/device/DeviceEnvironment.h"
#include "platform/os/WinGlobals.h"
#include "tests/platform/device/NullDeviceRendererTest.h"

namespace {

// The device on the null back end placing a real window (Xvfb under the test runner).
class DeviceWindow : public NullDeviceRendererTest {
protected:
    struct Placement {
        int x = -1;
        int y = -1;
        int width = 0;
        int height = 0;
        bool fullScreen = false;
        bool bordered = false;
        bool cursor = false;
    };

    static Placement PlacementOf(const host::SdlWindow& window)
    {
        Placement p;
        window.GetPosition(p.x, p.y);
        window.GetSize(p.width, p.height);
        p.fullScreen = window.IsFullScreen();
        p.bordered = window.IsBordered();
        p.cursor = window.IsCursorVisible();
        return p;
    }

    static void ExpectWindowed(const host::SdlWindow& window)
    {
        const Placement p = PlacementOf(window);
        EXPECT_FALSE(p.fullScreen);
        // Centred on the display's usable area; a window manager's border may move it a little.
        int areaX = 0;
        int areaY = 0;
        int areaWidth = 0;
        int areaHeight = 0;
        ASSERT_TRUE(window.GetDisplayArea(areaX, areaY, areaWidth, areaHeight));
        constexpr int kBorderSlack = 32;
        EXPECT_NEAR(p.x + p.width / 2, areaX + areaWidth / 2, kBorderSlack);
        EXPECT_NEAR(p.y + p.height / 2, areaY + areaHeight / 2, kBorderSlack);
        EXPECT_EQ(p.width, 64);
        EXPECT_EQ(p.height, 48);
        EXPECT_TRUE(p.bordered);
        EXPECT_TRUE(p.cursor);
    }

    static void ExpectFullScreen(const host::SdlWindow& window)
    {
        const Placement p = PlacementOf(window);
        EXPECT_TRUE(p.fullScreen);
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
        EXPECT_GE(p.width, 64);
        EXPECT_GE(p.height, 48);
        EXPECT_FALSE(p.bordered);
        EXPECT_FALSE(p.cursor);
    }
};

} // namespace

TEST_F(DeviceWindow, EachModeSwitchPlacesTheWindowAndTheCursor)
{
    if (!host::SdlWindow::DisplayAvailable())
        GTEST_SKIP() << "no display";
    WinGlobals globals;
    globals.window = std::make_unique<host::SdlWindow>();
    host::WindowSpec request;
    request.caption = "ridgerun test";
    request.width = 320;
    request.height = 200;
    request.openGl = false;
    request.hidden = true;
    ASSERT_TRUE(globals.window->Open(request)) << globals.window->Error();
    D3D_Renderer_Z::Environment env = MakeDeviceEnvironment(globals, source);
    env.wait = [this](uint32_t milliseconds) { waits.push_back(milliseconds); };
    renderer->SetEnvironment(env);
    // Started with "-W": the device and its window are windowed from the start.
    ASSERT_TRUE(renderer->CreateDevice(64, 48, 0, true));
    ExpectWindowed(*globals.window);

    renderer->SwitchFullScreen();
    ExpectFullScreen(*globals.window);
    renderer->SwitchFullScreen();
    ExpectWindowed(*globals.window);

    // A refused Reset leaves the window as the device is.
    recorder.FailCall("Reset", host::GfxResult::InvalidCall);
    renderer->SwitchFullScreen();
    ExpectWindowed(*globals.window);
    EXPECT_EQ(gData.debugFlags[0] & D3D_Renderer_Z::kDisplayFullScreen, 0u);
    renderer->Close();
}
