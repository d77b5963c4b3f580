#pragma once

#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>

class DrawContext;
class Node_Z;
class Object_Z;
struct MoveHit;

/// The data half that placeable objects share between nodes (light data, fog data...). Owned by
/// the class manager; main thread.
class ObjectDatas_Z : public ResourceObject_Z {
public:
    static constexpr uint32_t kFlagFromFile = 0x1u;     ///< read from a file; cleared on copies
    static constexpr uint32_t kFlagsOwner = 0x6u;       ///< set and cleared together by the owners
    /// Bit 12 + n: light n does not light the nodes that use this data.
    static constexpr uint32_t kFirstUnlitBit = 12;
    /// The record draws itself (HookA) in the world's scene pass.
    static constexpr uint32_t kFlagDrawsItself = 0x100u;
    /// Bit 12 + n also hides the record from viewport n; bit 1 hides it from every viewport.
    static constexpr uint32_t kFlagHiddenEverywhere = 0x2u;
    static constexpr uint32_t kFirstHiddenViewportBit = 12;
    /// The two surface marks of the ground under a mover's node (from its ground probe).
    static constexpr uint32_t kGroundMarkA = 0x20u;
    static constexpr uint32_t kGroundMarkB = 0x40u;
    /// Asks the rigid body of the node to take part in collisions again; the body clears it.
    static constexpr uint32_t kFlagCollisionReset = 0x400u;

    /// Reads the 32-bit flags word; false, logged and unchanged when the bytes run short.
    bool Load(ByteReader& cursor) override;

    /// Called when a node takes this data as its own copy (index -1).
    virtual void AttachToNode(Node_Z* node, Object_Z* object, int32_t index);
    virtual void SetOwner(Object_Z* object, uint32_t value);
    /// Copies flags (without kFlagFromFile) and the name key into the ObjectDatas_Z of out; the
    /// data classes first create their own copy under this name key and store its handle in out.
    virtual void Clone(Handle_Z& out, Handle_Z owner);
    /// Whether the object's RequestStream gives it.
    virtual bool RequestStreamOf(BaseObject_Z& object, float priority);
    virtual uint32_t GetStreamStateOf(BaseObject_Z& object);
    /// Prepares the object's level of detail (levelWord from the draw context, level and second
    /// from the object's ComputeDrawFade); -1 when there is nothing to prepare, as here.
    virtual int32_t QueryA(Object_Z* object, int32_t levelWord, int32_t level, float second, float distance);
    /// Draws the record itself (the records whose flags have kFlagDrawsItself); nothing here.
    virtual void HookA(DrawContext& context);
    /// Tells a record out of view the level its object chose, with the object's factor; 0 here.
    virtual int32_t QueryB(int32_t level, float second, float factor);
    /// Hides and locks the part of that name key (skeletons); false here and when there is none.
    virtual bool HideAndLockPart(NameKey_Z key);
    /// Binds the record of a skinned object to the skeleton that drives it, the skinned node
    /// given; nothing here (the skin records bind themselves).
    virtual void BindSkin(Node_Z& skinNode);
    /// The ground effect of a mover's ground probe: the instances that ask for it take the
    /// ground hit; nothing here.
    virtual void ApplyGroundEffect(const MoveHit& ground, float dt);
    /// The bone count of a skeleton instance; 0 for data without bones.
    virtual int32_t GetBoneCount();
    /// The bone's position and rotation in the skeleton's (its node's) space; false outside.
    virtual bool GetBoneTransform(int32_t index, Vec3f& position, Quat& rotation);

    uint32_t GetFlags() const { return flags; }
    void SetFlags(uint32_t word) { flags = word; }
    void AddFlags(uint32_t bits) { flags |= bits; }
    void RemoveFlags(uint32_t bits) { flags &= ~bits; }
    void SetOwnerFlags() { flags |= kFlagsOwner; }
    void ClearOwnerFlags() { flags &= ~kFlagsOwner; }

    /// Where the ground probe of the node's mover last found the ground.
    Vec3f groundPoint;

private:
    uint32_t flags = kFlagFromFile;
};
