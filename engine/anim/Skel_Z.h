#pragma once

#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/BoneShapeQuery.h"
#include "engine/anim/BoneShapes.h"
#include "engine/anim/SkelRenderTemplate.h"
#include "engine/anim/SkelTypeEntry.h"
#include "engine/anim/VehicleRig.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Sphere.h"
#include "engine/collision/OrientedBox.h"
#include "engine/scene/HandleList.h"
#include "engine/scene/ObjectDatas_Z.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class AnimationManager_Z;
class RigLibrary;

/// The livery materials found for a vehicle, each with the row (level of detail) it serves.
struct RigLiveryMaterials {
    static constexpr int32_t kMaxLiveryMaterials = 8;
    Handle_Z materials[kMaxLiveryMaterials];
    int32_t rows[kMaxLiveryMaterials] = {};
    int32_t count = 0;
};
struct RigLineTokens;
struct RigPendingLink;
struct ContactList;
struct SkelPayload;

/// A skeleton resource: a bone tree with its rest pose, collision shapes hung on bones, the
/// parts that hide and show as groups, the material slots of the parts and the morph weights.
/// After linking, bones, materials and morph weights are indexed by the animation manager's
/// global name slots, so an animation addresses any skeleton's bone by one slot number.
/// Owned by the class manager; main thread.
class Skel_Z : public ObjectDatas_Z {
public:
    static constexpr uint32_t kPartHidden = 0x2;
    static constexpr uint32_t kPartLocked = 0x4;
    static constexpr uint32_t kPartViewBit0 = 0x1000;
    static constexpr uint32_t kPartResetMask = 0x1F004;

    Skel_Z() = default;
    ~Skel_Z() override;

    /// Reads the skeleton payload; false (logged, skeleton unchanged) on bad data.
    bool Load(ByteReader& cursor) override;
    /// Name keys to handles, then the slot tables (BuildSlotTables).
    void LinkHandles() override;
    bool Mark() override;

    /// World state of the tree, names entered, skeleton type taken, slot tables built.
    void BuildSlotTables(AnimationManager_Z& manager);

