#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/NodeQueryShape.h"
#include "engine/scene/ResourceObject_Z.h"
#include "engine/scene/SeadHandle_Z.h"

#include <cstdint>

class NodeWorld;
class Object_Z;
class ObjectDatas_Z;

/// The scene-graph node: every placed thing of a world hangs on one. It holds its transform
/// (local values and a lazily rebuilt world matrix in the node matrix pool), its place in the
/// hierarchy, its world and its registration in that world's two spatial grids. Created by the
/// class factory of "Node_Z" (loaded from big files with links stored as name keys) and by Clone.
/// Owned by the class manager; main thread. Positions in world units, angles as quaternions.
class Node_Z : public ResourceObject_Z {
public:
    /// Flag bits of flags.
    static constexpr uint32_t kDescendantDirty = 0x1;
    static constexpr uint32_t kTransformDirty = 0x10;
    static constexpr uint32_t kAnimated = 0x20;
    static constexpr uint32_t kBoundsDirty = 0x40;
    static constexpr uint32_t kInverseStale = 0x80;
    static constexpr uint32_t kImmediateChildren = 0x100;
    static constexpr uint32_t kTracked = 0x800;
    static constexpr uint32_t kNoCollisionGrid = 0x10000;
    static constexpr uint32_t kNoDisplayGrid = 0x20000;
    static constexpr uint32_t kHidden = 0x40000;
    static constexpr uint32_t kSharedData = 0x1000000;
    static constexpr uint32_t kKeepLightData = 0x4000000;
    static constexpr uint32_t kQueryable = 0x8000000;
    static constexpr uint32_t kOmni = 0x80000000;
    static constexpr uint32_t kDefaultFlags = kQueryable | kInverseStale;

    /// World index values that are not a world.
    static constexpr int16_t kNoWorld = -1;
    static constexpr int16_t kNewNode = -3;
    static constexpr int16_t kLoadedNode = -4;

    /// Bytes of the stored node after its name key.
    static constexpr size_t kStoredBytes = 234;
    /// Children remembered by Detach when they do not follow.
    static constexpr int kMaxRememberedChildren = 32;

    Node_Z();
    ~Node_Z() override;

    /// Reads the stored node: ten link keys (kept for LinkHandles), the node fields and the
    /// world matrix. False, logged and unchanged when the bytes run short.
    bool Load(ByteReader& cursor) override;
    /// The stored keys become pointers to the objects the class manager finds (null when none
    /// or of the wrong kind).
    void LinkHandles() override;
    /// Cuts links that do not form a tree (from damaged files), then instances the data of a
    /// light or fog node.
    void PostLink() override;
    bool Mark() override;

    // Transform. World-space inputs are converted through the parent; each setter invalidates.
    void SetPosition(const Vec3f& position);
    void SetRotation(const Vec3f& position, const Quat& rotation);
    void SetWorldRotation(const Quat& rotation);
    void SetPositionRotation(const Vec3f& position, const Quat& rotation, float scale);
    void SetScale(float scale);
    void SetPositionScale(const Vec3f& position, float scale);

    void SetLocalPosition(const Vec3f& p) { localPosition = p; }
    void SetLocalRotation(const Quat& q) { localRotation = q; }
    void SetLocalScale(float s) { localScale = s; }
    void SetWorldScaleRaw(float s) { worldScale = s; }
    void SetInvWorldScaleRaw(float s) { invWorldScale = s; }
    /// Copies a matrix into the world-matrix slot and marks the inverse stale.
    void SetWorldMatrix(const Mat4x4& matrix);
    /// Stores worldRotation and refreshes the rotation matrix when there is one.
    void SetWorldRotationRaw(const Quat& rotation);

    uint32_t GetFlags() const { return flags; }
    float GetLocalScale() const { return localScale; }
    float GetInvWorldScale() const { return invWorldScale; }
    float GetUserFloat0() const { return userFloat0; }
    BaseObject_Z* GetExtraObject0() const { return extraObject0; }
    BaseObject_Z* GetExtraObject1() const { return extraObject1; }
    uint16_t GetWorldMatrixId() const { return worldMatrixId; }
    uint16_t GetRotationMatrixId() const { return rotationMatrixId; }
    uint16_t GetInverseMatrixId() const { return inverseMatrixId; }
    Mat4x4* GetRotationMatrix() const { return rotationMatrix; }
    const Mat4x4& GetWorldMatrix() const { return *worldMatrix; }

