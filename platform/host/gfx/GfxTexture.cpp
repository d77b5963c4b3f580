/*
 * Builds a texture as one array of level surfaces and forwards level calls to them. The
 * constructor settles the level count and creates each surface with this texture as its parent;
 * the lookups check type and range before indexing. LockRect and UnlockRect use the 2-D lookup, so
 * they refuse cube textures, whose faces are locked through their own surfaces.
 */
#include "platform/host/gfx/GfxTexture.h"

#include "platform/host/gfx/GfxFormatInfo.h"

namespace host {

GfxTexture::GfxTexture(GfxResourceSink& sink, uint32_t id, GfxTextureType type, uint32_t width,
                       uint32_t height, uint32_t levels, uint32_t usage, GfxFormat format, GfxPool pool)
    : sink(sink), id(id), type(type), width(width), height(height),
      levels(levels == 0 ? GfxFullLevelCount(width, height) : levels), usage(usage), format(format), pool(pool)
{
    const uint32_t faces = type == GfxTextureType::Cube ? 6 : 1;
    for (uint32_t f = 0; f < faces; ++f) {
        // The member is meant here: the parameter of the same name may be 0, which would create no
        // surfaces.
        for (uint32_t level = 0; level < this->levels; ++level) {
            const GfxSurfaceDesc desc{GfxLevelSize(width, level), GfxLevelSize(height, level), format, usage, pool};
            surfaces.push_back(
                std::make_unique<GfxSurface>(sink, id, desc, this, static_cast<GfxCubeFace>(f), level));
        }
    }
}

GfxTexture::~GfxTexture()
{
    // The sink is told while the level surfaces still exist, so it can unbind them.
    sink.ResourceReleased(type == GfxTextureType::Cube ? GfxResourceKind::CubeTexture : GfxResourceKind::Texture,
                          id, backendName);
}

// The texture keeps ownership, so the pointer is valid only while the texture lives.
GfxSurface* GfxTexture::GetSurfaceLevel(uint32_t level)
{
    if (type != GfxTextureType::Texture2D || level >= levels)
        return nullptr;
    return surfaces[level].get();
}

GfxSurface* GfxTexture::GetCubeMapSurface(GfxCubeFace face, uint32_t level)
{
    const uint32_t f = static_cast<uint32_t>(face);
    if (type != GfxTextureType::Cube || level >= levels || f >= 6)
        return nullptr;
    // With 3 levels, face 2 at level 1 is entry 2 * 3 + 1 = 7.
    return surfaces[f * levels + level].get();
}

GfxResult GfxTexture::LockRect(uint32_t level, GfxLockedRect& out, uint32_t lockFlags)
{
    GfxSurface* surface = GetSurfaceLevel(level);
    return surface == nullptr ? GfxResult::InvalidCall : surface->LockRect(out, lockFlags);
}

GfxResult GfxTexture::UnlockRect(uint32_t level)
{
    GfxSurface* surface = GetSurfaceLevel(level);
    return surface == nullptr ? GfxResult::InvalidCall : surface->UnlockRect();
}

} // namespace host
