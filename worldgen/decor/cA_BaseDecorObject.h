#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "worldgen/terrain/DrawCommandQueue.h"

#include <cstdint>

class GenWorldContext;
class cA_BaseDecorStructure;
struct Vec3f;

/// The common state of decor cells and of the decor kinds they own: the square (centre, two
/// corners, bounding sphere), the ids of the draw primitives the object created, its kinds and
/// grass, its sub-cells by pool index and its flags. Kinds are made with new through Create and
/// deleted through Delete; cells live in their structure's pool. Generation thread (or the main
/// thread once that thread has stopped).
class cA_BaseDecorObject {
public:
    static constexpr uint32_t kInPlaceIds = 8;
    static constexpr uint32_t kMaxKinds = 4;
    /// Cells of this size or less never split.
    static constexpr float kMinSize = 24.01f;

    cA_BaseDecorObject() = default;
    cA_BaseDecorObject(const cA_BaseDecorObject&) = delete;
    cA_BaseDecorObject& operator=(const cA_BaseDecorObject&) = delete;
    /// Releases the primitives, deletes the grass and the kinds, frees the sub-cells.
    virtual ~cA_BaseDecorObject();

    virtual float GetRadiusMargin() const { return 1.0f; }
    virtual float GetHeight() const { return 0.0f; }
    virtual void HookA(uint32_t) {}
    /// Posts a delete for each id (none while the context's bulk-clear flag is set), empties the
    /// ids, releases the kinds' instances, clears generated and replaced.
    virtual void ReleaseInstances();
    /// Posts a hide (show) for each id, then the same on each kind.
    virtual void HideInstances();
    virtual void ShowInstances();
    virtual void SetContext(GenWorldContext& value) { context = &value; }
    /// A new unattached object of the same class; null for classes that make none.
    virtual cA_BaseDecorObject* Create() const { return nullptr; }
    virtual void HookB(uint32_t) {}
    /// Generates the object's content around the camera (w = 1); nothing in the base.
    virtual void Update(const Vec3f&) {}
    virtual void Delete() { delete this; }
    /// Recurses into sub-cells, kinds and grass, then releases the instances when the sphere
    /// (point, radius) meets the bounding sphere.
    virtual void ReleaseInSphere(const Vec3f& point, float radius);
    virtual void ReleaseAll();

    /// Appends a primitive id: in place up to 8, then into the array.
    void AddPrimitiveId(uint16_t id);
    uint32_t PrimitiveIdCount() const { return inPlaceCount + moreIds.GetCount(); }
    uint16_t PrimitiveId(uint32_t i) const { return i < inPlaceCount ? inPlaceIds[i] : moreIds[i - inPlaceCount]; }
    uint32_t InPlaceIdCount() const { return inPlaceCount; }
    uint32_t ArrayIdCount() const { return moreIds.GetCount(); }
    /// Appends a kind; a full array replaces (and deletes) its fourth.
    void AddKind(cA_BaseDecorObject* kind);
    /// Puts the grass in its slot, replacing (and deleting) what was there.
    void SetGrass(cA_BaseDecorObject* value);
    uint32_t KindCount() const { return kindCount; }
    cA_BaseDecorObject* Kind(uint32_t i) const { return kinds[i]; }
    cA_BaseDecorObject* Grass() const { return grassCount != 0 ? grass : nullptr; }
    void HideGrass();
    void ShowGrass();
    void DeleteGrass();
    /// Empties the id lists of this object, its kinds and grass without posting anything; the id
    /// array keeps its storage while its header can hold it.
    void ForgetIds();

    float position[4] = {};
    float cornerA[4] = {};
    float cornerC[4] = {};
    float sphere[4] = {};
    cA_BaseDecorStructure* owner = nullptr;
    GenWorldContext* context = nullptr;
    float size = 0.0f;
    float splitDistanceSq = 0.0f;
    /// Sub-cells by pool index (0 = none) in quadrant order (+x +z), (+x -z), (-x -z), (-x +z).
    uint16_t subCells[4] = {};
    uint8_t depth = 0;
    uint8_t near = 0;
    uint8_t generated = 0;
    uint8_t subdivided = 0;
    uint8_t topLevel = 0;
    uint8_t replaced = 0;

protected:
    /// Posts one command of kind for each id.
    void PostEachId(DrawCommandQueue::Kind kind);

private:
    cA_BaseDecorObject* grass = nullptr;
    uint32_t grassCount = 0;
    cA_BaseDecorObject* kinds[kMaxKinds] = {};
    uint32_t kindCount = 0;
    uint16_t inPlaceIds[kInPlaceIds] = {};
    uint32_t inPlaceCount = 0;
    DynArray_Z<uint16_t> moreIds;
};
