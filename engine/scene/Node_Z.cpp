/*
 * Keeps a node's local and world transform in step. The setters turn world-space input into values
 * relative to the parent, and Invalidate marks the node and the chain above it. A later
 * UpdateMatrix walk from an ancestor goes down the marked branches, rebuilds matrices, rebinds
 * objects and refreshes the world's grids. World and rotation matrices take slots in the node
 * pool, inverse matrices in the frame pool, and id 0 stands for no slot. A node without a
 * grandparent holds world values as its local ones, since a root passes no transform on.
 */
#include "engine/scene/Node_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/ObjectDatas_Z.h"

namespace {

// Squared distance under which a new position counts as the current one (about 1e-4).
constexpr float kSamePositionSq = 9.999999e-9f;

Mat4x4Buffer_Z& NodePool()
{
    ENGINE_CHECK(gData.matrixBuffer1 != nullptr, "node matrix pool missing");
    return *gData.matrixBuffer1;
}

Mat4x4Buffer_Z& FramePool()
{
    ENGINE_CHECK(gData.matrixBuffer2 != nullptr, "frame matrix pool missing");
    return *gData.matrixBuffer2;
}

// A row of the 3 × 3 part is a unit axis times the scale, so its length gives the scale on that
// axis.
float RowLength(const Mat4x4& m, int row) { return m.Row(row).Length(); }

} // namespace

Node_Z::Node_Z()
{
    Mat4x4Buffer_Z& pool = NodePool();
    worldMatrixId = pool.AllocGrow();
    ENGINE_CHECK(worldMatrixId != 0, "node matrix pool full");
    worldMatrix = pool.GetMatrix(worldMatrixId);
}

Node_Z::~Node_Z()
{
    // A node deleted while registered would leave its entries pointing at freed memory.
    if (worldIndex >= 0)
        if (NodeWorld* world = NodeWorld::Get(worldIndex))
            world->RemoveNode(*this);
    FreeMatrices(true);
}

// Each id is cleared together with its pointer, so a second call finds nothing to free. With false
// the world matrix stays, and the node can still be read and attached again.
void Node_Z::FreeMatrices(bool withWorldMatrix)
{
    if (withWorldMatrix && worldMatrixId != 0 && gData.matrixBuffer1 != nullptr) {
        gData.matrixBuffer1->Free(worldMatrixId);
        worldMatrixId = 0;
        worldMatrix = nullptr;
    }
    // A node that outlives the pools (a released piece of world destroyed at shutdown, after the
    // pools went) has nothing left to give back.
    if (rotationMatrix != nullptr) {
        if (gData.matrixBuffer1 != nullptr)
            NodePool().Free(rotationMatrixId);
        rotationMatrixId = 0;
        rotationMatrix = nullptr;
    }
    if (inverseMatrix != nullptr) {
        if (gData.matrixBuffer2 != nullptr)
            FramePool().Free(inverseMatrixId);
        inverseMatrixId = 0;
        inverseMatrix = nullptr;
    }
}

void Node_Z::SetWorldMatrix(const Mat4x4& matrix)
{
    *worldMatrix = matrix;
    // Only the inverse is marked here. The local values do not change, so the next rebuild of a
    // dirty transform replaces this matrix.
    flags |= kInverseStale;
}

void Node_Z::RefreshRotationMatrix()
{
    rotationMatrix->FromQuat(worldRotation);
}

void Node_Z::SetWorldRotationRaw(const Quat& rotation)
{
    worldRotation = rotation;
    if (rotationMatrix != nullptr)
        RefreshRotationMatrix();
}

Vec3f Node_Z::GetMatrixScale() const
{
    return {RowLength(*worldMatrix, 0), RowLength(*worldMatrix, 1), RowLength(*worldMatrix, 2)};
}

