#pragma once

#include "platform/host/gfx/GfxAdapter.h"
#include "platform/host/gfx/NullRecorder.h"

namespace host {

/// The adapter of the recording back end: answers from the recorder's caps, accepts every format
/// the layer knows, and records each call. Any call can be made to fail through the recorder.
class NullAdapter final : public GfxAdapter {
public:
    explicit NullAdapter(NullRecorder& recorder) : recorder(recorder) {}

    GfxResult GetCaps(GfxCaps& out) override;
    GfxResult GetAdapterInfo(GfxAdapterInfo& out) override;
    GfxResult GetDisplayMode(GfxDisplayMode& out) override;
    GfxResult CheckDeviceFormat(uint32_t usage, GfxResourceType type, GfxFormat format) override;
    GfxResult CheckDepthStencilMatch(GfxFormat renderTargetFormat, GfxFormat depthFormat) override;
    GfxResult CheckFormatConversion(GfxFormat source, GfxFormat target) override;
    GfxResult CreateDevice(const GfxPresentParams& params, std::unique_ptr<GfxDevice>& out) override;

private:
    NullRecorder& recorder;
};

} // namespace host
