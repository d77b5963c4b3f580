#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <utility>

class Mat4x4Buffer_Z;

/// A 3×3 rotation kept as three rows (row vectors, as Mat4x4).
struct BoneRotation3 {
    Vec3f rows[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    static BoneRotation3 FromQuat(const Quat& q);
};

/// One bone of a skeleton: a local transform relative to its parent and the cached world state
/// (world matrix, world rotation, inverse world matrix) in the skeleton's space. Bones live in
/// blocks (BoneBlock) owned by a skeleton or by a skeleton type of the animation manager; the
/// first bone of a block is its root. The two matrices live in the engine's first matrix pool
/// (gData.matrixBuffer1) under the bone's ids and are fetched again before every write, since
/// the pool's slot of an id changes with the frame buffer. Main thread.
class BoneNode_Z {
public:
    static constexpr uint32_t kFlagInverseStale = 0x1;   ///< the inverse world matrix is out of date
    static constexpr uint32_t kFlagWorldReady = 0x2;     ///< the world data has been computed
    static constexpr uint32_t kFlagDynamicPair = 0x4;    ///< set with kFlagDynamic
    static constexpr uint32_t kFlagsLinkCleared = 0x18;  ///< cleared by the link-time recomputation
    static constexpr uint32_t kFlagPoseWritten = 0x20;   ///< cleared when the pose is restored
    static constexpr uint32_t kFlagNoShapes = 0x80;      ///< the bone's collision shapes are left out
    static constexpr uint32_t kFlagDynamic = 0x100;
    /// Chains that UpdateWorldTree can hold pending at once; skeletons that need more are refused at load.
    static constexpr int32_t kMaxPendingChains = 32;

    Quat localRotation;
    Vec3f localScale{1.0f, 1.0f, 1.0f};
    uint32_t flags = 0;
    Vec3f localPosition;
    BoneNode_Z* firstChild = nullptr;
    BoneRotation3 worldRotation;
    uint16_t worldMatrixId = 0;
    uint16_t inverseMatrixId = 0;
    Mat4x4* worldMatrix = nullptr;    ///< valid only in the frame it was fetched
    Mat4x4* inverseMatrix = nullptr;  ///< valid only in the frame it was fetched
    Quat worldQuat;
    /// Carried with the inverse data; read by no operation here.
    BoneRotation3 secondBlock;
    BoneNode_Z* parent = nullptr;
    BoneNode_Z* prevSibling = nullptr;
    BoneNode_Z* nextSibling = nullptr;
    Handle_Z userDefine;
    NameKey_Z nameKey = 0;

    /// The local transform as a matrix: rotation rows scaled per axis, translation in row 3.
    Mat4x4 LocalMatrix() const;
    /// The world matrix in the current frame buffer (fetched from the pool); null without a pool.
    Mat4x4* FetchWorldMatrix();
    /// The world matrix for reading; the identity when the pool has none.
    Mat4x4 WorldMatrix();

    /// One bone's world state from its parent's (or from its own local transform at a root); sets 0x2.
    static void UpdateWorldFromParent(BoneNode_Z& bone, BoneNode_Z* parent);
    /// Recomputes the bone and its subtree, or with includeSiblings the bone, every following
    /// sibling and all their subtrees, all from the bone's parent. Each gets 0x1 and 0x2.
    static void UpdateWorldTree(BoneNode_Z& bone, bool includeSiblings);
    /// The link-time form: the bone, its first child's chain, then its next sibling's chain;
    /// each gets 0x1 and 0x2 and loses 0x8 and 0x10.
    static void UpdateWorldRecursive(BoneNode_Z& bone);
    /// The most chains UpdateWorldTree would hold pending from this bone (siblings included).
    static int32_t CountPendingChains(const BoneNode_Z& bone, bool includeSiblings);
    /// Rebuilds the inverse world matrix when 0x1 is set; every reader of the inverse calls it.
    static void RefreshInverse(BoneNode_Z& bone);
    /// The inverse world matrix, rebuilt first when out of date; the identity without a pool.
    Mat4x4 InverseMatrix();
    /// Local position from a point in the skeleton's space; the bone must have a parent.
    static void SetWorldPosition(BoneNode_Z& bone, const Vec3f& point);
    /// Local rotation from a rotation in the skeleton's space; the bone must have a parent.
    static void SetWorldRotation(BoneNode_Z& bone, const Quat& rotation);
    /// Copies the bone into *cursor (which advances), with its subtree when asked.
    static BoneNode_Z* Copy(const BoneNode_Z& bone, BoneNode_Z*& cursor, bool withChildren);
    static int32_t CountTree(const BoneNode_Z& bone);
    /// Appends the bone, its subtree and every following sibling with theirs.
    static void CollectTree(BoneNode_Z* bone, DynArray_Z<BoneNode_Z*, 8>& out);
    /// Links the copy like the source, finding the linked bones among copies by name key.
    static void RelinkCopy(const BoneNode_Z& source, const DynArray_Z<BoneNode_Z*, 8>& copies, BoneNode_Z& copy);
    static void SetFlagsTree(BoneNode_Z& bone, uint32_t bits);
    static void ClearFlagsTree(BoneNode_Z& bone, uint32_t bits);
    /// Marks the user define of the bone and of every descendant for the handle check.
    static void MarkTree(const BoneNode_Z& bone);
};

/// The world state of a bone under its parent: world matrix = the local matrix (rotation rows
/// scaled per axis, then the position) × the parent's world matrix, the world rotation composed
/// likewise and copied into the bone's 3 × 3 rows; sets kFlagWorldReady.
void ComputeBoneWorldMatrix(BoneNode_Z& bone, BoneNode_Z& parent);

/// A block of bones; the first is the root. Each bone holds two ids of the first matrix pool,
/// returned when the block is freed.
class BoneBlock {
public:
    BoneBlock() = default;
    ~BoneBlock() { Free(); }
    BoneBlock(const BoneBlock&) = delete;
    BoneBlock& operator=(const BoneBlock&) = delete;

    /// count bones with two matrix ids each; false (block left empty, ids returned) when the
    /// memory or the pool runs out.
    bool Allocate(uint32_t count);
    /// Returns every bone's ids (world, then inverse; last bone first) and frees the bones.
    void Free();

    void Swap(BoneBlock& other)
    {
        std::swap(bones, other.bones);
        std::swap(count, other.count);
    }
    BoneNode_Z* Bones() { return bones; }
    const BoneNode_Z* Bones() const { return bones; }
    uint32_t GetCount() const { return count; }

private:
    BoneNode_Z* bones = nullptr;
    uint32_t count = 0;
};
