/*
 * Keeps the world state of a bone tree in step with its local transforms, and copies, relinks,
 * flags and allocates such trees. Callers change local values, then run one of the tree updates,
 * which go from parent to child and mark each inverse matrix stale; the inverse is rebuilt only
 * when InverseMatrix next asks for it. Matrices are reached through pool ids, while the links and
 * quaternions live in the bones themselves. BoneBlock ties the two together by taking two ids per
 * bone and giving them back when freed.
 */
#include "engine/anim/BoneNode_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"

#include <new>

BoneRotation3 BoneRotation3::FromQuat(const Quat& q)
{
    Mat4x4 m = Mat4x4::Identity();
    m.FromQuat(q);
    BoneRotation3 out;
    for (int row = 0; row < 3; ++row)
        out.rows[row] = m.Row(row);
    return out;
}

Mat4x4 BoneNode_Z::LocalMatrix() const
{
    return BuildMat4x4FromQuatScaleTrans(localRotation, localScale, localPosition);
}

Mat4x4* BoneNode_Z::FetchWorldMatrix()
{
    Mat4x4Buffer_Z* pool = gData.matrixBuffer1;
    worldMatrix = pool ? pool->GetMatrix(worldMatrixId) : nullptr;
    return worldMatrix;
}

Mat4x4 BoneNode_Z::WorldMatrix()
{
    const Mat4x4* m = FetchWorldMatrix();
    return m ? *m : Mat4x4::Identity();
}

// The kernel's quaternion product applies its right operand first, as the row-vector matrix
// product applies its left one: the parent's rotation goes on the left to match local × parent.
void ComputeBoneWorldMatrix(BoneNode_Z& bone, BoneNode_Z& parent)
{
    // The parent's matrix and quaternion are read as they stand, so the parent must be updated
    // before its children.
    const Mat4x4 parentWorld = parent.WorldMatrix();
    if (Mat4x4* world = bone.FetchWorldMatrix())
        Mat4x4::MulTo(*world, bone.LocalMatrix(), parentWorld);
    bone.worldQuat = Quat::Mul(parent.worldQuat, bone.localRotation);
    bone.worldRotation = BoneRotation3::FromQuat(bone.worldQuat);
    bone.flags |= BoneNode_Z::kFlagWorldReady;
}

void BoneNode_Z::UpdateWorldFromParent(BoneNode_Z& bone, BoneNode_Z* parent)
{
    if (parent) {
        ComputeBoneWorldMatrix(bone, *parent);
        return;
    }
    if (Mat4x4* world = bone.FetchWorldMatrix())
        *world = bone.LocalMatrix();
    bone.worldQuat = bone.localRotation;
    bone.worldRotation = BoneRotation3::FromQuat(bone.worldQuat);
    bone.flags |= kFlagWorldReady;
}

namespace {

// A sibling chain still to be computed, with the parent its bones share.
struct PendingBoneChain {
    BoneNode_Z* parent;
    BoneNode_Z* first;
};

} // namespace

void BoneNode_Z::UpdateWorldTree(BoneNode_Z& bone, bool includeSiblings)
{
    PendingBoneChain stack[kMaxPendingChains];
    int32_t depth = 0;
    BoneNode_Z* parent = bone.parent;
    BoneNode_Z* current = &bone;
    // The loop below would follow the bone's own siblings, so here the bone is computed alone and
    // the loop starts at its children.
    if (!includeSiblings) {
        UpdateWorldFromParent(bone, bone.parent);
        bone.flags |= kFlagInverseStale | kFlagWorldReady;
        parent = &bone;
        current = bone.firstChild;
    }
    while (current) {
        for (BoneNode_Z* b = current; b; b = b->nextSibling) {
            if (b->firstChild) {
                // Skeletons that would need more are refused when they are loaded.
                ENGINE_CHECK(depth < kMaxPendingChains, "bone tree wider than the update stack");
                // Children wait until this whole sibling chain is done, by which time their
                // parent's world state is ready. The chain pushed last is taken first.
                stack[depth++] = {b, b->firstChild};
            }
            UpdateWorldFromParent(*b, parent);
            // UpdateWorldFromParent sets only the ready bit; without the stale bit InverseMatrix
            // would go on returning the inverse of the old transform.
            b->flags |= kFlagInverseStale | kFlagWorldReady;
        }
        if (depth == 0)
            break;
        --depth;
        parent = stack[depth].parent;
        current = stack[depth].first;
    }
}

