/*
 * Times the two halves of drawing skinned characters: filling bone palettes, and queueing skin
 * batches on a renderer that draws nothing. A world object publishes the managers in gData and
 * makes objects by class name, including whole skeletons loaded from a payload written on the
 * spot. Each bench then sets up its own node and draw context and repeats one frame in the timed
 * loop.
 */
#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/SkelPc_Z.h"
#include "engine/anim/SkinPc_Z.h"
#include "engine/geometry/MeshPc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

template <class T>
BaseObject_Z* ConstructForSkinBench()
{
    return new T();
}

/// The managers a skin draw needs, in their gData slots while it lives.
struct SkinBenchWorld {
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    AnimationManager_Z animations;
    ClassManager_Z classes;

    SkinBenchWorld()
    {
        gData.matrixBuffer1 = &nodeMatrices;
        gData.matrixBuffer2 = &frameMatrices;
        gData.animationManager = &animations;
        classes.Init();
        gData.classManager = &classes;
        classes.RegisterClass(nullptr, "Object_Z", &ConstructForSkinBench<Object_Z>);
        classes.RegisterClass(nullptr, "Material_Z", &ConstructForSkinBench<Material_Z>);
        // The class goes by its general name, but the factory makes the PC type, so Make has to be
        // asked for MeshPc_Z under "Mesh_Z". The skeleton and the skin work the same way.
        classes.RegisterClass(nullptr, "Mesh_Z", &ConstructForSkinBench<MeshPc_Z>);
        classes.RegisterClass(nullptr, "Skel_Z", &ConstructForSkinBench<SkelPc_Z>);
        classes.RegisterClass(nullptr, "Skin_Z", &ConstructForSkinBench<SkinPc_Z>);
    }
    // Empties the slots before the members are destroyed, so that gData does not point to dying
    // managers. The members then go in reverse order, the class manager first and the matrix pools
    // last.
    ~SkinBenchWorld()
    {
        gData.classManager = nullptr;
        gData.animationManager = nullptr;
        gData.matrixBuffer1 = nullptr;
        gData.matrixBuffer2 = nullptr;
    }

    template <class T>
    T* Make(const char* className, const std::string& name)
    {
        // The cast gives null when the object is not a T, so the class name and the type have to
        // agree.
        return dynamic_cast<T*>(classes.Resolve(classes.NewNamedObject(NameKeyOf(className), NameKeyOf(name.c_str()))));
    }

    /// A chain of bones named BENCHBONE0... under one skeleton type per name, with one part and
    /// one material.
    SkelPc_Z* MakeSkeleton(const std::string& name, int bones)
    {
        SkelPayload payload;
        for (int i = 0; i < bones; ++i) {
            SkelPayload::Bone bone;
            bone.nameKey = NameKeyOf(("BENCHBONE" + std::to_string(i)).c_str());
            bone.parent = i - 1;
            bone.firstChild = i + 1 < bones ? i + 1 : -1;
            bone.localPosition = {0.0f, 0.1f, 0.0f};
            payload.bones.push_back(bone);
        }
        // The part is created before the skeleton that refers to it by key is loaded and linked.
        Make<Object_Z>("Object_Z", name + "PART")->flags = 0;
        payload.partKeys.push_back(NameKeyOf((name + "PART").c_str()));
        // Runs parallel to partKeys: the one part has a list holding the key of bone 0.
        payload.partBoneKeys.push_back({payload.bones[0].nameKey});
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        SkelLoad_Z::Write(writer, payload);
        SkelPc_Z* skeleton = Make<SkelPc_Z>("Skel_Z", name);
        ByteReader cursor(bytes.data(), bytes.size());
        skeleton->Load(cursor);
        skeleton->LinkHandles();
        skeleton->PostLink();
        return skeleton;
    }
};

} // namespace

