#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <memory>

namespace host {

class GfxDevice;

/// The graphics system before a device exists: what it offers, which formats it takes, and the
/// device creation. Main thread. The adapter must outlive the devices it creates.
class GfxAdapter {
public:
    virtual ~GfxAdapter() = default;

    virtual GfxResult GetCaps(GfxCaps& out) = 0;
    virtual GfxResult GetAdapterInfo(GfxAdapterInfo& out) = 0;
    virtual GfxResult GetDisplayMode(GfxDisplayMode& out) = 0;
    /// Ok when a resource of the type can be made in the format with the usage bits.
    virtual GfxResult CheckDeviceFormat(uint32_t usage, GfxResourceType type, GfxFormat format) = 0;
    /// Ok when the depth format can be used with render targets of the colour format.
    virtual GfxResult CheckDepthStencilMatch(GfxFormat renderTargetFormat, GfxFormat depthFormat) = 0;
    /// Ok when StretchRect can copy from the source format to the target format.
    virtual GfxResult CheckFormatConversion(GfxFormat source, GfxFormat target) = 0;
    /// Makes the device; `out` stays empty on failure.
    virtual GfxResult CreateDevice(const GfxPresentParams& params, std::unique_ptr<GfxDevice>& out) = 0;
};

} // namespace host