    /// A node's own copy of the skeleton (CopyTo); owner is not used.
    void Clone(Handle_Z& out, Handle_Z owner) override;
    /// A new skeleton of the same name: bone tree, slot tables, type, shapes, parts and
    /// materials copied; the rig and the render template stay with this one. Its handle goes to out.
    void CopyTo(Handle_Z& out);
    /// Builds the rig from the bones' user-define lines for one level of detail, level 0 first:
    /// at level 0 the dynamic parts and headlights of the root bone's lines, then at every level the
    /// row of links and wheels of the bones' lines, their meshes cloned from the library (none
    /// without one). Rig lines that cannot be used are logged and skipped. A call made while a
    /// set-up runs returns at once.
    void SetupRig(Node_Z* rigNode, int32_t level, RigLibrary* library = nullptr);
    const VehicleRig& GetRig() const { return rig; }
    VehicleRig& GetRig() { return rig; }
    /// Hides (0x40000 set) or shows every headlight node, last headlight first.
    void SetHeadlightsVisible(bool visible);
    /// True when no headlight node is hidden.
    bool AreHeadlightsVisible() const;
    /// The link node of the first link of row 0 driven by that dynamic part; null when none.
    Node_Z* FindLinkNodeOfPart(int32_t part) const;
    /// Empties the vehicle records, resets the rig for reuse and gives the vertex buffers of every
    /// row's link meshes back (through the renderer of gData; kept without one).
    void ReleaseRigPartBuffers();
    /// Places the links and wheels of the rig row of the instance's level of detail when that
    /// level is stale (kFlagLinksStale << level, cleared here), then draws them into the instance
    /// (draw) and merges their bounds into the instance node's object (bounds). Nothing at all
    /// without rows; nothing for a level without a row.
    void SetupLocalLinks(DrawContext& context, bool draw, bool bounds);
    /// Places the links of the rig node's level of detail (bit 22 of its object's data flags)
    /// when stale, without drawing; nothing without a row for that level.
    void RefreshLocalLinks();
    /// In the rig node's row, the first link whose mesh has a point (or box) of that name: the
    /// point (or box) in world space and the link node. False when none has it.
    bool FindLinkPoint(NameKey_Z key, Vec3f& point, Node_Z** node = nullptr);
    bool FindLinkBox(NameKey_Z key, OrientedBox& box, Node_Z** node = nullptr);
    /// Copies the colour into every wheel and link node of every row.
    void SetRigPartsColour(const float colour[4]);
    /// Writes the node value of every wheel and link node of every row.
    void SetRigPartsNodeValue(float value);
    /// Shows (clears the hidden bit 0x40000 of) or hides every part of the rig's part list: the
    /// link nodes of every row.
    void SetRigPartsShown(bool shown);
    /// Damage of an impact (sphere in world space, two amounts, negative ones counted as 0): the
    /// dynamic parts of row 0 whose mesh the sphere reaches gather damage and start past the
    /// trigger; the wheels whose "DYN_DAMAGE" box it reaches bend.
    void ApplyRigDamage(const Sphere& impact, float amountA, float amountB);
    /// Unless the rig holds one already, clones the first material of that name that a link mesh
    /// of the rows has, its second colour times 5, into the rig's light materials; then every link
    /// mesh of every row draws the clone in place of its material of that name.
    void SetupLightMaterial(NameKey_Z key);
    /// The rig's light material of that name; null when none.
    Handle_Z FindLightMaterial(NameKey_Z key) const;
    /// The materials of livery n found in the vehicle's library entry: per row i, the material
    /// "LIVERY_%02d_LODX" (n + 1, X the digit of i + 1), at most kMaxLiveryMaterials (a further
    /// one replaces the last). With requestBitmaps, each found material's bitmaps are asked for.
    /// True when one was found and, with the request, every one answered loaded.
    bool FindLiveryMaterials(RigLibrary* library, int32_t n, RigLiveryMaterials& out, bool requestBitmaps);
    /// Puts livery n on the rows that have one: the row keeps the material and every link mesh
    /// of the row draws it in place of its material "LIVERY_XX_LOD%d" (the row's index + 1).
    /// False when the library has no material of that livery.
    bool ApplyLivery(RigLibrary* library, int32_t n);
    /// Marks the rig's wheel, link and headlight nodes and its light materials for the handle check.
    void MarkRig();
    /// The wheel index of a wheel bone (LEFTHAND 0, LEFTFOOT 1, LEFTLEG 2, RIGHTHAND 3,
    /// RIGHTFOOT 4, RIGHTLEG 5); -1 for any other bone or null.
    int32_t WheelIndexOfBone(const BoneNode_Z* bone) const;
    /// Takes the render template (null for none), deleting the previous one.
    void SetAttachedObject(std::unique_ptr<SkelRenderTemplate> renderTemplate);
    const SkelRenderTemplate* GetAttachedObject() const { return attached.get(); }
    /// The draw set-up of an instance (PrepareInstance).
    void HookA(DrawContext& context) override;
    /// Queues the template's user packet, computes the rig row's links and, for a skeleton that
    /// hides its skins (kFlagHidesSkins), makes the instance transparent unless the pass draws
    /// regardless.
    void PrepareInstance(DrawContext& context);
    /// partHandles: each part object's resource handles, in part order. For every part, the last
    /// material of that name among them selects the material slot of that name; a replacement
    /// then goes into the part's override list at that slot. The material slot's object found
    /// last, or null.
    BaseObject_Z* BindMaterials(const std::vector<const HandleList*>& partHandles, NameKey_Z materialKey,
                                Handle_Z replacement);
    /// Per part, the materials that replace the slot materials (0 where none).
    const std::vector<HandleList>& GetPartOverrides() const { return partOverrides; }
    /// Stream requests of every shown part and of the instance's object for that part, then of the
    /// rig row's objects; true when every object answered loaded.
    bool RequestStreams(const std::vector<Handle_Z>& instanceParts, int32_t rigRow, float priority);
    /// The states of the same objects, combined.
    uint32_t GetStreamState(const std::vector<Handle_Z>& instanceParts, int32_t rigRow);
    using ObjectDatas_Z::GetStreamState;
    bool IsSkinned() const { return false; }

