#pragma once

#include <cstdint>

class Material_Z;

/// Geometry that code builds by hand every frame instead of loading it: a caller chooses a
/// material, opens triangle strips, writes their vertices one by one (position with a fourth
/// value, colour, texture coordinates) and flushes everything it built into the renderer's draw
/// records once a frame. The platform gives the concrete form. Main thread (the thread that
/// records the frame's draw records).
class UserObject3D_Z {
public:
    virtual ~UserObject3D_Z();
    /// The material of the next strips (none: the system's default material); returns its flag
    /// word, 0 without a material.
    virtual uint32_t SetMaterial(Material_Z* material) = 0;
    /// Opens a strip of triangleCount triangles (triangleCount + 2 vertices) with state flags and
    /// a sort distance; its first vertex becomes current. False when the strip is refused.
    virtual bool BeginStrip(int32_t triangleCount, uint32_t flags, float distance) = 0;
    /// Makes vertex index of the open strip current.
    virtual void SetVertex(int32_t index) = 0;
    virtual void SetTexCoord(const float (&uv)[2]) = 0;
    virtual void SetPosition(const float (&xyz)[3]) = 0;
    virtual void SetPositionW(const float& w) = 0;
    virtual void SetColor(const float (&rgba)[4]) = 0;
    /// The next vertex of the strip becomes current.
    virtual void NextVertex() = 0;
    /// Queues every strip built since the last flush as draw records and starts the next frame.
    virtual void Flush(int32_t unused) = 0;
};
