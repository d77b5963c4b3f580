/*
 * Opens an OpenGL context on a window, reports what it offers and creates devices on it. Open
 * makes the context before the adapter, because the constructor queries extensions through it. The
 * two flags found there are shared state: the compression flag steers both the format checks and
 * the device, the anisotropy flag both the caps and the device. The adapter owns the context and
 * passes devices a reference.
 */
#include "platform/host/gfx/GlAdapter.h"

#include "platform/host/gfx/GfxCallRules.h"
#include "platform/host/gfx/GfxFormatInfo.h"
#include "platform/host/gfx/GlDevice.h"
#include "platform/host/gfx/GlFormat.h"

// Must precede the GL headers, which declare the functions called below only when it is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <GL/glext.h>

#include <cstring>

namespace host {

namespace {

// Asks for extensions one by one, since a core profile has no single extension string. Whole names
// are compared, so a longer name sharing the prefix does not match.
bool HasExtension(const char* name)
{
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e != nullptr && std::strcmp(e, name) == 0)
            return true;
    }
    return false;
}

// A null answer becomes an empty string, because building a std::string from null is undefined.
std::string GlString(GLenum name)
{
    const char* s = reinterpret_cast<const char*>(glGetString(name));
    return s != nullptr ? s : "";
}

} // namespace

GfxResult GlAdapter::Open(SDL_Window* window, std::unique_ptr<GlAdapter>& out, std::string& error,
                          bool decodeBlocksOnCpu)
{
    out.reset();
    std::unique_ptr<GlContext> context;
    const GfxResult r = GlContext::Create(window, context, error);
    if (r != GfxResult::Ok)
        return r;
    out.reset(new GlAdapter(std::move(context)));
    // The switch can only turn compression support off; it never claims support the driver lacks.
    // It is applied before the caller can check formats or create a device.
    out->hasS3tc = out->hasS3tc && !decodeBlocksOnCpu;
    return GfxResult::Ok;
}

GlAdapter::GlAdapter(std::unique_ptr<GlContext> context) : context(std::move(context))
{
    hasS3tc = HasExtension("GL_EXT_texture_compression_s3tc");
    hasAnisotropy = HasExtension("GL_EXT_texture_filter_anisotropic") ||
                    HasExtension("GL_ARB_texture_filter_anisotropic");
}

GfxResult GlAdapter::GetCaps(GfxCaps& out)
{
    // These starting values stand if a query writes nothing, and anisotropy stays 1 without the
    // extension.
    GLint drawBuffers = 1;
    GLint textureSize = 0;
    GLint clipDistances = 0;
    GLfloat anisotropy = 1.0f;
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &drawBuffers);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_CLIP_DISTANCES, &clipDistances);
    if (hasAnisotropy)
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    out = GfxCaps{};
    // Major 3, minor 0 in the major << 8 | minor form.
    out.vertexShaderVersion = 0x0300;
    out.pixelShaderVersion = 0x0300;
    out.hardwareTransform = true;
    out.twoSidedStencil = true;
    // Capped by the layer's own limit: a driver with 8 draw buffers is reported as 4.
    out.simultaneousRenderTargets = static_cast<uint32_t>(std::min<GLint>(drawBuffers, kGfxMaxRenderTargets));
    // Held within 1 to 16 before the conversion to an integer.
    out.maxAnisotropy = static_cast<uint32_t>(std::max(1.0f, std::min(anisotropy, 16.0f)));
    out.maxTextureSize = static_cast<uint32_t>(textureSize);
    out.clipPlanes = static_cast<uint32_t>(std::min<GLint>(clipDistances, kGfxMaxClipPlanes));
    out.occlusionQueries = true;
    // The back buffer is never made multisampled, so no count is offered.
    out.maxMultisamples = 0;
    return GfxResult::Ok;
}

GfxResult GlAdapter::GetAdapterInfo(GfxAdapterInfo& out)
{
    out = GfxAdapterInfo{};
    out.description = GlString(GL_VENDOR) + " " + GlString(GL_RENDERER);
    out.driver = GlString(GL_VERSION);
    return GfxResult::Ok;
}

GfxResult GlAdapter::GetDisplayMode(GfxDisplayMode& out)
{
    out = GfxDisplayMode{};
    context->DrawableSize(out.width, out.height);
    return GfxResult::Ok;
}

// Depth usage is tested first, so it decides when both usage bits are set. It is accepted for
// plain surfaces only, never for textures.
GfxResult GlAdapter::CheckDeviceFormat(uint32_t usage, GfxResourceType type, GfxFormat format)
{
    const GfxFormatInfo info = GfxFormatInfo::Of(format);
    if ((usage & kGfxUsageDepthStencil) != 0)
        return type == GfxResourceType::Surface && GlFormat::DepthFormat(format) != 0 ? GfxResult::Ok
                                                                                     : GfxResult::NotAvailable;
    if ((usage & kGfxUsageRenderTarget) != 0)
        return GfxCallRules::IsColorTargetFormat(format) ? GfxResult::Ok : GfxResult::NotAvailable;
    GlFormat gl;
    // Without either usage bit, depth formats are refused before the GL lookup, whose answer for
    // compressed formats can depend on hasS3tc.
    return !info.isDepth && GlFormat::Of(format, hasS3tc, gl) ? GfxResult::Ok : GfxResult::NotAvailable;
}

// Judges each format by itself: every accepted colour format pairs with every accepted depth
// format.
GfxResult GlAdapter::CheckDepthStencilMatch(GfxFormat renderTargetFormat, GfxFormat depthFormat)
{
    return GfxCallRules::IsColorTargetFormat(renderTargetFormat) && GlFormat::DepthFormat(depthFormat) != 0
               ? GfxResult::Ok
               : GfxResult::NotAvailable;
}

GfxResult GlAdapter::CheckFormatConversion(GfxFormat source, GfxFormat target)
{
    return GfxCallRules::IsColorTargetFormat(source) && GfxCallRules::IsColorTargetFormat(target)
               ? GfxResult::Ok
               : GfxResult::NotAvailable;
}

// On failure out stays empty and the reason is returned. The device is built through a GlDevice
// pointer, then moved into the base-class pointer.
GfxResult GlAdapter::CreateDevice(const GfxPresentParams& params, std::unique_ptr<GfxDevice>& out)
{
    out.reset();
    std::unique_ptr<GlDevice> device;
    const GfxResult r = GlDevice::Create(*context, hasS3tc, hasAnisotropy, params, device);
    if (r == GfxResult::Ok)
        out = std::move(device);
    return r;
}

} // namespace host
