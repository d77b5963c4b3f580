/*
 * Times the draw call of one mesh whose primitives are split evenly over four materials with
 * different flags. The renderer behind the global pointer is a stub that hands out record numbers,
 * so little beyond the mesh's own choice and queueing work is measured. Mesh and materials are
 * made through a local class manager and linked by handle, which needs the globals and class
 * registrations in place first.
 */
#include "engine/geometry/MeshPc_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"

#include <benchmark/benchmark.h>

namespace {

BaseObject_Z* ConstructMaterialForDrawBench()
{
    return new Material_Z();
}

BaseObject_Z* ConstructMeshForDrawBench()
{
    return new MeshPc_Z();
}

/// A renderer that only counts the records it is asked for, so that the mesh's own work is timed.
class CountingDrawRenderer : public Renderer_Z {
public:
    // Returns the count before raising it, so records are numbered 0, 1, 2 and so on. The count is
    // not reset between iterations and keeps growing over the run.
    int32_t BeginDrawRecord(PrimitiveRecord*, uint8_t) override { return records++; }
    int32_t records = 0;
};

} // namespace

/// Primitives queued per second by a mesh of 64 primitives over four materials (opaque, a
/// type-18 blended one, a default-rule one and a hidden one), as one node's draw.
static void BM_MeshPcDrawPrimitives(benchmark::State& state)
{
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    gData.matrixBuffer1 = &nodeMatrices;
    gData.matrixBuffer2 = &frameMatrices;
    ClassManager_Z classes;
    classes.Init();
    gData.classManager = &classes;
    CountingDrawRenderer renderer;
    gData.renderer = &renderer;
    classes.RegisterClass(nullptr, "Material_Z", &ConstructMaterialForDrawBench);
    classes.RegisterClass(nullptr, "Mesh_Z", &ConstructMeshForDrawBench);
    auto* mesh = dynamic_cast<MeshPc_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("Mesh_Z"), NameKeyOf("M"))));
    // Flags, names and material indices go by position: entry i here belongs to name i below and
    // to the primitives with materialIndex i.
    const uint32_t materialFlags[] = {1, 18 | MeshPc_Z::kMaterialBlended, 3, 1 | MeshPc_Z::kMaterialHidden};
    const char* materialNames[] = {"OPAQUE", "BLENDED", "DEFAULT", "HIDDEN"};
    for (int i = 0; i < 4; ++i) {
        const Handle_Z handle = classes.NewNamedObject(NameKeyOf("Material_Z"), NameKeyOf(materialNames[i]));
        // The cast relies on the registration above; a handle that did not resolve to a Material_Z
        // would give null here.
        dynamic_cast<Material_Z*>(classes.Resolve(handle))->flags = materialFlags[i];
        mesh->materials.Add(handle);
    }
    for (int i = 0; i < 64; ++i) {
        PrimitiveRecord primitive;
        // Sixteen primitives in a row share a material: 0 to 15 use index 0, 16 to 31 index 1, and
        // 48 to 63 index 3, the hidden one.
        primitive.materialIndex = static_cast<int16_t>(i / 16);
        mesh->primitives.push_back(primitive);
    }
    {
        Node_Z node;
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(Vec3f(0.0f, 0.0f, 25.0f));
        node.SetWorldMatrix(matrix);
        node.object = mesh;
        DrawContext context;
        context.currentNode = &node;
        for (auto _ : state) {
            mesh->Draw(context, nullptr);
            // Reading the stub's counter keeps the draws' effect observable to the optimizer.
            benchmark::DoNotOptimize(renderer.records);
        }
        // The node only borrows the mesh, so the pointer is cleared before the node is destroyed.
        node.object = nullptr;
    }
    // Counts all 64 primitives per draw, including those of the hidden material, whether or not a
    // record was begun for them.
    state.SetItemsProcessed(state.iterations() * 64);
    // The handles are dropped while gData.classManager is still set; the globals are cleared only
    // afterwards.
    mesh->materials.Clear();
    gData.renderer = nullptr;
    gData.classManager = nullptr;
    gData.matrixBuffer1 = nullptr;
    gData.matrixBuffer2 = nullptr;
}
BENCHMARK(BM_MeshPcDrawPrimitives);
