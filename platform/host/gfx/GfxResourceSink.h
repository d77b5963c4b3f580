#pragma once

#include <cstdint>

namespace host {

class GfxBuffer;
class GfxSurface;

enum class GfxResourceKind : uint8_t {
    Texture, CubeTexture, Surface, VertexBuffer, IndexBuffer, VertexDecl, Program, Query
};

/// The back end behind the resources it made: told when written bytes must reach the device and
/// when a resource goes. Implemented by each device; resources keep a reference to it, so every
/// resource must be destroyed before the device that made it.
class GfxResourceSink {
public:
    virtual void SurfaceUnlocked(GfxSurface& surface) = 0;
    virtual void BufferUnlocked(GfxBuffer& buffer, uint32_t offset, uint32_t size) = 0;
    virtual void ResourceReleased(GfxResourceKind kind, uint32_t id, uint32_t backendName) = 0;

protected:
    ~GfxResourceSink() = default;
};

} // namespace host
