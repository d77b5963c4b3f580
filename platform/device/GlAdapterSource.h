#pragma once

#include "platform/device/AdapterSource.h"

struct SDL_Window;

/// The OpenGL back end: the window's context when there is a window, a surfaceless EGL context
/// otherwise. A failed attempt logs the driver's reason.
class GlAdapterSource final : public AdapterSource {
public:
    explicit GlAdapterSource(SDL_Window* window) : window(window) {}
    host::GfxResult Open(std::unique_ptr<host::GfxAdapter>& out) override;

private:
    SDL_Window* window;
};
