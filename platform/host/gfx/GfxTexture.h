#pragma once

#include "platform/host/gfx/GfxResourceSink.h"
#include "platform/host/gfx/GfxSurface.h"
#include "platform/host/gfx/GfxTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace host {

/// A 2-D or cube texture with its mip levels; each level (of each face) is a GfxSurface that the
/// texture owns. Render-target textures draw into their level surfaces.
class GfxTexture {
public:
    /// levels 0 makes the full chain down to 1x1.
    GfxTexture(GfxResourceSink& sink, uint32_t id, GfxTextureType type, uint32_t width, uint32_t height,
               uint32_t levels, uint32_t usage, GfxFormat format, GfxPool pool);
    ~GfxTexture();
    GfxTexture(const GfxTexture&) = delete;
    GfxTexture& operator=(const GfxTexture&) = delete;

    GfxTextureType Type() const { return type; }
    uint32_t Id() const { return id; }
    uint32_t Width() const { return width; }
    uint32_t Height() const { return height; }
    uint32_t Levels() const { return levels; }
    uint32_t Usage() const { return usage; }
    GfxFormat Format() const { return format; }
    GfxPool Pool() const { return pool; }

    /// Null when the level is out of range (or, for a cube, when asked for without a face).
    GfxSurface* GetSurfaceLevel(uint32_t level);
    GfxSurface* GetCubeMapSurface(GfxCubeFace face, uint32_t level);

    /// Locks a whole level of a 2-D texture.
    GfxResult LockRect(uint32_t level, GfxLockedRect& out, uint32_t lockFlags);
    GfxResult UnlockRect(uint32_t level);

    uint32_t backendName = 0;

private:
    GfxResourceSink& sink;
    uint32_t id;
    GfxTextureType type;
    uint32_t width;
    uint32_t height;
    uint32_t levels;
    uint32_t usage;
    GfxFormat format;
    GfxPool pool;
    std::vector<std::unique_ptr<GfxSurface>> surfaces;  ///< face-major: face * levels + level
};

} // namespace host
