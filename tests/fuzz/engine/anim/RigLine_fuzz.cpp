// Feeds arbitrary bytes as the user define of the root and a wheel bone of a small vehicle
// skeleton with named points and boxes, and builds its rig at two levels over a library that
// holds the meshes ARM and WHEEL (with the named points the local links read), then places both
// rows and damages the rig.

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/RigLibrary.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "tests/support/FuzzClassManager.h"
#include "tests/support/FuzzMatrixPools.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace {

/// A link mesh with every named point the local links ask for.
class RigFuzzMesh : public NodeObject_Z {
public:
    // The type tag marks the object as a mesh to code that reads it through the base class, and
    // the bounds get a reach of 1.
    RigFuzzMesh()
    {
        type = static_cast<uint16_t>(ObjectType::Mesh);
        bounds[3] = 1.0f;
    }
    // Answers from fixed values by key. An unknown key returns false and leaves the output as it
    // was; of the four known points, LOCAL_LIMIT alone has a radius other than zero (0.1).
    bool FindNamedSphere(uint32_t key, Sphere& out) const override
    {
        if (key == NameKeyOf("LOCAL_LOOKAT"))
            out = {{0.0f, -1.0f, 0.5f}, 0.0f};
        else if (key == NameKeyOf("LOCAL_ATTACH"))
            out = {{0.0f, 0.2f, 0.0f}, 0.0f};
        else if (key == NameKeyOf("LOCAL_LIMIT"))
            out = {{0.0f, 0.5f, 0.0f}, 0.1f};
        else if (key == NameKeyOf("LOCAL_LINK"))
            out = {{0.3f, 0.0f, 0.0f}, 0.0f};
        else
            return false;
        return true;
    }
    float MeasureSphereReach(const Sphere&) const override { return 0.5f; }
};

/// Knows two meshes; its clones are nodes it keeps for one run.
class RigFuzzLibrary : public RigLibrary {
public:
    RigFuzzMesh mesh;
    // Held by pointer so that growth of the vector does not move a node already handed out.
    // Declared after the mesh, so the nodes go first, while the mesh they point to still exists.
    std::vector<std::unique_ptr<Node_Z>> clones;

    bool HasObject(NameKey_Z key, uint16_t) const override { return key == NameKeyOf("ARM") || key == NameKeyOf("WHEEL"); }
    // ARM and WHEEL both yield a new node on the one shared mesh, and any other key yields null.
    // The caller gets a bare pointer; the library keeps ownership, so the node lasts only as long
    // as the library.
    Node_Z* CloneObjectNode(NameKey_Z key, Node_Z*) override
    {
        if (!HasObject(key, kAnyType))
            return nullptr;
        clones.push_back(std::make_unique<Node_Z>());
        clones.back()->object = &mesh;
        return clones.back().get();
    }
    Node_Z* CloneLightNode(NameKey_Z, Node_Z*) override { return nullptr; }
};

// Builds the skeleton through the writer that pairs with the loader, so the stored layout is not
// repeated here.
std::vector<uint8_t> RigFuzzSkeletonBytes()
{
    SkelPayload payload;
    const char* names[] = {"ROOT", "LEFTHAND", "RIGHTHAND"};
    for (int32_t i = 0; i < 3; ++i) {
        SkelPayload::Bone bone;
        bone.nameKey = NameKeyOf(names[i]);
        bone.parent = i == 0 ? -1 : 0;
        payload.bones.push_back(bone);
    }
    // The sibling links must agree with the parent indices set above: bone 0 leads to bone 1, bone
    // 1 to bone 2, and bone 2 back to bone 1.
    payload.bones[0].firstChild = 1;
    payload.bones[1].nextSibling = 2;
    payload.bones[2].prevSibling = 1;
    // Both bones store the same key, so one input text is read once as the root's define and once
    // as the LEFTHAND bone's.
    payload.bones[0].userDefineKey = NameKeyOf("RIGFUZZ");
    payload.bones[1].userDefineKey = NameKeyOf("RIGFUZZ");
    SkelPayload::Sphere point;
    point.nameKey = NameKeyOf("P0");
    point.boneKey = NameKeyOf("ROOT");
    payload.spheresB.push_back(point);
    SkelPayload::Box box;
    box.nameKey = NameKeyOf("CAGE");
    box.boneKey = NameKeyOf("ROOT");
    payload.boxes.push_back(box);
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    SkelLoad_Z::Write(writer, payload);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzMatrixPools pools;
    static AnimationManager_Z animations;
    gData.animationManager = &animations;
    ClassManager_Z& classes = FuzzClassManager({{"UserDefine_Z", &Construct<UserDefine_Z>}});
    static const std::vector<uint8_t> skeleton = RigFuzzSkeletonBytes();
    // Made before the skeleton loads and links, under the key its bones store, so that the key
    // names a live object.
    const Handle_Z define = classes.NewNamedObject(NameKeyOf("UserDefine_Z"), NameKeyOf("RIGFUZZ"));
    // The length is passed along, so the input needs no ending zero and may hold zeros inside.
    static_cast<UserDefine_Z*>(classes.Resolve(define))
        ->SetText(std::string_view(reinterpret_cast<const char*>(data), size));
    {
        // This inner scope ends before the define is deleted, so the skeleton never outlives it.
        Skel_Z skel;
        ByteReader cursor(skeleton.data(), skeleton.size());
        if (skel.Load(cursor)) {
            skel.LinkHandles();
            RigFuzzLibrary library;
            Node_Z vehicle;
            vehicle.SetRotation({1.0f, 2.0f, 3.0f}, Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 0.3f));
            skel.SetupRig(&vehicle, 0, &library);
            skel.SetupRig(&vehicle, 1, &library);
            auto context = std::make_unique<DrawContext>();
            for (int32_t level = 0; level < 2; ++level) {
                // Set on each pass, so that level 1 also starts with its links marked stale,
                // whatever the placement of level 0 did to the flag.
                skel.AddFlags(Skel_Z::kFlagAllLinksStale);
                context->currentNode = &vehicle;
                context->lodLevel = level;
                skel.SetupLocalLinks(*context, true, true);
            }
            // The sphere is centred on the point given to the vehicle above, so the damage falls
            // around it.
            skel.ApplyRigDamage(Sphere{{1.0f, 2.0f, 3.0f}, 2.0f}, 5.0f, 1.0f);
        }
    }
    // Runs even when the skeleton was refused, since the next run makes an object with the same
    // name.
    classes.Delete(define, false);
    return 0;
}
