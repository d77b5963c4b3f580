/*
 * Answers adapter queries from fixed values, the recorder's caps and the shared format rules, with
 * no graphics API behind them. Each method first asks recorder.Check for a result under the call's
 * name, goes on to its own answer or rule if that is Ok, and then records the call with the final
 * result. Failed calls are thus recorded too, and a failure from Check wins over a broken rule.
 * The recorder is held by reference and handed on to the device, so it must outlive the adapter.
 */
#include "platform/host/gfx/NullAdapter.h"

#include "platform/host/gfx/GfxCallRules.h"
#include "platform/host/gfx/GfxFormatInfo.h"
#include "platform/host/gfx/GfxNames.h"
#include "platform/host/gfx/NullDevice.h"

namespace host {

GfxResult NullAdapter::GetCaps(GfxCaps& out)
{
    const GfxResult r = recorder.Check("GetCaps");
    if (r == GfxResult::Ok)
        out = recorder.caps;
    recorder.Record("GetCaps -> %s", GfxName(r));
    return r;
}

GfxResult NullAdapter::GetAdapterInfo(GfxAdapterInfo& out)
{
    const GfxResult r = recorder.Check("GetAdapterInfo");
    if (r == GfxResult::Ok)
        out = GfxAdapterInfo{"null adapter", "null driver 1", 0, 0};
    recorder.Record("GetAdapterInfo -> %s", GfxName(r));
    return r;
}

GfxResult NullAdapter::GetDisplayMode(GfxDisplayMode& out)
{
    const GfxResult r = recorder.Check("GetDisplayMode");
    if (r == GfxResult::Ok)
        out = GfxDisplayMode{1280, 720, 60, GfxFormat::X8R8G8B8};
    recorder.Record("GetDisplayMode -> %s", GfxName(r));
    return r;
}

GfxResult NullAdapter::CheckDeviceFormat(uint32_t usage, GfxResourceType type, GfxFormat format)
{
    GfxResult r = recorder.Check("CheckDeviceFormat");
    const bool depth = GfxFormatInfo::Of(format).isDepth;
    // Depth formats and the depth-stencil usage must come together: a depth format without that
    // usage is refused, and so is a colour format with it. The resource type is recorded but has
    // no effect on the answer.
    if (r == GfxResult::Ok && (format == GfxFormat::Unknown || depth != ((usage & kGfxUsageDepthStencil) != 0) ||
                               ((usage & kGfxUsageRenderTarget) != 0 && !GfxCallRules::IsColorTargetFormat(format))))
        r = GfxResult::NotAvailable;
    recorder.Record("CheckDeviceFormat usage=%x %s %s -> %s", usage, GfxName(type), GfxName(format), GfxName(r));
    return r;
}

GfxResult NullAdapter::CheckDepthStencilMatch(GfxFormat renderTargetFormat, GfxFormat depthFormat)
{
    GfxResult r = recorder.Check("CheckDepthStencilMatch");
    // The depth format alone decides; the render target format is just recorded.
    if (r == GfxResult::Ok && !GfxFormatInfo::Of(depthFormat).isDepth)
        r = GfxResult::NotAvailable;
    recorder.Record("CheckDepthStencilMatch %s %s -> %s", GfxName(renderTargetFormat), GfxName(depthFormat),
                    GfxName(r));
    return r;
}

GfxResult NullAdapter::CheckFormatConversion(GfxFormat source, GfxFormat target)
{
    GfxResult r = recorder.Check("CheckFormatConversion");
    if (r == GfxResult::Ok && (!GfxCallRules::IsColorTargetFormat(source) || !GfxCallRules::IsColorTargetFormat(target)))
        r = GfxResult::NotAvailable;
    recorder.Record("CheckFormatConversion %s %s -> %s", GfxName(source), GfxName(target), GfxName(r));
    return r;
}

GfxResult NullAdapter::CreateDevice(const GfxPresentParams& params, std::unique_ptr<GfxDevice>& out)
{
    // An earlier device held by out is destroyed before the check, so out is null after any
    // failure.
    out.reset();
    GfxResult r = recorder.Check("CreateDevice");
    if (r == GfxResult::Ok && (params.width == 0 || params.height == 0 ||
                               !GfxCallRules::IsColorTargetFormat(params.backBufferFormat)))
        r = GfxResult::InvalidCall;
    // Recorded before the device is built, so this line comes ahead of anything the new device
    // records.
    recorder.Record("CreateDevice %ux%u %s depth=%s -> %s", params.width, params.height,
                    GfxName(params.backBufferFormat),
                    params.autoDepthStencil ? GfxName(params.depthStencilFormat) : "none", GfxName(r));
    if (r == GfxResult::Ok)
        out = std::make_unique<NullDevice>(recorder, params);
    return r;
}

} // namespace host