    BoneNode_Z* GetRoot() { return bones.GetCount() ? bones.Bones() : nullptr; }
    const BoneBlock& GetBoneBlock() const { return bones; }
    /// The bone of a bone-name slot, or null.
    BoneNode_Z* GetBoneBySlot(int32_t slot) const { return bonesBySlot.GetAtOrNull(slot); }
    uint32_t GetSlotCount() const { return bonesBySlot.GetCount(); }
    BoneNode_Z* FindBoneByKey(NameKey_Z key);
    /// The bone-name slot of the skeleton's bone of that name, or -1.
    int32_t FindBoneSlotByKey(NameKey_Z key) const;
    /// The next box (from index on) whose name key matches; index is left after it. Null at the end.
    BoneBox_Z* FindBoxByKey(int32_t& index, NameKey_Z key);
    /// The next list-B element (from index on) whose name key matches, as FindBoxByKey.
    BoneSphere_Z* FindPointByKey(int32_t& index, NameKey_Z key);
    int32_t GetSkelTypeIndex() const { return skelTypeIndex; }
    /// The reference bone of a slot; null outside the reference bones or the slot table.
    BoneNode_Z* GetReferenceBone(int32_t slot) const;
    /// Every bone below the root, recomputed from its parent.
    void UpdateBonesBelowRoot();

    // Parts.
    int32_t FindPart(NameKey_Z key) const;
    bool HidePart(int32_t index, bool lock);
    /// HidePart (the part of that key, lock).
    bool HideAndLockPart(NameKey_Z key) override;
    int32_t GetBoneCount() override { return static_cast<int32_t>(bones.GetCount()); }
    /// The bone's world state in the skeleton's space (as last computed).
    bool GetBoneTransform(int32_t index, Vec3f& position, Quat& rotation) override;
    bool ShowPart(int32_t index, bool force);
    int32_t HideDefaultParts();
    int32_t ShowParts(const char* name, bool force);
    bool IsPartHidden(NameKey_Z key) const;
    /// Sets or clears the view bit n (kPartViewBit0 << n) of the named part; false without it.
    bool SetPartViewBit(NameKey_Z key, int32_t n);
    bool ClearPartViewBit(NameKey_Z key, int32_t n);
    void ClearPartBoneMarks(int32_t index);

    // Pose and morphs.
    void RestorePoseFromType();
    void ResetPose();
    bool SetMorphWeight(int32_t slot, float weight);
    void ClearMorphWeights();
    const MorphWeight& GetMorphWeight(int32_t slot) const;
    /// A skin target: its reference and its morph-name slot.
    struct MorphTarget {
        const void* target = nullptr;
        int16_t slot = -1;
    };
    bool PickMorphTargets(const std::vector<MorphTarget>& targets, const void* outTargets[4], float outWeights[4]) const;

    // Collision shapes. Each query takes 64-bit include and exclude masks: a shape takes part when
    // its mask meets the include low word and misses the exclude low word; the include high word
    // picks the lists (BoneShapeKinds). Shapes of bones with kFlagNoShapes are left out.

    /// The nearest hit of the ray (world space) over the chosen shapes; false when nothing is hit
    /// or hit already holds a valid hit no farther.
    bool RayCastBoneShapes(const SkelNodeFrame& frame, const Segment& ray, BoneShapeHit& hit, uint64_t include,
                           uint64_t exclude);
    /// Appends a contact (world space) for every chosen shape the sphere touches; true when any was added.
    bool CollideBoneShapes(const SkelNodeFrame& frame, const Sphere& query, ContactList& contacts, uint64_t include,
                           uint64_t exclude);
    /// Appends every box the sphere touches, in world space; the count appended.
    int32_t CollectBoneBoxes(const SkelNodeFrame& frame, const Sphere& query, std::vector<BoneBoxRecord>& out,
                             uint32_t includeLow, uint32_t excludeLow);
    /// Appends every list-B sphere the query touches, in world space; the count appended.
    int32_t CollectBonePoints(const SkelNodeFrame& frame, const Sphere& query, std::vector<BonePointRecord>& out,
                              uint32_t includeLow, uint32_t excludeLow);

