#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/world/UserObject3D_Z.h"

#include <cstdint>

class VertexBuffer_Z;

/// One strip queued by a user object until its flush: its sort distance, kind, state bits, its
/// primitive record on the user object's buffer and the material it was opened with.
struct UserStripRecord {
    float distance = 0.0f;
    uint8_t kind = 1;
    uint16_t state = 0;
    PrimitiveRecord primitive;
    Material_Z* material = nullptr;
};

/// The PC form of a user object: vertices go straight into dynamic vertex buffers of 512
/// vertices of 40 bytes (position and w, colour, texture coordinates), made when a strip needs
/// one; the strips' records stay with the object until its flush. Two sets of buffers and
/// records are used in turn: a flush switches to the other set, so a set is written again only
/// after the next flush, while the renderer still draws the records of the one flushed. Each
/// warp owns four. Main thread.
class UserObject3DPc_Z : public UserObject3D_Z {
public:
    static constexpr uint32_t kBufferBytes = 20480;
    static constexpr uint32_t kVertexBytes = 40;
    static constexpr int32_t kBufferVertices = static_cast<int32_t>(kBufferBytes / kVertexBytes);
    static constexpr int32_t kMaxTriangles = kBufferVertices - 2;
    static constexpr uint32_t kBufferFlags = 34;
    static constexpr uint16_t kVertexFormat = 15;

    UserObject3DPc_Z() = default;
    /// Releases every buffer of both sets when the renderer exists.
    ~UserObject3DPc_Z() override;
    UserObject3DPc_Z(const UserObject3DPc_Z&) = delete;
    UserObject3DPc_Z& operator=(const UserObject3DPc_Z&) = delete;

    /// The default state bits of a material flag word (and of none: 0).
    static uint8_t DefaultStateOf(uint32_t materialFlags);

    uint32_t SetMaterial(Material_Z* material) override;
    /// Refuses (false, a log line) a strip of no triangles or of more than one buffer holds.
    bool BeginStrip(int32_t triangleCount, uint32_t flags, float distance) override;
    void SetVertex(int32_t index) override;
    void SetTexCoord(const float (&uv)[2]) override;
    void SetPosition(const float (&xyz)[3]) override;
    void SetPositionW(const float& w) override;
    void SetColor(const float (&rgba)[4]) override;
    void NextVertex() override;
    void Flush(int32_t unused) override;

    Material_Z* GetMaterial() const { return material; }
    uint8_t GetDefaultState() const { return defaultState; }
    int32_t GetCurrentSet() const { return currentSet; }
    int32_t GetLockedIndex() const { return lockedIndex; }
    uint16_t GetStartVertex() const { return startVertex; }
    const DynArray_Z<VertexBuffer_Z*, 8>& Buffers(int32_t set) const { return buffers[set]; }
    const DynArray_Z<UserStripRecord, 8>& Records(int32_t set) const { return records[set]; }

private:
    void UnlockBuffer();
    bool LockNextBuffer();
    /// The current vertex's bytes at offset, or null when the vertex lies outside the strip.
    float* At(uint32_t offset);

    Material_Z* material = nullptr;
    uint8_t defaultState = 15;
    int32_t currentSet = 0;
    uint8_t* writeCursor = nullptr;
    int32_t verticesLeft = -1;
    uint16_t startVertex = 0;
    int32_t lockedIndex = -1;
    DynArray_Z<VertexBuffer_Z*, 8> buffers[2];
    DynArray_Z<UserStripRecord, 8> records[2];
    uint8_t* stripFirst = nullptr;
    uint8_t* stripEnd = nullptr;
    uint8_t* current = nullptr;
};
