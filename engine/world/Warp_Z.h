#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/HandleList.h"
#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>

class DrawContext;
class UserObject3D_Z;

/// A world's warp: a node tree with a box of its own, drawn first in the world's draw as its
/// environment with near and far distances of its own. It keeps six face resources, its root
/// node, its further objects (the node animations) and the nodes of the root's tree, rebuilt
/// when the tree changes. Named by the world's resources block; owned by the class manager;
/// main thread. World units.
class Warp_Z : public ResourceObject_Z {
public:
    static constexpr int kResources = 6;
    static constexpr int kCorners = 8;
    /// Bytes of the stored warp block: the flag word, the eight corners and three floats.
    static constexpr size_t kBlockBytes = 112;
    /// Flag bits: the nodes are not drawn; together with a missing root or the face bits, the
    /// warp is not drawn at all; the six face bits hide faces 0 to 5.
    static constexpr uint32_t kFlagNoNodes = 0x100;
    static constexpr uint32_t kFlagHideWithoutRoot = 0x80;
    static constexpr uint32_t kFaceHideBits = 0x3F;

    /// Reads the warp block, six face keys, the root key and a count of further object keys,
    /// each count checked against what is left; false, logged and unchanged on failure.
    bool Load(ByteReader& cursor) override;
    /// Every stored key becomes the handle of the object of that name, or null.
    void LinkHandles() override;
    /// Each face takes the material that its face object is (none when it is not a material).
    void PostLink() override;
    /// Marks the face resources, the further objects and the root that resolve.
    bool Mark() override;

    /// Once a frame: lights a newly attached root with the system's sun and, when the root's
    /// tree changed, updates it and collects its nodes again.
    void Update();
    /// Advances every live node animation of the warp, then evaluates each.
    void Animate(float dt);
    /// Evaluates every live node animation once more onto its node.
    void ResetAnims();

    /// Hook for the platform's form; nothing here.
    virtual void Hook();
    /// The user object of a pass (viewport index 0 to 3), flushed after the nodes; none here.
    virtual UserObject3D_Z* GetUserObject(int32_t pass);
    /// The warp's draw as the world's environment; nothing in this form.
    virtual void Draw(DrawContext& context);

    Handle_Z resources[kResources];
    Handle_Z faceMaterials[kResources];
    Handle_Z root;
    HandleList nodeAnims;
    uint32_t flags = 0;
    Vec3f corners[kCorners];
    float factor = 1.0f;
    uint32_t word = 0;
    float distance = 50.0f;
    DynArray_Z<Handle_Z, 32> nodes;
};