    /// Carries every sphere into the skeleton's space and merges them into the bounding sphere.
    bool ComputeBounds();

    Sphere bounds{{0.0f, 0.0f, 0.0f}, 1.0f};
    DynArray_Z<BoneSphere_Z, 8> spheresA;
    DynArray_Z<BoneSphere_Z, 8> spheresB;
    DynArray_Z<BoneBox_Z, 8> boxes;
    DynArray_Z<Handle_Z, 8> materials;
    DynArray_Z<Handle_Z, 8> parts;
    std::vector<std::vector<int16_t>> partBoneSlots;
    DynArray_Z<MorphWeight, 8> morphWeights;
    DynArray_Z<int16_t, 8> morphSlotMap;

    static constexpr uint32_t kFlagBoundsUnset = 0x800;
    /// The links of level n are stale while kFlagLinksStale << n is set; the level-of-detail
    /// object sets the bits of levels 0 to 4 whenever the vehicle moved.
    static constexpr uint32_t kFlagLinksStale = 0x40000;
    static constexpr uint32_t kFlagAllLinksStale = 0x7C0000;
    /// Instances without a setting of their own are drawn transparent (-0.99).
    static constexpr uint32_t kFlagHidesSkins = 0x20000;
    static constexpr float kHiddenSkinAlpha = -0.99f;

private:
    void TakePayload(SkelPayload& payload, BoneBlock& block);
    void MarkDynamicBones(AnimationManager_Z& manager);
    void BuildMaterialSlots(AnimationManager_Z& manager);
    void BuildMorphSlots(AnimationManager_Z& manager);
    void FillSlotArray(AnimationManager_Z& manager, const SkelTypeEntry& entry);
    void CopyToSkelType(SkelTypeEntry& entry);
    /// Whether two of the skeleton's bones share a name.
    bool HasRepeatedBoneName() const;
    int32_t ApplyToNumberedParts(const char* name, bool hide, bool force);
    void CopyBonesInto(Skel_Z& copy) const;
    void CopyShapesInto(Skel_Z& copy) const;
    void CopyPartsAndMaterialsInto(Skel_Z& copy) const;
    void ReadRootRigLines(Node_Z* rigNode, RigLibrary* library);
    void ReadRigHeadlight(const RigLineTokens& line, Node_Z* rigNode, RigLibrary* library, std::string_view text);
    void PlaceRigRow(Node_Z& vehicle, int32_t level);
    void PlaceFirstRigRow(Node_Z& rigNode);
    void SetupLightMaterials();
    void DrawRigRow(DrawContext& context, int32_t level);
    void MergeRigRowBounds(Node_Z& vehicle, int32_t level);
    /// The rig node's level of detail (bit 22 of its object's data flags), or -1 without a rig node.
    int32_t RigNodeLevel() const;
    void ReadBoneRigLines(RigLibrary* library, int32_t level, NameKey_Z* wheelMeshes,
                          std::vector<RigPendingLink>& listed, std::vector<RigPendingLink>& waiting);

    BoneBlock bones;
    DynArray_Z<BoneNode_Z*, 8> bonesBySlot;
    int32_t skelTypeIndex = -1;
    /// Stored name keys until LinkHandles turns them into handles.
    std::vector<NameKey_Z> materialKeys;
    std::vector<NameKey_Z> partKeys;
    std::vector<NameKey_Z> userDefineKeys;
    std::vector<HandleList> partOverrides;
    VehicleRig rig;
    std::unique_ptr<SkelRenderTemplate> attached;
};