/// Palette entries filled per second: 50 skeletons of 60 bones, each filled once a frame.
static void BM_SkelPcPaletteFill(benchmark::State& state)
{
    SkinBenchWorld world;
    std::vector<SkelPc_Z*> skeletons;
    for (int i = 0; i < 50; ++i)
        skeletons.push_back(world.MakeSkeleton("BENCHSKEL" + std::to_string(i), 60));
    Node_Z node;
    node.SetWorldMatrix(Mat4x4::Identity());
    DrawContext context;
    context.currentNode = &node;
    for (auto _ : state) {
        // A new frame number for every iteration, so that a fill counts as this frame's and not as
        // a repeat of the last one.
        ++gData.frameCounter;
        // The low bit of the counter, so the index swaps between 0 and 1 from frame to frame.
        context.packetFrameIndex = static_cast<uint8_t>(gData.frameCounter & 1);
        for (SkelPc_Z* skeleton : skeletons)
            skeleton->PrepareInstance(context);
        benchmark::DoNotOptimize(skeletons.front()->BonePalette.data());
    }
    state.SetItemsProcessed(state.iterations() * 50 * 60);
}
BENCHMARK(BM_SkelPcPaletteFill);

/// Batches queued per second on the null renderer: 100 skins of one sub-mesh with 4 batches of 8
/// bones each, drawn with one skeleton.
static void BM_SkinPcDrawBatches(benchmark::State& state)
{
    SkinBenchWorld world;
    NullRenderer_Z renderer;
    renderer.Init(800, 600);
    gData.renderer = &renderer;
    // 32 bones, since the four batches below use 8 apiece, numbered 0 to 31.
    SkelPc_Z* skeleton = world.MakeSkeleton("BENCHRIDER", 32);
    Material_Z* material = world.Make<Material_Z>("Material_Z", "SKIN");
    material->flags = 1;
    // The material is attached to the skeleton, which is passed to Draw, so the 100 skins share
    // it.
    skeleton->materials.Add(material->GetHandle());
    std::vector<SkinPc_Z*> skins;
    for (int s = 0; s < 100; ++s) {
        MeshPc_Z* mesh = world.Make<MeshPc_Z>("Mesh_Z", "BENCHMESH" + std::to_string(s));
        mesh->primitives.resize(4);
        SkinPc_Z* skin = world.Make<SkinPc_Z>("Skin_Z", "BENCHSKIN" + std::to_string(s));
        skin->subMeshes.Add(mesh->GetHandle());
        // One list for the one sub-mesh. Its four batches match the four primitives given to the
        // mesh above.
        skin->batchLists.resize(1);
        for (int k = 0; k < 4; ++k) {
            SkinBatch batch;
            // Batch k takes the bones from k * 8 on, so k = 2 gets 16 to 23; slots past the eighth
            // are filled with the end mark.
            for (int j = 0; j < SkinBatch::kBones; ++j)
                batch.bones[j] = j < 8 ? k * 8 + j : SkinBatch::kEnd;
            skin->batchLists[0].push_back(batch);
        }
        skins.push_back(skin);
    }
    Node_Z node;
    Mat4x4 matrix = Mat4x4::Identity();
    matrix.SetTranslation(Vec3f(0.0f, 0.0f, 10.0f));
    node.SetWorldMatrix(matrix);
    node.datas = skeleton;
    DrawContext context;
    context.currentNode = &node;
    for (auto _ : state) {
        renderer.BeginRender();
        for (SkinPc_Z* skin : skins) {
            // Set before each skin, so that a draw starts from full alpha whatever the one before
            // left in the context.
            context.drawAlpha = 1.0f;
            skin->Draw(context, skeleton);
        }
        renderer.EndRender(0.016f);
    }
    // One item is one batch, 400 per frame. The time includes beginning and ending the frame.
    state.SetItemsProcessed(state.iterations() * 100 * 4);
    // The node is a local that pointed to a skeleton held by the world, and the renderer is a
    // local too, so both links are cut before they go.
    node.datas = nullptr;
    gData.renderer = nullptr;
}
BENCHMARK(BM_SkinPcDrawBatches);