// Null only when the frame pool has no slot to give. The inversion is put off until someone asks,
// so several moves in a row cost one inversion.
Mat4x4* Node_Z::GetInverseWorldMatrix()
{
    if (inverseMatrix == nullptr) {
        EnsureInverseMatrix();
        if (inverseMatrix == nullptr)
            return nullptr;
    }
    if ((flags & kInverseStale) != 0) {
        *inverseMatrix = Mat4x4::Invert(*worldMatrix);
        flags &= ~kInverseStale;
    }
    return inverseMatrix;
}

void Node_Z::EnsureInverseMatrix()
{
    if (inverseMatrix != nullptr)
        return;
    Mat4x4Buffer_Z& pool = FramePool();
    inverseMatrixId = pool.AllocGrow();
    if (inverseMatrixId == 0)
        return;
    inverseMatrix = pool.GetMatrix(inverseMatrixId);
    // A fresh slot holds no inverse yet, whatever the node's flags said about the last one.
    flags |= kInverseStale;
}

void Node_Z::FreeInverseMatrix()
{
    if (inverseMatrix == nullptr)
        return;
    FramePool().Free(inverseMatrixId);
    inverseMatrixId = 0;
    inverseMatrix = nullptr;
}

// Also refreshes a slot already held, so the matrix matches worldRotation after the call unless no
// slot could be taken.
void Node_Z::EnsureRotationMatrix()
{
    if (rotationMatrix == nullptr) {
        Mat4x4Buffer_Z& pool = NodePool();
        rotationMatrixId = pool.AllocGrow();
        if (rotationMatrixId == 0)
            return;
        rotationMatrix = pool.GetMatrix(rotationMatrixId);
    }
    RefreshRotationMatrix();
}

void Node_Z::Invalidate()
{
    flags |= kTransformDirty;
    // Under such a parent nothing waits for the next walk: the subtree is rebuilt before this
    // returns.
    if (parent != nullptr && (parent->flags & kImmediateChildren) != 0) {
        Update();
        return;
    }
    // A parent already marked has its whole chain marked, so the climb can be skipped.
    if (parent != nullptr && (parent->flags & kDescendantDirty) == 0)
        parent->MarkAncestors(0, 1);
}

// A nonzero startFlag begins at this node, zero at its parent. The climb ends at the first marked
// node, because the marks above it are already there. For the same reason bits must not hold
// kDescendantDirty when starting here: the walk would stop before reaching the ancestors.
void Node_Z::MarkAncestors(uint32_t bits, uint32_t startFlag)
{
    flags |= bits;
    for (Node_Z* node = startFlag != 0 ? this : parent; node != nullptr; node = node->parent) {
        if ((node->flags & kDescendantDirty) != 0)
            break;
        node->flags |= kDescendantDirty;
    }
}

// Starts at this node and does not rebuild a dirty parent first; the parent's present world values
// are used.
void Node_Z::Update()
{
    UpdateMatrix(worldIndex >= 0 ? NodeWorld::Get(worldIndex) : nullptr, parent);
}

// Handles three cases, strongest first: moved, bounds changed, or only something below is dirty.
// For a chain R > A > B > C where B got a new scale, R and A are merely walked through, B is
// rebuilt, and C is rebuilt because B marks it. An unmarked sibling of B returns at once, so its
// branch costs nothing.
void Node_Z::UpdateMatrix(NodeWorld* world, Node_Z* parentNode)
{
    if ((flags & kTransformDirty) != 0) {
        // Takes the pointer afresh from the id, so the rebuild writes where the pool now keeps the
        // slot.
        worldMatrix = NodePool().GetMatrix(worldMatrixId);
        // A root never passes its own transform on: its children take their local values as world.
        if (parentNode != nullptr && parentNode->parent != nullptr)
            ComputeChildMatrix(*parentNode);
        else
            ComputeRootMatrix();
        if (object != nullptr)
            NodeObject_Z::BindObject(*object, *this, datas);
        for (Node_Z* child = firstChild; child != nullptr; child = child->nextSibling) {
            // The child's world values derive from this node's, so it must be rebuilt even if its
            // local values did not change.
            child->flags |= kTransformDirty;
            child->UpdateMatrix(world, this);
        }
        // The grids come last because they register the node by its bounds, after its object has
        // been bound to the new transform.
        if (world != nullptr)
            UpdateNodeSeads(*world, *this);
        flags &= ~(kDescendantDirty | kTransformDirty | kBoundsDirty);
    } else if ((flags & kBoundsDirty) != 0) {
        if (object != nullptr)
            NodeObject_Z::BindObject(*object, *this, datas);
        // The matrix is unchanged here, so children are not marked; each does only what its own
        // flags ask.
        for (Node_Z* child = firstChild; child != nullptr; child = child->nextSibling)
            child->UpdateMatrix(world, this);
        if (world != nullptr)
            UpdateNodeSeads(*world, *this);
        flags &= ~(kDescendantDirty | kBoundsDirty);
    } else if ((flags & kDescendantDirty) != 0) {
        for (Node_Z* child = firstChild; child != nullptr; child = child->nextSibling)
            child->UpdateMatrix(world, this);
        flags &= ~kDescendantDirty;
    }
}

