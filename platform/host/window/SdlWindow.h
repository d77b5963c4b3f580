#pragma once

#include "platform/host/window/WindowEvent.h"

#include <atomic>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace host {

/// How the main window is made: caption, client size in pixels, full screen or windowed.
struct WindowSpec {
    std::string caption;
    int width = 800;
    int height = 600;
    bool fullScreen = false;
    bool openGl = true;     ///< the graphics device layer draws into it with an OpenGL context
    bool hidden = false;    ///< created hidden; ApplyMode shows it
};

/// The program's one top-level window over SDL2, and the queue of its events. Owned by the
/// platform globals from start-up to exit. Main thread only (SDL's video calls must be made there).
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// True when a window can be shown: an X or Wayland display is named, or an SDL video driver is
    /// chosen explicitly (SDL_VIDEODRIVER, e.g. "offscreen"). Without one the program runs headless.
    static bool DisplayAvailable();

    /// Starts SDL's video and creates the window; false (with Error() set) when either fails.
    bool Open(const WindowSpec& request);
    /// Gives the window its client size and mode and shows it; false when SDL refuses the mode. Full
    /// screen covers the display in its current mode; a window is centred on its display.
    bool ApplyMode(int width, int height, bool fullScreen);
    /// Destroys the window and stops SDL's video; safe to call when not open.
    void Close();
    bool IsOpen() const { return window != nullptr; }

    /// Takes the next pending event from the queue; false when the queue is empty. Alt+F4 pressed
    /// in the window comes out as a close request, as the system's close key of a window does.
    bool PollEvent(WindowEvent& out);
    /// Queues the request that the window manager's close box sends, so that it takes the same
    /// path through the program (tools and tests use it).
    void PostCloseRequest();

    /// The window's current client size in pixels; 0 by 0 when not open.
    void GetSize(int& width, int& height) const;
    bool IsFullScreen() const;
    void SetCursorVisible(bool visible);
    bool IsCursorVisible() const;
    /// The window's top-left corner on the desktop, in pixels; 0, 0 when not open.
    void SetPosition(int x, int y);
    /// Places the window in the middle of the usable part of its display, border included; a window
    /// larger than that keeps its top-left corner on it.
    void CentreOnDisplay();
    /// The usable part of the window's display (without panels and docks), in desktop pixels; false
    /// when the window is not open or SDL cannot say.
    bool GetDisplayArea(int& x, int& y, int& width, int& height) const;
    void GetPosition(int& x, int& y) const;
    /// A border and a title bar, or none (a popup window).
    void SetBordered(bool bordered);
    bool IsBordered() const;
    /// Brings the window to the front and gives it the keyboard focus.
    void Raise();

    /// The SDL window, for the graphics device layer that draws into it; null when not open.
    SDL_Window* Native() const { return window; }
    /// SDL's text of the last failure of Open.
    const std::string& Error() const { return error; }

private:
    /// Watches every event as SDL raises it, before anyone drains the queue: the input layer
    /// takes the key events out of it each frame.
    static int WatchCloseKey(void* self, SDL_Event* event);

    SDL_Window* window = nullptr;
    bool videoStarted = false;
    /// Set by the watch, which runs on whichever thread raises an event.
    std::atomic<bool> closeKeyPressed{false};
    std::string error;
};

} // namespace host
