#pragma once

#include "engine/kernel/SlotPool.h"
#include "engine/render/BuildMesh.h"
#include "engine/render/WorldLayer.h"
#include "engine/render/WorldPrimitive.h"

#include <cstdint>
#include <functional>

class Renderer_Z;

/// A shown primitive in its layer's list: a copy of its sphere and its index.
struct LayerNode {
    float sphere[4];
    uint16_t primitive;
    uint16_t poolNext;
    uint16_t poolPrev;
};

/// The generated world's primitives: the pool that owns them, one list per layer of those shown
/// (ordered so that primitives sharing a material or textures follow each other) and the two
/// release lists that keep a removed primitive's device ranges for one more release cycle.
/// Primitives are named by their 1-based pool index; operations on index 0 do nothing. Main
/// thread, inside the owning generated world's lock.
class LayerPrimitiveSet {
public:
    static constexpr uint16_t kMaxPrimitives = 5760;

    /// Called for every attached object of a primitive that is hidden or removed; the owner
    /// installs what gives the object back to its game (the renderer cannot reach games).
    using AttachedObjectRelease = std::function<void(uint32_t handle)>;

    LayerPrimitiveSet();
    ~LayerPrimitiveSet();
    LayerPrimitiveSet(const LayerPrimitiveSet&) = delete;
    LayerPrimitiveSet& operator=(const LayerPrimitiveSet&) = delete;

    void SetAttachedObjectRelease(AttachedObjectRelease release) { attachedRelease = std::move(release); }

    /// Takes over a finished primitive (its block included) and shows it in its layer, ordered by
    /// keys; 0, with the source untouched, when the pool is full. The byte total grows either way.
    uint16_t AddPrimitive(WorldPrimitive& source);
    /// Builds a primitive from a full mesh and shows it at the front of its layer; 0 when the
    /// pool is full. The build's pools are emptied either way.
    uint16_t AddPrimitiveUnsorted(PrimitiveBuild& build, uint16_t layer, uint16_t materialKey, uint16_t format,
                                  Renderer_Z* renderer);
    void RemovePrimitive(uint16_t index);
    void HidePrimitive(uint16_t index);
    void ShowPrimitive(uint16_t index);
    void SetPrimitiveCentre(uint16_t index, float x, float y, float z);
    void SetPrimitiveSphere(uint16_t index, float x, float y, float z, float radius);
    void SetPrimitiveParam(uint16_t index, uint16_t value);
    void SetPrimitiveWords(uint16_t index, const uint32_t (&words)[4]);
    void SetPrimitiveTransform(uint16_t index, const Mat4x4& transform);
    bool GetPrimitiveCentre(uint16_t index, float& x, float& y, float& z) const;
    void RefreshNode(uint16_t index);
    /// One release cycle: the ranges of primitives removed two cycles ago go back to the pools.
    void ReleasePending(Renderer_Z& renderer);
    /// True when the primitive has both device buffers, uploading its block first if needed.
    bool UploadPrimitive(Renderer_Z& renderer, uint16_t index);

    WorldPrimitive& Primitive(uint16_t index) { return primitives[index]; }
    const WorldPrimitive& Primitive(uint16_t index) const { return primitives[index]; }
    const SlotPool<LayerNode>& LayerList(uint16_t layer) const { return layers[layer]; }
    const SlotPool<WorldPrimitive>& Primitives() const { return primitives; }
    uint16_t PrimitiveCount() const { return primitives.GetUsedCount(); }
    uint32_t ByteTotal() const { return byteTotal; }
    /// Primitives removed since the last cycle, then those removed in the cycle before.
    const SlotPool<WorldPrimitive>& ReleaseList(int which) const { return which == 0 ? *releaseFirst : *releaseSecond; }

private:
    bool Valid(uint16_t index) const;
    void ReleaseAttachedObjects(WorldPrimitive& primitive);
    void InsertSorted(uint16_t index);
    void FillNode(uint16_t index);
    void Unlist(uint16_t index);
    void QueueRelease(WorldPrimitive& primitive);
    void ReleasePrimitiveBuffers(Renderer_Z& renderer, WorldPrimitive& primitive);
    static void ClearPrimitiveList(SlotPool<WorldPrimitive>& list, bool freeStorage);

    SlotPool<WorldPrimitive> primitives;
    SlotPool<WorldPrimitive> releaseLists[2];
    SlotPool<WorldPrimitive>* releaseFirst = &releaseLists[0];
    SlotPool<WorldPrimitive>* releaseSecond = &releaseLists[1];
    SlotPool<LayerNode> layers[kWorldLayerCount];
    uint32_t byteTotal = 0;
    AttachedObjectRelease attachedRelease;
};