bool Node_Z::IsPositionUnchanged(const Vec3f& position) const
{
    // Compares with the matrix, not with localPosition, which may be relative. A step of 0.00005
    // on one axis squares to 2.5e-9 and counts as no move; 0.001 squares to 1e-6 and counts.
    return (position - worldMatrix->Translation()).LengthSq() <= kSamePositionSq;
}

// Stores a world position into localPosition and answers whether the node's local values are
// in world space (no parent that passes its transform on) or relative to the parent.
bool Node_Z::StorePosition(const Vec3f& position)
{
    const bool underTransform = parent != nullptr && parent->parent != nullptr;
    if (IsPositionUnchanged(position))
        return !underTransform;
    if (!underTransform || (parent->flags & kImmediateChildren) != 0) {
        localPosition = position;
        return true;
    }
    // With an unrotated parent at x = 10 and world scale 2, a world x of 14 is stored as (14 - 10)
    // / 2 = 2.
    localPosition = Mat4x4::TransformPoint(position, *parent->GetInverseWorldMatrix());
    return false;
}

// The conjugate undoes the parent's unit rotation: under a parent turned by 90 degrees, a wanted
// 120 about the same axis is stored as 30. The parent is read only when worldSpace is false, so it
// must exist then.
Quat Node_Z::MakeLocalRotation(const Quat& rotation, bool worldSpace) const
{
    return worldSpace ? rotation : Quat::Mul(parent->worldRotation.Conjugate(), rotation);
}

// Under a parent of world scale 4 (inverse 0.25), a wanted world scale of 2 is stored as 0.5.
float Node_Z::MakeLocalScale(float scale, bool worldSpace) const
{
    return worldSpace ? scale : parent->invWorldScale * scale;
}

void Node_Z::SetPosition(const Vec3f& position)
{
    StorePosition(position);
    Invalidate();
}

void Node_Z::SetRotation(const Vec3f& position, const Quat& rotation)
{
    // Must come first: its answer decides in which space the rotation is stored.
    const bool worldSpace = StorePosition(position);
    localRotation = MakeLocalRotation(rotation, worldSpace);
    Invalidate();
}

void Node_Z::SetWorldRotation(const Quat& rotation)
{
    const bool underTransform = parent != nullptr && parent->parent != nullptr;
    localRotation = MakeLocalRotation(rotation, !underTransform);
    Invalidate();
}

void Node_Z::SetPositionRotation(const Vec3f& position, const Quat& rotation, float scale)
{
    const bool worldSpace = StorePosition(position);
    localRotation = MakeLocalRotation(rotation, worldSpace);
    // The product of two quaternions can drift from unit length; a world rotation is stored as it
    // was given.
    if (!worldSpace)
        localRotation.Normalize();
    localScale = MakeLocalScale(scale, worldSpace);
    Invalidate();
}