int32_t BoneNode_Z::CountPendingChains(const BoneNode_Z& bone, bool includeSiblings)
{
    // Walks exactly as UpdateWorldTree does, counting instead of computing; the depth is not
    // bounded here, so a pathological tree only costs heap.
    DynArray_Z<const BoneNode_Z*, 32> stack;
    int32_t peak = 0;
    const BoneNode_Z* current = includeSiblings ? &bone : bone.firstChild;
    while (current) {
        for (const BoneNode_Z* b = current; b; b = b->nextSibling) {
            if (b->firstChild) {
                stack.Add(b->firstChild);
                // For a root whose two children both have children, the root's chain makes 1
                // pending and is popped, then the two children push one each, so the peak is 2.
                // This must match the push order of UpdateWorldTree, or the load-time limit would
                // not protect its fixed stack.
                if (static_cast<int32_t>(stack.GetCount()) > peak)
                    peak = static_cast<int32_t>(stack.GetCount());
            }
        }
        if (stack.GetCount() == 0)
            break;
        current = stack[stack.GetCount() - 1];
        stack.SetCount(stack.GetCount() - 1, true);
    }
    return peak;
}

void BoneNode_Z::UpdateWorldRecursive(BoneNode_Z& bone)
{
    // Iterates along the sibling chain and recurses only into children, so a long chain of
    // siblings does not deepen the call stack.
    for (BoneNode_Z* b = &bone; b; b = b->nextSibling) {
        // The bone is computed before the recursion below, so its children read a finished parent.
        UpdateWorldFromParent(*b, b->parent);
        b->flags = (b->flags | kFlagInverseStale | kFlagWorldReady) & ~kFlagsLinkCleared;
        if (b->firstChild)
            UpdateWorldRecursive(*b->firstChild);
    }
}

void BoneNode_Z::RefreshInverse(BoneNode_Z& bone)
{
    // The stale bit makes repeated reads cheap: one inversion serves until the next tree update
    // sets the bit again.
    if ((bone.flags & kFlagInverseStale) == 0)
        return;
    Mat4x4Buffer_Z* pool = gData.matrixBuffer1;
    bone.inverseMatrix = pool ? pool->GetMatrix(bone.inverseMatrixId) : nullptr;
    if (bone.inverseMatrix)
        *bone.inverseMatrix = Mat4x4::Invert(bone.WorldMatrix());
    bone.flags &= ~kFlagInverseStale;
}

Mat4x4 BoneNode_Z::InverseMatrix()
{
    RefreshInverse(*this);
    Mat4x4Buffer_Z* pool = gData.matrixBuffer1;
    // Fetched again because RefreshInverse returns early for a current inverse, leaving a pointer
    // that may belong to an earlier frame.
    inverseMatrix = pool ? pool->GetMatrix(inverseMatrixId) : nullptr;
    return inverseMatrix ? *inverseMatrix : Mat4x4::Identity();
}

void BoneNode_Z::SetWorldPosition(BoneNode_Z& bone, const Vec3f& point)
{
    ENGINE_CHECK(bone.parent != nullptr, "SetWorldPosition on a root bone");
    // Undoes the parent's world transform: with an unrotated, unscaled parent at (10, 0, 0), the
    // point (12, 0, 0) gives the local position (2, 0, 0). Only the local value changes; the world
    // matrix follows at the next update.
    bone.localPosition = Mat4x4::TransformPoint(point, bone.parent->InverseMatrix());
}

void BoneNode_Z::SetWorldRotation(BoneNode_Z& bone, const Quat& rotation)
{
    ENGINE_CHECK(bone.parent != nullptr, "SetWorldRotation on a root bone");
    // Solves world = parent × local for the local rotation. The conjugate equals the inverse only
    // for a unit quaternion, so the parent's world rotation must be normalised.
    bone.localRotation = Quat::Mul(bone.parent->worldQuat.Conjugate(), rotation);
}

BoneNode_Z* BoneNode_Z::Copy(const BoneNode_Z& bone, BoneNode_Z*& cursor, bool withChildren)
{
    // Each copy takes the next slot, parent before children, so a copy with its subtree needs
    // CountTree(bone) free slots from the cursor on.
    BoneNode_Z& copy = *cursor++;
    copy.parent = copy.firstChild = copy.prevSibling = copy.nextSibling = nullptr;
    copy.localRotation = bone.localRotation;
    copy.localScale = bone.localScale;
    copy.localPosition = bone.localPosition;
    copy.flags = bone.flags;
    copy.userDefine = bone.userDefine;
    copy.nameKey = bone.nameKey;
    // The block goes with the inverse data, so it is taken over only while the source's inverse is
    // current.
    if ((bone.flags & kFlagInverseStale) == 0)
        copy.secondBlock = bone.secondBlock;
    copy.worldQuat = bone.worldQuat;
    copy.worldRotation = BoneRotation3::FromQuat(copy.worldQuat);
    copy.flags |= kFlagWorldReady;
    // The cast is needed because reading the world matrix also refreshes the pointer cached in the
    // source bone.
    const Mat4x4 world = const_cast<BoneNode_Z&>(bone).WorldMatrix();
    if (Mat4x4* target = copy.FetchWorldMatrix())
        *target = world;
    // The inverse matrix itself is not copied, so the bit is set even if the source had it clear,
    // and the first reader rebuilds it.
    copy.flags |= kFlagInverseStale;
    if (withChildren) {
        for (const BoneNode_Z* child = bone.firstChild; child; child = child->nextSibling) {
            BoneNode_Z* childCopy = Copy(*child, cursor, true);
            childCopy->parent = &copy;
            copy.firstChild = childCopy;
        }
    }
    return &copy;
}

