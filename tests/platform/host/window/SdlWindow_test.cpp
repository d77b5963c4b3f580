/*
 * Opens real SDL windows and checks their size, their close requests and how they fail, and checks
 * when a display counts as available. Events reach a test by polling, which consumes them, so the
 * order of pushing, flushing and draining matters. Tests that need a certain environment hold a
 * scoped object for as long as the window or message box is in use.
 */
#include "platform/host/window/SdlMessageBox.h"
#include "platform/host/window/SdlWindow.h"

#include "tests/support/ScopedEnv.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Discards other events on the way and stops at the first close request, leaving later ones
// queued. False means that the queue ran empty or the limit was reached.
bool DrainUntilClose(host::SdlWindow& window)
{
    host::WindowEvent event;
    // The queue is finite: it holds what the server sent so far and the close request.
    for (int i = 0; i < 10000 && window.PollEvent(event); ++i) {
        if (event.kind == host::WindowEventKind::Close)
            return true;
    }
    return false;
}

} // namespace

TEST(SdlWindow, OpensAtTheAskedSizeAndReportsACloseRequest)
{
    // Without a display this test fails instead of being skipped.
    ASSERT_TRUE(host::SdlWindow::DisplayAvailable());
    host::SdlWindow window;
    ASSERT_TRUE(window.Open({"ridgerun test", 640, 480, false, true})) << window.Error();
    int width = 0;
    int height = 0;
    window.GetSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_NE(window.Native(), nullptr);

    window.PostCloseRequest();
    EXPECT_TRUE(DrainUntilClose(window));

    window.Close();
    EXPECT_FALSE(window.IsOpen());
    host::WindowEvent event;
    EXPECT_FALSE(window.PollEvent(event));
}

TEST(SdlWindow, AltF4IsACloseRequestButF4OrAltAloneAreNot)
{
    host::SdlWindow window;
    ASSERT_TRUE(window.Open({"ridgerun test", 320, 200, false, true})) << window.Error();
    const auto press = [](SDL_Scancode scancode, Uint16 mod) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        // SDL_PushEvent returns 1 only if the event was queued; 0 would mean that a filter dropped
        // it.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    press(SDL_SCANCODE_F4, KMOD_NONE);
    press(SDL_SCANCODE_LALT, KMOD_LALT);
    press(SDL_SCANCODE_F5, KMOD_LALT);
    // Draining here also empties the queue, so a close request found later can only come from the
    // next press.
    EXPECT_FALSE(DrainUntilClose(window));
    // The right Alt key counts as well as the left. Because the key events are flushed before
    // polling, the window must have noted the press by then.
    press(SDL_SCANCODE_F4, KMOD_RALT);
    // The key events may already be gone from the queue (the input layer drains them each frame):
    // the request is still seen.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    EXPECT_TRUE(DrainUntilClose(window));
    EXPECT_FALSE(DrainUntilClose(window)) << "one request for one press";
}

TEST(SdlWindow, AHiddenWindowTakesItsModeWhenShown)
{
    host::SdlWindow window;
    host::WindowSpec request{"ridgerun test", 320, 200, false, true, true};
    ASSERT_TRUE(window.Open(request)) << window.Error();
    ASSERT_TRUE(window.ApplyMode(1024, 768, false));
    int width = 0;
    int height = 0;
    window.GetSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

TEST(SdlWindow, FailsCleanlyWithAnUnknownVideoDriver)
{
    // Declared before the window so that it outlives it. SDL reads this variable when its video
    // part starts.
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
    host::SdlWindow window;
    EXPECT_FALSE(window.Open({"ridgerun test", 320, 200, false, false}));
    EXPECT_FALSE(window.IsOpen());
    EXPECT_FALSE(window.Error().empty());
}

TEST(SdlWindow, DisplayAvailabilityFollowsTheEnvironment)
{
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        bool available;
    };
    // A single one of the three settings is enough to report a display.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false},
        {"", "", "", false},
        {":7", nullptr, nullptr, true},
        {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "offscreen", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-")
                                        << " " << (c.driver ? c.driver : "-"));
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        EXPECT_EQ(host::SdlWindow::DisplayAvailable(), c.available);
    }
}

TEST(SdlMessageBox, DeclinesWithoutADisplaySoNothingBlocks)
{
    // Must stay alive during the call: with a display, the box would wait for a click and hold up
    // an unattended run.
    ScopedHeadless headless;
    EXPECT_FALSE(host::SdlMessageBox::Show(host::MessageBoxKind::Warning, "caption", "text"));
}
