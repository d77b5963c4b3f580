/*
 * Gives a surface its CPU copy and guards access to it with a single lock. Whether storage has
 * bytes decides if LockRect can succeed, and a writing lock makes UnlockRect notify the sink.
 */
#include "platform/host/gfx/GfxSurface.h"

#include "platform/host/gfx/GfxFormatInfo.h"

namespace host {

bool GfxIsLockable(GfxPool pool, uint32_t usage)
{
    // Checked before the pool, so a target surface gets no bytes even in system memory.
    if ((usage & (kGfxUsageRenderTarget | kGfxUsageDepthStencil)) != 0)
        return false;
    return pool != GfxPool::Default || (usage & kGfxUsageDynamic) != 0;
}

GfxSurface::GfxSurface(GfxResourceSink& sink, uint32_t id, const GfxSurfaceDesc& desc, GfxTexture* parent,
                       GfxCubeFace face, uint32_t level)
    : sink(sink), id(id), desc(desc), parent(parent), face(face), level(level)
{
    if (GfxIsLockable(desc.pool, desc.usage))
        storage.resize(GfxFormatInfo::Of(desc.format).LevelBytes(desc.width, desc.height));
}

GfxSurface::~GfxSurface()
{
    // A level surface carries its texture's id, and the texture reports that release itself.
    if (parent == nullptr)
        sink.ResourceReleased(GfxResourceKind::Surface, id, backendName);
}

uint32_t GfxSurface::Pitch() const
{
    return GfxFormatInfo::Of(desc.format).Pitch(desc.width);
}

GfxResult GfxSurface::LockRect(GfxLockedRect& out, uint32_t lockFlags)
{
    if (storage.empty() || locked)
        return GfxResult::InvalidCall;
    locked = true;
    // Kept until UnlockRect, which receives no flags; a read-only lock causes no notification.
    lockedForWrite = (lockFlags & kGfxLockReadOnly) == 0;
    out.bits = storage.data();
    out.pitch = static_cast<int32_t>(Pitch());
    return GfxResult::Ok;
}

GfxResult GfxSurface::UnlockRect()
{
    if (!locked)
        return GfxResult::InvalidCall;
    locked = false;
    if (lockedForWrite)
        sink.SurfaceUnlocked(*this);
    return GfxResult::Ok;
}

} // namespace host
