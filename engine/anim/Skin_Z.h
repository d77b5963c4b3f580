#pragma once

#include "engine/geometry/ResourceTableChunk.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/scene/NodeObject_Z.h"

#include <cstdint>
#include <vector>

class AnimationManager_Z;
class ClassManager_Z;
class Mesh_Z;
class Skel_Z;

/// One stored vertex influence: a vertex of a sub-mesh and the weight a bone has on it.
struct SkinInfluence {
    uint32_t vertex = 0;
    float weight = 0.0f;
};

/// The vertices of one sub-mesh that a bone moves.
struct SkinInfluenceList {
    int16_t subMesh = 0;
    std::vector<SkinInfluence> positions;
    /// Kept as stored; nothing reads them.
    std::vector<SkinInfluence> seconds;
};

/// A bone and the vertices it moves. The bone is a bone name's key as stored, its slot in the
/// animation manager's bone-name table once linked.
struct SkinBoneGroup {
    uint32_t bone = 0;
    std::vector<SkinInfluenceList> influences;
};

/// A skin: meshes (the sub-meshes) whose vertices follow the bones of the skeleton it is drawn
/// with, the node's data object. It may carry an animation table and a sound table for its node's
/// agent, registered in the animation manager and the sound manager's bank table while it lives.
/// Its collision queries are its skeleton's bone volumes. Owned by the class manager; main thread.
class Skin_Z : public NodeObject_Z {
public:
    static constexpr uint32_t kFlagSkin = 0x400000;
    static constexpr uint32_t kFlagAnimationTable = 0x1000000;
    static constexpr uint32_t kFlagSoundTable = 0x800000;
    static constexpr uint32_t kFlagBoundsReset = 0x1;
    static constexpr float kDefaultVolumeFactor = 1.5f;

    Skin_Z();
    ~Skin_Z() override;

    /// Reads the skin chunk. False, logged and unchanged on a count that runs past the bytes or
    /// a short chunk; nothing is registered then.
    bool Load(ByteReader& cursor) override;
    /// The data key and the sub-mesh keys become handles (0 when unknown), the tables' resource
    /// keys handles, the bone groups' keys bone-name slots (new names appended).
    void LinkHandles() override;
    void PostLink() override {}
    /// Asks every sub-mesh; this skin when all of them answered, else null.
    BaseObject_Z* RequestStream(float priority) override;
    /// A skin draws its materials through its skeleton (the data): every part of the skeleton
    /// draws the replacement in place of the skeleton's material of that name.
    bool BindMaterial(ObjectDatas_Z* datas, NameKey_Z key, Handle_Z replacement) override;
    /// 1 ORed with every sub-mesh's state.
    uint32_t GetStreamState() override;
    /// Empties the bone groups, the sub-mesh handles and the extra records.
    void Minimize() override;
    /// Marks the skin and, when newly marked, its sub-meshes and its registered tables.
    bool Mark() override;

    // The collision queries: the skeleton's bone volumes.
    /// A ray: the skeleton's bone shapes, when the ray reaches the node's bounds and the include
    /// high word asks for boxes or points.
    bool Collide(const ObjectTestArgs& args) override;
    /// Contacts of a sphere with the bone shapes, when the include high word asks for them.
    bool CollideBox(const ObjectTestArgs& args) override;
    /// A swept sphere never hits a skin.
    bool CollideQueryA(const ObjectTestArgs& args) override;
    /// The bone boxes and points of the skeleton of the owner node, for the physics world.
    int32_t CollectBoxes(const Mat4x4& world, const Sphere& within, uint32_t include, uint32_t exclude, uint32_t owner,
                         std::vector<EnvironmentBox>& out) const override;
    int32_t CollectSpheres(const Mat4x4& world, const Sphere& within, uint32_t include, uint32_t exclude,
                           uint32_t owner, std::vector<EnvironmentSphere>& out) const override;

    /// Grows (or sets) the bounds from the skinned vertices; nothing in the platform-neutral skin.
    virtual void UpdateSkinnedBounds(Handle_Z skeleton);

    /// The sub-mesh i, or null when it does not resolve.
    Mesh_Z* SubMesh(uint32_t i) const;

    DynArray_Z<Handle_Z, 8> subMeshes;
    struct ExtraRecord {
        uint32_t words[2];
    };
    DynArray_Z<ExtraRecord, 8> extraRecords;
    std::vector<SkinBoneGroup> boneGroups;
    float volumeFactor = kDefaultVolumeFactor;
    int32_t animationTable = -1;
    int32_t soundTable = -1;
    /// The animation table's keys: once linked, the node's animated agent finds the animations
    /// under them in the skin's bank.
    std::vector<uint32_t> animationKeys;

protected:
    /// What the chunk held, read in full before anything of the skin changes.
    struct Chunk {
        std::vector<uint32_t> subMeshKeys;
        std::vector<ExtraRecord> extras;
        std::vector<SkinBoneGroup> groups;
        ResourceTableChunk animations;
        ResourceTableChunk sounds;
        float volumeFactor = kDefaultVolumeFactor;
    };
    static bool ReadChunk(ByteReader& cursor, Chunk& out);
    /// Takes a chunk read whole, registering its tables.
    void TakeChunk(Chunk& chunk);
    void RemoveTables();
    void LinkAnimationBank(AnimationManager_Z& manager, const ClassManager_Z& classes);
};