    /// The inverse world matrix from the frame pool, recomputed only when the world matrix changed.
    Mat4x4* GetInverseWorldMatrix();
    /// Takes the inverse matrix slot without computing it.
    void EnsureInverseMatrix();
    void FreeInverseMatrix();
    /// Takes a node-pool slot for the rotation matrix and fills it from worldRotation.
    void EnsureRotationMatrix();
    Quat GetInverseRotation() const { return worldRotation.Conjugate(); }
    /// The three row lengths of the world matrix.
    Vec3f GetMatrixScale() const;

    /// Marks the transform dirty and the ancestors as having a dirty descendant (or updates at
    /// once under a parent with immediate children).
    void Invalidate();
    /// ORs bits into this node's flags, then marks the chain up from it with kDescendantDirty.
    void MarkAncestors(uint32_t bits, uint32_t startFlag);
    /// Rebuilds what is dirty in the subtree.
    void Update();
    void UpdateMatrix(NodeWorld* world, Node_Z* parentNode);
    /// The world matrix, rotation and scale of a node under a parent that passes its transform
    /// on, from the local values and the parent's world ones; the rotation matrix follows when the
    /// node has one. Children, grids and dirty flags are the caller's.
    void ComputeChildMatrix(const Node_Z& parentNode);
    /// The same straight from the local values: for a node without a parent, under a root (which
    /// passes nothing on) or embedded in an object rather than hung in a world.
    void ComputeRootMatrix();

    /// World-space query shapes in the node's local space, through its inverse world matrix: the
    /// point moves, lengths shrink by the world scale and directions turn back by the world rotation.
    void SphereToLocal(const NodeQueryShape& world, NodeQueryShape& local);
    void RayToLocal(const NodeQueryShape& world, NodeQueryShape& local);
    void SegmentToLocal(const NodeQueryShape& world, NodeQueryShape& local);

    // Hierarchy.
    static void AttachTo(Handle_Z nodeHandle, Node_Z& newParent, bool keepWorld);
    void AttachBeside(Handle_Z otherHandle);
    void Detach(bool childrenFollow);
    void Clone(Handle_Z& out, bool deep, bool instanceDatas);
    void SetObject(Object_Z* newObject);
    void SetOwner(Handle_Z owner);
    Handle_Z GetRoot();
    bool HasAncestor(Handle_Z ancestor) const;
    void SetFlagsTree(uint32_t bits);
    void ClearFlagsTree(uint32_t bits);
    /// Binds every skinned object of the node and its descendants to its skeleton (the data of
    /// each skin node, its own or its object's, binds itself); the count of skin nodes met.
    int32_t BindSkeletons();

    // World and grids.
    void SetWorld(int16_t index);
    void SetWorldIndexTree(int16_t index, bool withSiblings);
    void LinkSeads(bool recurse);
    void ShowChildren();
    void Hide(bool recurse);
    void HideChildren();
    void UnlinkSeads();

    // Searches over the node, its descendants and, when asked, its following siblings.
    void CollectHandles(DynArray_Z<Handle_Z, 32>& out, bool withSiblings);
    void CollectByType(DynArray_Z<Handle_Z, 32>& out, uint16_t type, bool withSiblings);
    void CollectByFlags(DynArray_Z<Handle_Z, 32>& out, uint32_t required, uint32_t excluded, bool withSiblings);
    bool FindByKey(NameKey_Z key, Handle_Z& out, bool withSiblings);
    bool FindByName(const char* name, Handle_Z& out, bool withSiblings);
    bool FindByObjectKey(NameKey_Z key, Handle_Z& out, uint16_t type, bool withSiblings);
    bool FindByObjectKeyShallow(NameKey_Z key, Handle_Z& out, uint16_t type, bool withSiblings);
    void CountNodes(int32_t& counter);
    int32_t CountMatrixSlots() const;

