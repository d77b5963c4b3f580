/*
 * Times a frame in which one shared level-of-detail object is drawn for many nodes at growing
 * distance. The object and its three meshes are made through a local class manager, and the nodes
 * only point at it. Each iteration is one BeginRender and EndRender pair around all the draws,
 * with the context naming the current node before each one. The globals refer to locals, so they
 * are set before the objects are made and cleared at the end.
 */
#include "engine/geometry/LodData_Z.h"
#include "engine/geometry/Lod_Z.h"
#include "engine/geometry/MeshPc_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/Node_Z.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

BaseObject_Z* ConstructLodForBench() { return new Lod_Z(); }
BaseObject_Z* ConstructLodMeshForBench() { return new MeshPc_Z(); }

} // namespace

/// Level choice and draw of 10,000 level-of-detail nodes of three mesh levels (one primitive each)
/// spread from 1 to 100 units of the camera, on the null renderer: nodes per second.
static void BM_LodChooseAndDraw10000Nodes(benchmark::State& state)
{
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    gData.matrixBuffer1 = &nodeMatrices;
    gData.matrixBuffer2 = &frameMatrices;
    ClassManager_Z classes;
    classes.Init();
    gData.classManager = &classes;
    NullRenderer_Z renderer;
    renderer.Init(640, 480);
    gData.renderer = &renderer;
    classes.RegisterClass(nullptr, "Lod_Z", &ConstructLodForBench);
    // The name is "Mesh_Z" but the constructor makes a MeshPc_Z, which is why the cast to MeshPc_Z
    // below succeeds.
    classes.RegisterClass(nullptr, "Mesh_Z", &ConstructLodMeshForBench);
    auto* lod = dynamic_cast<Lod_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("Lod_Z"), NameKeyOf("LOD"))));
    const char* names[] = {"NEAR", "MIDDLE", "FAR"};
    for (const char* name : names) {
        auto* mesh = dynamic_cast<MeshPc_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("Mesh_Z"), NameKeyOf(name))));
        mesh->primitives.emplace_back();
        mesh->primitives.back().primitiveCount = 1;
        // Levels are added by handle in the order of the names, so index 0 is NEAR and index 2 is
        // FAR.
        lod->levels.Add(mesh->GetHandle());
    }
    constexpr int kNodes = 10000;
    {
        std::vector<std::unique_ptr<Node_Z>> nodes;
        for (int i = 0; i < kNodes; ++i) {
            auto& node = nodes.emplace_back(std::make_unique<Node_Z>());
            Mat4x4 matrix = Mat4x4::Identity();
            // The float operand makes the division a float one, so the nodes spread evenly: i = 0
            // gives z = 1, i = 5000 gives 50.5 and i = 9999 just under 100.
            matrix.SetTranslation(Vec3f(0.0f, 0.0f, 1.0f + 99.0f * static_cast<float>(i) / kNodes));
            node->SetWorldMatrix(matrix);
            // Set by hand around the node's new position; it has to follow the matrix if the
            // placement changes.
            node->bounds = Sphere{matrix.Translation(), 4.0f};
            node->object = lod;
        }
        DrawContext context;
        for (auto _ : state) {
            renderer.BeginRender();
            for (auto& node : nodes) {
                // All nodes share the one object, so this pointer is what tells one draw from the
                // next.
                context.currentNode = node.get();
                lod->Draw(context, nullptr);
            }
            renderer.EndRender(0.0f);
        }
        // The object was made through the class manager, not by the nodes. Clearing the pointers
        // means no node is destroyed while still referring to it.
        for (auto& node : nodes)
            node->object = nullptr;
    }
    // An iteration is a whole frame, so the item rate is per node and includes a share of the
    // frame's begin and end.
    state.SetItemsProcessed(state.iterations() * kNodes);
    gData.renderer = nullptr;
    gData.classManager = nullptr;
    gData.matrixBuffer1 = nullptr;
    gData.matrixBuffer2 = nullptr;
}
BENCHMARK(BM_LodChooseAndDraw10000Nodes);
