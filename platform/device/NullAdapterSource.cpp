#include "platform/device/NullAdapterSource.h"

#include "platform/host/gfx/GfxNames.h"
#include "platform/host/gfx/NullAdapter.h"

host::GfxResult NullAdapterSource::Open(std::unique_ptr<host::GfxAdapter>& out)
{
    out.reset();
    const host::GfxResult r = recorder.Check("OpenAdapter");
    recorder.Record("OpenAdapter -> %s", host::GfxName(r));
    if (r == host::GfxResult::Ok)
        out = std::make_unique<host::NullAdapter>(recorder);
    return r;
}
