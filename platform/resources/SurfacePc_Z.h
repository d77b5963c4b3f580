#pragma once

#include "engine/geometry/Surface_Z.h"
#include "platform/resources/SurfaceSlotOwner.h"

#include <cstdint>

class DrawContext;
class Material_Z;
class PatchSlotCache;
class Renderer_Z;
struct PatchElement;

/// A surface that draws itself: each patch it draws takes an entry of the patch cache
/// (PatchSlotCache), is tessellated once into that entry's vertex buffer at the level its material
/// asks for, and is queued as a triangle strip over the shared patch grids. Patches hidden by their
/// condition list, outside the view, turned away from the eye (normal cone) or whose material is
/// switched off are skipped. Main thread.
class SurfacePc_Z : public Surface_Z, public SurfaceSlotOwner {
public:
    /// Levels: water (material kind 7) and every other kind.
    static constexpr int kWaterLevel = 8;
    static constexpr int kPlainLevel = 3;
    static constexpr uint32_t kMaterialKindWater = 7;
    /// Tessellated vertex (format 9): position at 0, packed normal bytes z, y, x at 16, first
    /// texture pair at 20, second at 28, colour word at 36.
    static constexpr uint32_t kVertexBytes = 40;
    /// Material flag: the material is switched off; its patches are not drawn.
    static constexpr uint32_t kMaterialOff = 0x80;

    SurfacePc_Z();
    /// Gives back every patch's cache entry.
    ~SurfacePc_Z() override;

    /// Surface_Z::Load; then every patch starts without a cache entry (the old ones go back).
    bool Load(ByteReader& cursor) override;
    /// Surface_Z::PostLink; a patch whose material reference does not resolve takes the system's
    /// default material, so that it still draws and collides.
    void PostLink() override;
    /// Gives the cache entries back before the payload goes, so that the cache never writes into
    /// the freed slot list.
    void Minimize() override;
    void Draw(DrawContext& context, ObjectDatas_Z* datas) override;

    void ForgetSlot(uint32_t table, uint16_t part) override;

    /// The patch's cache entry number, kNoSlot when it has none.
    uint16_t SlotOf(uint32_t patch) const { return patch < slots.GetCount() ? slots[patch] : kNoSlot; }

    /// The (n + 1)^2 vertices of a level-n tessellation of the patch, row i (v = i/n) after row,
    /// column j (u = j/n) at i(n + 1) + j, by forward differences; the four corners take the net's
    /// points and the corner attributes exactly, so that neighbouring patches meet. Bytes 12-15 and
    /// 19 are left alone.
    static void TessellatePatch(const SurfaceFace& patch, const Surface_Z& surface, int n, uint8_t* out);
    /// The same vertices straight from the Bernstein polynomials: the reference that the forward
    /// differences are checked and measured against.
    static void EvaluatePatchDirect(const SurfaceFace& patch, const Surface_Z& surface, int n, uint8_t* out);
    /// Tessellates the patch into the vertex buffer of the entry's level-n record, made on first use.
    static void FillPatchLevel(PatchElement& entry, int n, const Surface_Z& surface, const SurfaceFace& patch,
                               Renderer_Z& renderer);
    /// Whether the context's condition bits hide the patch: every bit of its list is set (a list
    /// of no bits hides it whenever the context carries condition bits).
    static bool IsPatchHidden(const DrawContext& context, const SurfaceFace& patch, const Surface_Z& surface);
    /// The three normal bytes (z, y, x) of a vertex: round(127 c + 128), clamped to a byte.
    static void PackNormal(const Vec3f& normal, uint8_t* bytes);

private:
    /// Queues the records of the patch's level-n record by its material's kind and flags.
    void QueueRecords(Renderer_Z& renderer, PatchElement& entry, int n, Material_Z* material, uint32_t f,
                      float distance) const;
    void ReleaseEntries();
    /// One slot per patch, none taken, when the patch list changed outside Load.
    void SyncSlots();

    DynArray_Z<uint16_t, 32> slots;
};
