#include "engine/scene/Node_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/StoredMaths.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/Object_Z.h"

namespace {

// Longest parent chain or sibling list a loaded tree may have; longer ones are loops.
constexpr int kMaxLinkWalk = 1 << 20;

SeadRect ReadRect(ByteReader& r)
{
    SeadRect rect;
    rect.x0 = static_cast<int16_t>(r.ReadU16());
    rect.z0 = static_cast<int16_t>(r.ReadU16());
    rect.x1 = static_cast<int16_t>(r.ReadU16());
    rect.z1 = static_cast<int16_t>(r.ReadU16());
    return rect;
}

template <class T>
T* LinkOf(uint32_t key)
{
    ClassManager_Z* classes = gData.classManager;
    if (key == 0 || classes == nullptr)
        return nullptr;
    return dynamic_cast<T*>(classes->KeyToObject(key));
}

} // namespace

bool Node_Z::Load(ByteReader& cursor)
{
    // Everything is read aside first so that a short payload leaves the node as it was.
    uint32_t links[kLinkCount];
    for (uint32_t& key : links)
        key = cursor.ReadU32();
    const Quat readWorldRotation = ReadQuat(cursor);
    const Vec3f readLocalPosition = ReadVec3(cursor);
    const uint32_t readFlags = cursor.ReadU32();
    const Quat readLocalRotation = ReadQuat(cursor);
    const float readLocalScale = cursor.ReadF32();
    const float readWorldScale = cursor.ReadF32();
    const float readInvWorldScale = cursor.ReadF32();
    const uint32_t readSeadMark = cursor.ReadU32();
    float readFactors[4];
    for (float& f : readFactors)
        f = cursor.ReadF32();
    Sphere readBounds;
    readBounds.centre = ReadVec3(cursor);
    readBounds.radius = cursor.ReadF32();
    const int32_t readCollisionEntry = cursor.ReadI32();
    const int32_t readDisplayEntry = cursor.ReadI32();
    const SeadRect readDisplayRect = ReadRect(cursor);
    const SeadRect readCollisionRect = ReadRect(cursor);
    const float readUser0 = cursor.ReadF32();
    const float readUser1 = cursor.ReadF32();
    cursor.ReadU16();  // the stored world index: a loaded node waits for its world to place it
    Mat4x4 readMatrix;
    for (auto& row : readMatrix.m)
        for (float& value : row)
            value = cursor.ReadF32();
    if (cursor.Failed()) {
        LogReadFailure("Node_Z payload", cursor);
        return false;
    }

    for (int i = 0; i < kLinkCount; ++i)
        storedLinks[i] = links[i];
    worldRotation = readWorldRotation;
    localPosition = readLocalPosition;
    flags = readFlags;
    localRotation = readLocalRotation;
    localScale = readLocalScale;
    worldScale = readWorldScale;
    invWorldScale = readInvWorldScale;
    seadMark = readSeadMark;
    for (int i = 0; i < 4; ++i)
        extraFactors[i] = readFactors[i];
    bounds = readBounds;
    // The stored registration means something only together with the world's stored grids,
    // whose resolve pass gives each node its entries again; until then the node holds none, so
    // that a damaged file cannot make it unlink entries of other nodes.
    static_cast<void>(readCollisionEntry);
    static_cast<void>(readDisplayEntry);
    static_cast<void>(readDisplayRect);
    static_cast<void>(readCollisionRect);
    collisionSeadEntry = -1;
    displaySeadEntry = -1;
    displaySeadRect = SeadRect{};
    collisionSeadRect = SeadRect{};
    userFloat0 = readUser0;
    userFloat1 = readUser1;
    worldIndex = kLoadedNode;
    worldMatrix = gData.matrixBuffer1->GetMatrix(worldMatrixId);
    *worldMatrix = readMatrix;
    flags |= kInverseStale;
    return true;
}

void Node_Z::LinkHandles()
{
    parent = LinkOf<Node_Z>(storedLinks[kParent]);
    firstChild = LinkOf<Node_Z>(storedLinks[kFirstChild]);
    prevSibling = LinkOf<Node_Z>(storedLinks[kPrevSibling]);
    nextSibling = LinkOf<Node_Z>(storedLinks[kNextSibling]);
    object = LinkOf<Object_Z>(storedLinks[kObject]);
    datas = LinkOf<ObjectDatas_Z>(storedLinks[kDatas]);
    linkedObject = LinkOf<BaseObject_Z>(storedLinks[kLinked]);
    lightData = LinkOf<BaseObject_Z>(storedLinks[kLight]);
    extraObject0 = LinkOf<BaseObject_Z>(storedLinks[kExtra0]);
    extraObject1 = LinkOf<BaseObject_Z>(storedLinks[kExtra1]);
}

// Every link must agree with the links it implies and no chain may loop, so that the walks over
// the tree end. Checked on each node after all nodes are linked.
bool Node_Z::LinksFormATree() const
{
    if (firstChild == this || parent == this || nextSibling == this || prevSibling == this)
        return false;
    if (firstChild != nullptr && (firstChild->parent != this || firstChild->prevSibling != nullptr))
        return false;
    if (prevSibling != nullptr && (prevSibling->nextSibling != this || prevSibling->parent != parent))
        return false;
    if (prevSibling == nullptr && parent != nullptr && parent->firstChild != this)
        return false;
    if (nextSibling != nullptr && (nextSibling->prevSibling != this || nextSibling->parent != parent))
        return false;
    int steps = 0;
    for (const Node_Z* node = parent; node != nullptr; node = node->parent)
        if (node == this || ++steps > kMaxLinkWalk)
            return false;
    steps = 0;
    for (const Node_Z* node = nextSibling; node != nullptr; node = node->nextSibling)
        if (node == this || ++steps > kMaxLinkWalk)
            return false;
    return true;
}

void Node_Z::PostLink()
{
    if (!LinksFormATree()) {
        LogF(kLogChannel, 0, ">? Node_Z %u: stored links do not form a tree, node cut loose", GetNameKey());
        parent = nullptr;
        firstChild = nullptr;
        prevSibling = nullptr;
        nextSibling = nullptr;
    }
    if (object != nullptr && (object->type == static_cast<uint16_t>(ObjectType::Light) ||
                              object->type == static_cast<uint16_t>(ObjectType::HFog)))
        InstanceDatas(false, false);
}

bool Node_Z::Mark()
{
    if (!ResourceObject_Z::Mark())
        return false;
    BaseObject_Z* references[] = {object, datas, firstChild, nextSibling, linkedObject, lightData, fogData,
                                  ownerHandle.Get(), extraObject0, extraObject1};
    for (BaseObject_Z* reference : references)
        if (reference != nullptr)
            reference->Mark();
    return true;
}
