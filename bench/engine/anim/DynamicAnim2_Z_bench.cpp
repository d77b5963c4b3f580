/*
 * Times the secondary motion of strap bones on models that are moved a little every frame. One
 * skeleton payload is written to bytes once, and each model loads its own copy from them, marks
 * its strap bones dynamic and gets a node and a dynamics object. The timed loop shifts the nodes
 * and updates the dynamics, so the straps keep having a movement to follow.
 */
#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/DynamicAnim2_Z.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDynBenchModels = 20;
constexpr int kDynBenchBones = 8;

/// A root carrying two straps of four bones each, every strap bone dynamic.
SkelPayload DynBenchSkeleton()
{
    SkelPayload payload;
    SkelPayload::Bone root;
    root.nameKey = NameKeyOf("HIPS");
    root.firstChild = 1;
    payload.bones.push_back(root);
    for (int i = 0; i < kDynBenchBones; ++i) {
        SkelPayload::Bone bone;
        bone.nameKey = NameKeyOf(("DYN" + std::to_string(i + 1)).c_str());
        const bool strapStart = i % 4 == 0;
        // Links are indices into payload.bones, where bone i of this loop sits at i + 1 because
        // the root holds 0, and -1 means none. So i = 2 is entry 3 with parent 2 and child 4, and
        // the strap starts are entries 1 and 5, siblings under the root.
        bone.parent = strapStart ? 0 : i;
        bone.firstChild = i % 4 == 3 ? -1 : i + 2;
        bone.nextSibling = i == 0 ? 5 : -1;
        bone.prevSibling = i == 4 ? 1 : -1;
        bone.localPosition = {0.0f, 0.0f, 0.3f};
        payload.bones.push_back(bone);
    }
    return payload;
}

} // namespace

// The secondary dynamics of 20 models with 8 dynamic bones each, one frame of 1/30 s.
static void BM_DynamicsModelsFrame(benchmark::State& state)
{
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    AnimationManager_Z animations;
    gData.matrixBuffer1 = &nodePool;
    gData.matrixBuffer2 = &framePool;
    gData.animationManager = &animations;
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    SkelLoad_Z::Write(writer, DynBenchSkeleton());
    std::vector<std::unique_ptr<Skel_Z>> models;
    std::vector<std::unique_ptr<Node_Z>> nodes;
    std::vector<std::unique_ptr<DynamicAnim2_Z>> dynamics;
    for (int m = 0; m < kDynBenchModels; ++m) {
        auto skel = std::make_unique<Skel_Z>();
        ByteReader cursor(bytes.data(), bytes.size());
        if (!skel->Load(cursor)) {
            state.SkipWithError("the bench skeleton does not load");
            break;
        }
        skel->LinkHandles();
        // The names match those of the payload, so each lookup finds its bone. The flags are set
        // before ReadParams gets the skeleton.
        for (int i = 0; i < kDynBenchBones; ++i)
            skel->FindBoneByKey(NameKeyOf(("DYN" + std::to_string(i + 1)).c_str()))->flags |= BoneNode_Z::kFlagDynamic;
        skel->UpdateBonesBelowRoot();
        auto node = std::make_unique<Node_Z>();
        auto secondary = std::make_unique<DynamicAnim2_Z>();
        // DYN1 to DYN8 take the dynamic slots of the bone-name table.
        secondary->ReadParams(skel.get());
        secondary->SetNode(node.get());
        models.push_back(std::move(skel));
        nodes.push_back(std::move(node));
        dynamics.push_back(std::move(secondary));
    }
    float x = 0.0f;
    for (auto _ : state) {
        // 0.05 units in 1/30 s is a steady 1.5 units per second, the same for all models.
        x += 0.05f;
        for (size_t m = 0; m < dynamics.size(); ++m) {
            nodes[m]->localPosition.x = x;
            dynamics[m]->Update(1.0f / 30.0f);
        }
    }
    state.SetItemsProcessed(state.iterations() * kDynBenchModels * kDynBenchBones);
    // The dynamics were handed plain pointers to the skeletons and nodes, so they go first, and
    // all three lists go before the gData slots are emptied.
    dynamics.clear();
    nodes.clear();
    models.clear();
    gData.animationManager = nullptr;
    gData.matrixBuffer2 = nullptr;
    gData.matrixBuffer1 = nullptr;
}
BENCHMARK(BM_DynamicsModelsFrame);