void Node_Z::SetScale(float scale)
{
    const bool underTransform = parent != nullptr && parent->parent != nullptr;
    localScale = MakeLocalScale(scale, !underTransform);
    Invalidate();
}

void Node_Z::SetPositionScale(const Vec3f& position, float scale)
{
    const bool worldSpace = StorePosition(position);
    localScale = MakeLocalScale(scale, worldSpace);
    Invalidate();
}

void Node_Z::SetObject(Object_Z* newObject)
{
    object = newObject;
    Invalidate();
    // Keeps kOmni in step with the object's type, also clearing it when the object is taken away.
    if (object != nullptr && object->type == static_cast<uint16_t>(ObjectType::Omni))
        flags |= kOmni;
    else
        flags &= ~kOmni;
}

void Node_Z::SetOwner(Handle_Z owner)
{
    ownerHandle = owner;
    // With no live owner the rotation and inverse slots go back to the pools; the world matrix
    // stays.
    if (owner.Get() == nullptr)
        FreeMatrices(false);
}

Handle_Z Node_Z::GetRoot()
{
    Node_Z* node = this;
    while (node->parent != nullptr)
        node = node->parent;
    return node->GetHandle();
}

// Starts at the parent, so a node is not its own ancestor; AttachTo tests that case itself.
bool Node_Z::HasAncestor(Handle_Z ancestor) const
{
    for (const Node_Z* node = parent; node != nullptr; node = node->parent)
        if (node->GetHandle() == ancestor)
            return true;
    return false;
}

void Node_Z::SetFlagsTree(uint32_t bits)
{
    flags |= bits;
    for (Node_Z* child = firstChild; child != nullptr; child = child->nextSibling)
        child->SetFlagsTree(bits);
}

void Node_Z::ClearFlagsTree(uint32_t bits)
{
    flags &= ~bits;
    for (Node_Z* child = firstChild; child != nullptr; child = child->nextSibling)
        child->ClearFlagsTree(bits);
}

// Compares pointers only. Without an object, or when the object has no data, whatever data the
// node holds counts as its own.
bool Node_Z::HasOwnDatas() const
{
    const BaseObject_Z* shared = object != nullptr ? object->datas.Get() : nullptr;
    return datas != shared;
}

void Node_Z::InstanceDatas(bool recurse, bool withSiblings)
{
    for (Node_Z* node = this; node != nullptr; node = withSiblings ? node->nextSibling : nullptr) {
        Object_Z* nodeObject = node->object;
        auto* shared = nodeObject != nullptr ? dynamic_cast<ObjectDatas_Z*>(nodeObject->datas.Get()) : nullptr;
        // A node whose data already differs from its object's is passed over, so a second call
        // does not copy again.
        if (shared != nullptr && (node->flags & kSharedData) == 0 && (node->datas == nullptr || node->datas == shared)) {
            Handle_Z copyHandle;
            shared->Clone(copyHandle, nodeObject->GetHandle());
            if (auto* copy = dynamic_cast<ObjectDatas_Z*>(copyHandle.Get())) {
                // The copy is handed over explicitly because node->datas still holds the old value
                // at this point.
                NodeObject_Z::BindObject(*nodeObject, *node, copy);
                node->datas = copy;
                copy->SetOwner(nodeObject, 0);
                copy->AttachToNode(node, nodeObject, -1);
            }
        }
        // Asks for siblings so that one call on the first child covers all children, even when
        // this call was for a single node.
        if (recurse && node->firstChild != nullptr)
            node->firstChild->InstanceDatas(true, true);
    }
}

// Each id is looked up in the pool it came from, since an id means nothing to the other pool.
int32_t Node_Z::CountMatrixSlots() const
{
    int32_t slots = 0;
    if (worldMatrixId != 0)
        slots += NodePool().SlotsOfId(worldMatrixId);
    if (rotationMatrixId != 0)
        slots += NodePool().SlotsOfId(rotationMatrixId);
    if (inverseMatrixId != 0)
        slots += FramePool().SlotsOfId(inverseMatrixId);
    return slots;
}
