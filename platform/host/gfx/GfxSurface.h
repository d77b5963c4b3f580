#pragma once

#include "platform/host/gfx/GfxResourceSink.h"
#include "platform/host/gfx/GfxTypes.h"

#include <cstdint>
#include <vector>

namespace host {

class GfxTexture;

struct GfxSurfaceDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    GfxFormat format = GfxFormat::Unknown;
    uint32_t usage = 0;
    GfxPool pool = GfxPool::Default;
};

/// One level (and cube face) of a texture, or a surface of its own: a depth-stencil surface, a
/// system-memory surface that render targets are read back into, or the back buffer.
/// Lockable surfaces keep their bytes here (rows top first, packed); the back end uploads them on
/// unlock. A texture owns its level surfaces; other surfaces belong to whoever created them.
class GfxSurface {
public:
    GfxSurface(GfxResourceSink& sink, uint32_t id, const GfxSurfaceDesc& desc, GfxTexture* parent,
               GfxCubeFace face, uint32_t level);
    ~GfxSurface();
    GfxSurface(const GfxSurface&) = delete;
    GfxSurface& operator=(const GfxSurface&) = delete;

    const GfxSurfaceDesc& Desc() const { return desc; }
    uint32_t Id() const { return id; }
    GfxTexture* Parent() const { return parent; }
    GfxCubeFace Face() const { return face; }
    uint32_t Level() const { return level; }
    bool IsLockable() const { return !storage.empty(); }
    bool IsLocked() const { return locked; }

    /// Whole-surface lock; InvalidCall when the surface has no memory of its own or is locked.
    GfxResult LockRect(GfxLockedRect& out, uint32_t lockFlags);
    GfxResult UnlockRect();

    /// The surface's bytes, for the back end (uploads, read-backs).
    std::vector<uint8_t>& Storage() { return storage; }
    const std::vector<uint8_t>& Storage() const { return storage; }
    uint32_t Pitch() const;

    /// Name of the back end's object (0 when it has none, or when the parent texture holds it).
    uint32_t backendName = 0;

private:
    GfxResourceSink& sink;
    uint32_t id;
    GfxSurfaceDesc desc;
    GfxTexture* parent;
    GfxCubeFace face;
    uint32_t level;
    std::vector<uint8_t> storage;
    bool locked = false;
    bool lockedForWrite = false;
};

/// Pools and usages whose resources keep a copy of their bytes that can be locked.
bool GfxIsLockable(GfxPool pool, uint32_t usage);

} // namespace host
