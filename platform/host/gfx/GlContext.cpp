#include "platform/host/gfx/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <thread>

namespace host {

namespace {

const EGLint kEglContextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};

} // namespace

GfxResult GlContext::Create(SDL_Window* window, std::unique_ptr<GlContext>& out, std::string& error)
{
    out.reset();
    std::unique_ptr<GlContext> context(new GlContext());
    const GfxResult r = window != nullptr ? CreateSdl(*context, window, error) : CreateEgl(*context, error);
    if (r != GfxResult::Ok)
        return r;
    if (window != nullptr)
        context->CreateSdlWorker();
    else
        context->CreateEglWorker();
    context->CheckWorker();
    out = std::move(context);
    return r;
}

GfxResult GlContext::CreateSdl(GlContext& context, SDL_Window* window, std::string& error)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (gl == nullptr) {
        error = std::string("SDL_GL_CreateContext failed: ") + SDL_GetError();
        return GfxResult::NotAvailable;
    }
    context.window = window;
    context.sdlContext = gl;
    SDL_GL_SetSwapInterval(0);
    return GfxResult::Ok;
}

GfxResult GlContext::CreateEgl(GlContext& context, std::string& error)
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        error = "EGL has no eglGetPlatformDisplayEXT";
        return GfxResult::NotAvailable;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "EGL surfaceless display cannot be initialised";
        return GfxResult::NotAvailable;
    }
    EGLContext gl = EGL_NO_CONTEXT;
    if (eglBindAPI(EGL_OPENGL_API))
        gl = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, kEglContextAttributes);
    if (gl == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, gl)) {
        error = "EGL cannot make a current OpenGL 3.3 core context without a surface";
        if (gl != EGL_NO_CONTEXT)
            eglDestroyContext(display, gl);
        eglTerminate(display);
        return GfxResult::NotAvailable;
    }
    context.eglDisplay = display;
    context.eglContext = gl;
    return GfxResult::Ok;
}

// SDL makes the new context current: the window's own goes back at once. With the share attribute
// left set, later contexts of the program would join this share group too.
void GlContext::CreateSdlWorker()
{
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    sdlWorker = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(sdlContext));
}

void GlContext::CreateEglWorker()
{
    EGLContext worker = eglCreateContext(eglDisplay, EGL_NO_CONFIG_KHR, eglContext, kEglContextAttributes);
    if (worker != EGL_NO_CONTEXT)
        eglWorker = worker;
}

// A window system may refuse to make the window's surface current on a second thread; the
// device then creates its programs on the main thread only.
void GlContext::CheckWorker()
{
    if (!HasWorker())
        return;
    bool bound = false;
    std::thread probe([this, &bound] {
        bound = BindWorker();
        UnbindWorker();
    });
    probe.join();
    if (bound)
        return;
    if (sdlWorker != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlWorker));
    if (eglWorker != nullptr)
        eglDestroyContext(eglDisplay, eglWorker);
    sdlWorker = nullptr;
    eglWorker = nullptr;
}

bool GlContext::BindWorker()
{
    if (eglWorker != nullptr)
        return eglBindAPI(EGL_OPENGL_API) && eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, eglWorker) &&
               IsAnyContextCurrent();
    if (sdlWorker == nullptr)
        return false;
    // Without a surface where the video driver takes it, otherwise on the window: a GLX window may
    // be current in several threads' contexts at once. SDL may answer success for the first while
    // the driver made nothing current, hence the check.
    auto worker = static_cast<SDL_GLContext>(sdlWorker);
    if (SDL_GL_MakeCurrent(nullptr, worker) == 0 && IsAnyContextCurrent())
        return true;
    return SDL_GL_MakeCurrent(window, worker) == 0 && IsAnyContextCurrent();
}

bool GlContext::IsAnyContextCurrent()
{
    return glGetString(GL_VERSION) != nullptr;
}

void GlContext::UnbindWorker()
{
    if (eglWorker != nullptr) {
        eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        // The thread's own EGL state goes too: the next bind may come from another thread.
        eglReleaseThread();
        return;
    }
    if (sdlWorker == nullptr)
        return;
    SDL_GL_MakeCurrent(nullptr, nullptr);
    // SDL keeps per-thread records (the current context, the last error) that only its own threads
    // free at their end.
    SDL_TLSCleanup();
}

GlContext::~GlContext()
{
    if (sdlWorker != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlWorker));
    if (sdlContext != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlContext));
    if (eglDisplay != nullptr) {
        eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (eglWorker != nullptr)
            eglDestroyContext(eglDisplay, eglWorker);
        eglDestroyContext(eglDisplay, eglContext);
        eglTerminate(eglDisplay);
        eglReleaseThread();
    }
}

void GlContext::SwapWindow()
{
    if (window != nullptr)
        SDL_GL_SwapWindow(window);
}

void GlContext::SetGammaRamp(const GfxGammaRamp* ramp)
{
    if (window == nullptr)
        return;
    if (ramp == nullptr) {
        Uint16 identity[256];
        SDL_CalculateGammaRamp(1.0f, identity);
        SDL_SetWindowGammaRamp(window, identity, identity, identity);
        return;
    }
    SDL_SetWindowGammaRamp(window, ramp->red.data(), ramp->green.data(), ramp->blue.data());
}

void GlContext::DrawableSize(uint32_t& width, uint32_t& height) const
{
    width = 0;
    height = 0;
    if (window == nullptr)
        return;
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
}

} // namespace host
