#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace host {

/// An OpenGL 3.3 core context: from the SDL window when one is given, otherwise an EGL context
/// without any surface (Mesa's surfaceless platform), current on the calling thread from creation
/// on. Beside it, when the driver allows, a worker context that shares its objects (programs,
/// textures, buffers) for one other thread at a time. Only one GlContext exists at a time. Main
/// thread, except BindWorker and UnbindWorker.
class GlContext {
public:
    /// NotAvailable with `error` set when no context can be made.
    static GfxResult Create(SDL_Window* window, std::unique_ptr<GlContext>& out, std::string& error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool HasWindow() const { return window != nullptr; }
    /// Shows the window's default framebuffer (no effect without a window).
    void SwapWindow();
    /// Sets the display gamma of the window's screen (no effect without a window, or where the
    /// video driver has no gamma); null restores the identity ramp.
    void SetGammaRamp(const GfxGammaRamp* ramp);
    /// Size of the window's drawable in pixels, 0 x 0 without a window.
    void DrawableSize(uint32_t& width, uint32_t& height) const;

    /// Whether the worker context exists.
    bool HasWorker() const { return sdlWorker != nullptr || eglWorker != nullptr; }
    /// Makes the worker context current on the calling thread, which must not be the main one and
    /// must call UnbindWorker before another thread binds it; false when it cannot be made current.
    bool BindWorker();
    /// Makes no context current on the calling thread.
    void UnbindWorker();

private:
    GlContext() = default;
    static GfxResult CreateEgl(GlContext& context, std::string& error);
    static GfxResult CreateSdl(GlContext& context, SDL_Window* window, std::string& error);
    void CreateSdlWorker();
    void CreateEglWorker();
    /// Keeps the worker only when another thread can make it current.
    void CheckWorker();
    /// Whether the calling thread has a current context, as GL sees it.
    static bool IsAnyContextCurrent();

    SDL_Window* window = nullptr;
    void* sdlContext = nullptr;
    void* eglDisplay = nullptr;
    void* eglContext = nullptr;
    void* sdlWorker = nullptr;
    void* eglWorker = nullptr;
};

} // namespace host