int32_t BoneNode_Z::CountTree(const BoneNode_Z& bone)
{
    // Counts the bone and its descendants; its siblings are left out, unlike in CollectTree.
    int32_t count = 1;
    for (const BoneNode_Z* child = bone.firstChild; child; child = child->nextSibling)
        count += CountTree(*child);
    return count;
}

void BoneNode_Z::CollectTree(BoneNode_Z* bone, DynArray_Z<BoneNode_Z*, 8>& out)
{
    for (BoneNode_Z* b = bone; b; b = b->nextSibling) {
        out.Add(b);
        if (b->firstChild)
            CollectTree(b->firstChild, out);
    }
}

namespace {

BoneNode_Z* FindCopyByKey(const DynArray_Z<BoneNode_Z*, 8>& copies, const BoneNode_Z* source)
{
    if (source == nullptr)
        return nullptr;
    // The first copy with the key wins, so name keys must be unique among the copies for the links
    // to mirror the source.
    for (BoneNode_Z* copy : copies)
        if (copy && copy->nameKey == source->nameKey)
            return copy;
    return nullptr;
}

} // namespace

void BoneNode_Z::RelinkCopy(const BoneNode_Z& source, const DynArray_Z<BoneNode_Z*, 8>& copies, BoneNode_Z& copy)
{
    // A link to a bone that has no copy becomes null, so the top of a copied subtree ends up
    // without a parent.
    copy.parent = FindCopyByKey(copies, source.parent);
    copy.nextSibling = FindCopyByKey(copies, source.nextSibling);
    copy.prevSibling = FindCopyByKey(copies, source.prevSibling);
    copy.firstChild = FindCopyByKey(copies, source.firstChild);
    // A child without a copy is passed over together with its whole subtree.
    for (const BoneNode_Z* child = source.firstChild; child; child = child->nextSibling)
        if (BoneNode_Z* childCopy = FindCopyByKey(copies, child))
            RelinkCopy(*child, copies, *childCopy);
}

void BoneNode_Z::SetFlagsTree(BoneNode_Z& bone, uint32_t bits)
{
    bone.flags |= bits;
    for (BoneNode_Z* child = bone.firstChild; child; child = child->nextSibling)
        SetFlagsTree(*child, bits);
}

void BoneNode_Z::ClearFlagsTree(BoneNode_Z& bone, uint32_t bits)
{
    bone.flags &= ~bits;
    for (BoneNode_Z* child = bone.firstChild; child; child = child->nextSibling)
        ClearFlagsTree(*child, bits);
}

void BoneNode_Z::MarkTree(const BoneNode_Z& bone)
{
    if (ClassManager_Z* classes = gData.classManager)
        classes->MarkHandle(bone.userDefine);
    for (const BoneNode_Z* child = bone.firstChild; child; child = child->nextSibling)
        MarkTree(*child);
}

bool BoneBlock::Allocate(uint32_t boneCount)
{
    // Freeing first means a failed call also leaves the block empty, never with its former bones.
    Free();
    Mat4x4Buffer_Z* pool = gData.matrixBuffer1;
    if (pool == nullptr || boneCount == 0)
        return false;
    bones = new (std::nothrow) BoneNode_Z[boneCount];
    if (bones == nullptr)
        return false;
    // Set before any id is taken, because Free walks count bones: on a failure halfway it can then
    // return the ids already handed out.
    count = boneCount;
    for (uint32_t i = 0; i < boneCount; ++i) {
        bones[i].worldMatrixId = pool->AllocGrow();
        bones[i].inverseMatrixId = pool->AllocGrow();
        if (bones[i].worldMatrixId == 0 || bones[i].inverseMatrixId == 0) {
            Free();
            return false;
        }
    }
    return true;
}

void BoneBlock::Free()
{
    if (bones == nullptr)
        return;
    if (Mat4x4Buffer_Z* pool = gData.matrixBuffer1) {
        // Testing before the decrement lets the unsigned index reach 0 without wrapping: a count
        // of 3 visits 2, 1, 0.
        for (uint32_t i = count; i-- > 0;) {
            pool->Free(bones[i].worldMatrixId);
            pool->Free(bones[i].inverseMatrixId);
        }
    }
    delete[] bones;
    // The null pointer turns a second Free, such as the destructor's after an explicit call, into
    // a no-op.
    bones = nullptr;
    count = 0;
}
