#include "platform/host/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace host {

namespace {

// Full screen keeps the desktop's display mode: the window covers the whole display and the
// graphics layer scales the frame to fit it (a mode change would leave the frame at the mercy of
// the modes a display offers, and of X servers that offer none).
constexpr Uint32 kFullScreen = SDL_WINDOW_FULLSCREEN_DESKTOP;

bool EnvironmentNames(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && value[0] != '\0';
}

WindowEventKind KindOfWindowEvent(uint8_t event)
{
    switch (event) {
    case SDL_WINDOWEVENT_CLOSE: return WindowEventKind::Close;
    case SDL_WINDOWEVENT_FOCUS_GAINED: return WindowEventKind::FocusGained;
    case SDL_WINDOWEVENT_FOCUS_LOST: return WindowEventKind::FocusLost;
    case SDL_WINDOWEVENT_MINIMIZED: return WindowEventKind::Minimized;
    case SDL_WINDOWEVENT_RESTORED: return WindowEventKind::Restored;
    case SDL_WINDOWEVENT_MAXIMIZED: return WindowEventKind::Maximized;
    case SDL_WINDOWEVENT_EXPOSED: return WindowEventKind::Exposed;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: return WindowEventKind::DisplayChanged;
    default: return WindowEventKind::Other;
    }
}

bool IsCloseKey(const SDL_Event& event)
{
    return event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.scancode == SDL_SCANCODE_F4 &&
           (event.key.keysym.mod & KMOD_ALT) != 0;
}

} // namespace

SdlWindow::~SdlWindow()
{
    Close();
}

bool SdlWindow::DisplayAvailable()
{
    return EnvironmentNames("DISPLAY") || EnvironmentNames("WAYLAND_DISPLAY") || EnvironmentNames("SDL_VIDEODRIVER");
}

bool SdlWindow::Open(const WindowSpec& request)
{
    Close();
    error.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    videoStarted = true;
    // No sizing border and no maximise box: the device decides the size, as the window's style did.
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (request.fullScreen)
        flags |= kFullScreen;
    if (request.openGl)
        flags |= SDL_WINDOW_OPENGL;
    if (request.hidden)
        flags = (flags & ~SDL_WINDOW_SHOWN) | SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(request.caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, request.width,
                              request.height, flags);
    if (!window) {
        error = SDL_GetError();
        Close();
        return false;
    }
    SDL_AddEventWatch(&SdlWindow::WatchCloseKey, this);
    return true;
}

int SdlWindow::WatchCloseKey(void* self, SDL_Event* event)
{
    if (IsCloseKey(*event))
        static_cast<SdlWindow*>(self)->closeKeyPressed = true;
    return 0;
}

bool SdlWindow::ApplyMode(int width, int height, bool fullScreen)
{
    if (!window)
        return false;
    // The size first: a full-screen window takes its display mode from it. Leaving full screen,
    // the size comes after, or the display mode's size would stay.
    bool applied = true;
    if (fullScreen) {
        // The window first covers its display as a borderless popup: without a window manager to
        // carry out the full-screen request, SDL would report the display's size while the window
        // kept its own, and the picture would be drawn larger than the window and cut.
        SDL_SetWindowSize(window, width, height);
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) == 0) {
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
        }
        applied = SDL_SetWindowFullscreen(window, kFullScreen) == 0;
    } else {
        applied = SDL_SetWindowFullscreen(window, 0) == 0;
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, width, height);
        CentreOnDisplay();
    }
    SDL_ShowWindow(window);
    return applied;
}

void SdlWindow::Close()
{
    closeKeyPressed = false;
    if (window) {
        SDL_DelEventWatch(&SdlWindow::WatchCloseKey, this);
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
        // With no subsystem left, SDL_Quit also frees SDL's own global state.
        if (SDL_WasInit(0) == 0)
            SDL_Quit();
    }
}

bool SdlWindow::PollEvent(WindowEvent& out)
{
    if (!videoStarted)
        return false;
    if (closeKeyPressed.exchange(false)) {
        out = WindowEvent{};
        out.kind = WindowEventKind::Close;
        return true;
    }
    SDL_Event event;
    if (!SDL_PollEvent(&event))
        return false;
    out = WindowEvent{};
    if (event.type == SDL_QUIT)
        out.kind = WindowEventKind::Quit;
    else if (event.type == SDL_WINDOWEVENT)
        out.kind = KindOfWindowEvent(event.window.event);
    else if (event.type == SDL_DISPLAYEVENT)
        out.kind = WindowEventKind::DisplayChanged;
    return true;
}

void SdlWindow::PostCloseRequest()
{
    if (!window)
        return;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
}

void SdlWindow::GetSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (window)
        SDL_GetWindowSize(window, &width, &height);
}

bool SdlWindow::IsFullScreen() const
{
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::SetCursorVisible(bool visible)
{
    if (videoStarted)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlWindow::IsCursorVisible() const
{
    return videoStarted && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

void SdlWindow::SetPosition(int x, int y)
{
    if (window)
        SDL_SetWindowPosition(window, x, y);
}

void SdlWindow::CentreOnDisplay()
{
    if (!window)
        return;
    SDL_Rect bounds{};
    if (!GetDisplayArea(bounds.x, bounds.y, bounds.w, bounds.h)) {
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    // A window larger than the display keeps its title bar on the display.
    const int x = bounds.x + left + std::max(0, (bounds.w - width - left - right) / 2);
    const int y = bounds.y + top + std::max(0, (bounds.h - height - top - bottom) / 2);
    SDL_SetWindowPosition(window, x, y);
}

bool SdlWindow::GetDisplayArea(int& x, int& y, int& width, int& height) const
{
    x = y = width = height = 0;
    const int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
    SDL_Rect bounds{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &bounds) != 0)
        return false;
    x = bounds.x;
    y = bounds.y;
    width = bounds.w;
    height = bounds.h;
    return true;
}

void SdlWindow::GetPosition(int& x, int& y) const
{
    x = 0;
    y = 0;
    if (window)
        SDL_GetWindowPosition(window, &x, &y);
}

void SdlWindow::SetBordered(bool bordered)
{
    if (window)
        SDL_SetWindowBordered(window, bordered ? SDL_TRUE : SDL_FALSE);
}

bool SdlWindow::IsBordered() const
{
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS) == 0;
}

void SdlWindow::Raise()
{
    if (window)
        SDL_RaiseWindow(window);
}

} // namespace host
