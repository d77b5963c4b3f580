#include "platform/host/window/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>

namespace host {

namespace {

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
        flags |= SDL_WINDOW_FULLSCREEN;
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
    return true;
}

bool SdlWindow::ApplyMode(int width, int height, bool fullScreen)
{
    if (!window)
        return false;
    // The size first: a full-screen window takes its display mode from it. Leaving full screen,
    // the size comes after, or the display mode's size would stay.
    bool applied = true;
    if (fullScreen) {
        SDL_SetWindowSize(window, width, height);
        applied = SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
    } else {
        applied = SDL_SetWindowFullscreen(window, 0) == 0;
        SDL_SetWindowSize(window, width, height);
    }
    SDL_ShowWindow(window);
    return applied;
}

void SdlWindow::Close()
{
    if (window) {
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
