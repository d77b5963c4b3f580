/*
 * Times the placing of suspension, look-at and wheel links for a group of vehicles. One skeleton
 * payload is written to bytes, and every vehicle loads it and fills its rig with two rows of links
 * whose nodes share a single mesh. That mesh answers the named points from constants, so no mesh
 * data is needed. The timed loop marks the links stale and sets them up for both levels of each
 * vehicle.
 */
#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// A link mesh that looks along +Z and carries a suspension's attach and limit points.
class BenchRigMesh : public NodeObject_Z {
public:
    BenchRigMesh()
    {
        type = static_cast<uint16_t>(ObjectType::Mesh);
        bounds[3] = 0.5f;
    }
    bool FindNamedSphere(uint32_t key, Sphere& out) const override
    {
        // The keys are made on the first call and then kept, so the timed calls compare numbers
        // and do not build keys from names.
        static const NameKey_Z lookAt = NameKeyOf("LOCAL_LOOKAT");
        static const NameKey_Z attach = NameKeyOf("LOCAL_ATTACH");
        static const NameKey_Z limit = NameKeyOf("LOCAL_LIMIT");
        if (key == lookAt)
            out = {{0.0f, -1.0f, 0.2f}, 0.0f};
        else if (key == attach)
            out = {{0.0f, 0.3f, 0.0f}, 0.0f};
        else if (key == limit)
            out = {{0.0f, 0.6f, 0.0f}, 0.2f};
        else
            return false;
        // True goes with a filled sphere; for an unknown key the branch above returns false and
        // leaves out untouched.
        return true;
    }
};

/// Bones ROOT, six wheel hubs below it and six chassis points above them.
SkelPayload MakeRigBenchPayload()
{
    SkelPayload payload;
    SkelPayload::Bone root;
    root.nameKey = NameKeyOf("ROOT");
    root.firstChild = 1;
    payload.bones.push_back(root);
    for (int i = 0; i < 12; ++i) {
        SkelPayload::Bone bone;
        bone.nameKey = NameKeyOf(("RIGBONE" + std::to_string(i)).c_str());
        bone.parent = 0;
        // Bone i is entry i + 1 of the payload, so its neighbours are entries i and i + 2, with -1
        // at both ends of the row.
        bone.prevSibling = i > 0 ? i : -1;
        bone.nextSibling = i < 11 ? i + 2 : -1;
        const float side = (i % 2) ? 1.0f : -1.0f;
        // Sides alternate with i and depth repeats every three bones, so bones i and i + 6 share x
        // and z: i = 1 is a hub at (1, -0.5, 1.5) and i = 7 the chassis point 0.9 above it.
        bone.localPosition = {side, i < 6 ? -0.5f : 0.4f, static_cast<float>(i % 3) * 1.5f};
        payload.bones.push_back(bone);
    }
    return payload;
}

/// One vehicle: its skeleton with two rows of six suspension links, six look-at links and six
/// wheel links, and the nodes they place.
struct BenchVehicle {
    Skel_Z skel;
    Node_Z node;
    // Held by pointer so that the node addresses stored in the rig stay good while the vector
    // grows.
    std::vector<std::unique_ptr<Node_Z>> parts;

    bool Build(const std::vector<uint8_t>& bytes, BenchRigMesh& mesh)
    {
        ByteReader cursor(bytes.data(), bytes.size());
        if (!skel.Load(cursor))
            return false;
        skel.LinkHandles();
        VehicleRig& rig = skel.GetRig();
        rig.rows.resize(2);
        // Used as an array in payload order: 0 is the root, 1 to 6 the hubs, 7 to 12 the chassis
        // points. The indices below fit only while kWheelCount is at most 6.
        BoneNode_Z* bones = skel.GetRoot();
        for (RigRow& row : rig.rows)
            for (int32_t w = 0; w < VehicleRig::kWheelCount; ++w) {
                row.wheels[w].node = NewPart(mesh);
                RigLink suspension;
                suspension.linkNode = NewPart(mesh);
                suspension.endB.bone = &bones[7 + w];
                suspension.firstExtraBone = &bones[1 + w];
                suspension.firstExtraWheel = w;
                row.links.push_back(suspension);
                RigLink arm;
                arm.linkNode = NewPart(mesh);
                arm.endB.bone = &bones[7 + w];
                // The arm runs to the hub of the next wheel, not its own, and the last wraps
                // round: w = 5 gives bone 1.
                arm.endA.bone = &bones[1 + (w + 1) % 6];
                row.links.push_back(arm);
            }
        return true;
    }
    Node_Z* NewPart(BenchRigMesh& mesh)
    {
        parts.push_back(std::make_unique<Node_Z>());
        parts.back()->object = &mesh;
        return parts.back().get();
    }
};

} // namespace

// A frame's local links of 8 vehicles at 2 levels of detail, every level stale as after a move.
static void BM_SetupLocalLinks(benchmark::State& state)
{
    Mat4x4Buffer_Z pool;
    gData.matrixBuffer1 = &pool;
    {
        AnimationManager_Z animations;
        gData.animationManager = &animations;
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        SkelLoad_Z::Write(writer, MakeRigBenchPayload());
        BenchRigMesh mesh;
        // Declared after the mesh, since the vehicles' parts point to it and must not outlive it.
        std::vector<std::unique_ptr<BenchVehicle>> vehicles;
        bool built = true;
        for (int i = 0; i < 8; ++i) {
            vehicles.push_back(std::make_unique<BenchVehicle>());
            // After one failure the later vehicles are left unbuilt. The error raised below then
            // keeps the timed loop from running over them.
            built = built && vehicles.back()->Build(bytes, mesh);
        }
        auto context = std::make_unique<DrawContext>();
        if (!built)
            state.SkipWithError("payload refused");
        for (auto _ : state) {
            for (auto& vehicle : vehicles)
                for (int32_t level = 0; level < 2; ++level) {
                    // Set again before each call, so that no call profits from links an earlier
                    // one brought up to date.
                    vehicle->skel.AddFlags(Skel_Z::kFlagAllLinksStale);
                    context->currentNode = &vehicle->node;
                    context->lodLevel = level;
                    vehicle->skel.SetupLocalLinks(*context, false, false);
                }
            benchmark::ClobberMemory();
        }
        // The vehicles go while both gData slots are still filled.
        vehicles.clear();
        gData.animationManager = nullptr;
    }
    gData.matrixBuffer1 = nullptr;
}
BENCHMARK(BM_SetupLocalLinks);