    // Lights and data.
    /// Gives the node and its following siblings the light and fog data (only where unset, or
    /// everywhere but on nodes that keep theirs); a light that lights its subtree hands its own
    /// data down instead.
    void SetLights(BaseObject_Z* light, BaseObject_Z* fog, bool onlyWhereUnset);
    /// The data of the nearest light that lights its subtree, up from this node; else the root's
    /// light data (null when none).
    BaseObject_Z* FindLightData();
    /// The first light data of the subtree whose flags say it lights its subtree.
    BaseObject_Z* FindOwnLightInTree();
    /// Light n lights the node's data (lit) or not; with recurse on all descendants too.
    void SetLightMaskTree(int32_t light, bool lit, bool recurse);
    void InstanceDatas(bool recurse, bool withSiblings);
    bool HasOwnDatas() const;

    /// Returns the matrix ids: the world matrix's when asked, the rotation and inverse ones when held.
    void FreeMatrices(bool withWorldMatrix);

    Handle_Z ownerHandle;
    Quat worldRotation;
    Vec3f localPosition;
    uint32_t flags = kDefaultFlags;
    Quat localRotation;
    float localScale = 1.0f;
    float worldScale = 1.0f;
    float invWorldScale = 1.0f;
    uint32_t seadMark = 0;                  ///< grid pending flag; cleared by every link and unlink
    float extraFactors[4] = {1.0f, 1.0f, 1.0f, 1.0f};   ///< the fourth is the drawing alpha factor
    Sphere bounds{{0.0f, 0.0f, 0.0f}, -1.0f};            ///< world bounding sphere; radius -1: none
    int32_t collisionSeadEntry = -1;
    int32_t displaySeadEntry = -1;
    SeadRect displaySeadRect;
    SeadRect collisionSeadRect;
    float userFloat0 = 0.0f;
    float userFloat1 = 0.0f;
    int16_t worldIndex = kNewNode;
    ObjectDatas_Z* datas = nullptr;
    Object_Z* object = nullptr;
    BaseObject_Z* linkedObject = nullptr;
    Node_Z* parent = nullptr;
    Node_Z* firstChild = nullptr;
    Node_Z* prevSibling = nullptr;
    Node_Z* nextSibling = nullptr;
    BaseObject_Z* lightData = nullptr;
    BaseObject_Z* fogData = nullptr;
    BaseObject_Z* extraObject0 = nullptr;
    BaseObject_Z* extraObject1 = nullptr;
    /// The node value that the vehicle's parts share (SetRigPartsNodeValue).
    float extraScale = 1.0f;
    /// The draw value the node was last drawn with, for its object's drawing.
    float drawValue = 1.0f;
    uint16_t rotationMatrixId = 0;
    uint16_t inverseMatrixId = 0;
    uint16_t worldMatrixId = 0;
    Mat4x4* rotationMatrix = nullptr;
    Mat4x4* inverseMatrix = nullptr;
    Mat4x4* worldMatrix = nullptr;
    uint32_t spare = 0;
    /// What the game marks a node as: 0x4 the local player's vehicle body, 0x8 an AI car, 0x40 a
    /// currency barrel, 0x200 a remote player's car.
    uint32_t markerFlags = 0;

private:
    /// The link keys read by Load, in stored order, until LinkHandles.
    enum StoredLink { kParent, kFirstChild, kPrevSibling, kNextSibling, kObject, kDatas, kLinked, kLight, kExtra0, kExtra1, kLinkCount };

    bool IsPositionUnchanged(const Vec3f& position) const;
    bool StorePosition(const Vec3f& position);
    Quat MakeLocalRotation(const Quat& rotation, bool worldSpace) const;
    float MakeLocalScale(float scale, bool worldSpace) const;
    /// Rotation scaled by the local scale in the 3 × 3 part, the local position in row 3.
    Mat4x4 LocalMatrix() const;
    void FinishWorldTransform();
    void RefreshRotationMatrix();
    void UnlinkFromParent();
    void LeaveWorld();
    bool LinksFormATree() const;
    void CloneShallow(Handle_Z& out, bool instanceDatas);

    uint32_t storedLinks[kLinkCount] = {};
};
