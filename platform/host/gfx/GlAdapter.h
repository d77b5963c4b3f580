#pragma once

#include "platform/host/gfx/GfxAdapter.h"
#include "platform/host/gfx/GlContext.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace host {

/// The OpenGL adapter: owns the GL context, answers the capability and format checks from what
/// the driver reports, and creates the one GlDevice that draws with the context.
class GlAdapter final : public GfxAdapter {
public:
    /// Makes the context (from the window, or headless when it is null). NotAvailable with a
    /// reason in `error` when no OpenGL 3.3 core context can be had. Block formats go to the
    /// driver when it takes them, unless `decodeBlocksOnCpu` asks for the decoder anyway.
    static GfxResult Open(SDL_Window* window, std::unique_ptr<GlAdapter>& out, std::string& error,
                          bool decodeBlocksOnCpu = false);

    GfxResult GetCaps(GfxCaps& out) override;
    GfxResult GetAdapterInfo(GfxAdapterInfo& out) override;
    GfxResult GetDisplayMode(GfxDisplayMode& out) override;
    GfxResult CheckDeviceFormat(uint32_t usage, GfxResourceType type, GfxFormat format) override;
    GfxResult CheckDepthStencilMatch(GfxFormat renderTargetFormat, GfxFormat depthFormat) override;
    GfxResult CheckFormatConversion(GfxFormat source, GfxFormat target) override;
    GfxResult CreateDevice(const GfxPresentParams& params, std::unique_ptr<GfxDevice>& out) override;

    bool HasS3tc() const { return hasS3tc; }

private:
    explicit GlAdapter(std::unique_ptr<GlContext> context);

    std::unique_ptr<GlContext> context;
    bool hasS3tc = false;
    bool hasAnisotropy = false;
};

} // namespace host
