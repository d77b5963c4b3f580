/*
 * Opens an OpenGL adapter on the stored window and passes its ownership to the caller.
 */
#include "platform/device/GlAdapterSource.h"

#include "engine/kernel/Log_Z.h"
#include "platform/host/gfx/GlAdapter.h"

host::GfxResult GlAdapterSource::Open(std::unique_ptr<host::GfxAdapter>& out)
{
    // Cleared first, so a failed open leaves null, not an earlier adapter.
    out.reset();
    std::unique_ptr<host::GlAdapter> adapter;
    std::string error;
    const host::GfxResult r = host::GlAdapter::Open(window, adapter, error);
    if (r != host::GfxResult::Ok) {
        LogF(kLogChannel, 0, ">? OpenGL: %s", error.c_str());
        return r;
    }
    out = std::move(adapter);
    return r;
}
