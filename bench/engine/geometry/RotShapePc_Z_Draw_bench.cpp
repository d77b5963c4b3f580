/*
 * Times RotShapePc_Z::Draw with a null renderer, so what is measured is the processor's share of
 * drawing. The benchmark function puts the matrix buffers, class manager and renderer into gData,
 * fills one shape directly through its arrays, and then draws it once per iteration between
 * BeginRender and EndRender. Setup and teardown stay outside the timed loop.
 */
#include "engine/geometry/RotShapePc_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"

#include <benchmark/benchmark.h>

namespace {

BaseObject_Z* ConstructMaterialForShapeBench()
{
    return new Material_Z();
}

BaseObject_Z* ConstructShapeForShapeBench()
{
    return new RotShapePc_Z();
}

constexpr uint32_t kShapeBenchPoints = 10000;

} // namespace

/// Rotating-shape points recorded per second on the null renderer: one shape of 10,000 cards over
/// two materials (opaque and translucent), drawn once a frame.
static void BM_RotShapePcDrawPointsNullRenderer(benchmark::State& state)
{
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    gData.matrixBuffer1 = &nodeMatrices;
    gData.matrixBuffer2 = &frameMatrices;
    ClassManager_Z classes;
    classes.Init();
    gData.classManager = &classes;
    {
        // The inner block makes the renderer and the node go out of scope while the class manager
        // and matrix buffers are still in their gData slots, which are cleared after it.
        NullRenderer_Z renderer;
        renderer.Init(800, 600);
        renderer.SetSplitType(1);
        gData.renderer = &renderer;
        classes.RegisterClass(nullptr, "Material_Z", &ConstructMaterialForShapeBench);
        classes.RegisterClass(nullptr, "RotShape_Z", &ConstructShapeForShapeBench);
        auto* shape =
            dynamic_cast<RotShapePc_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("RotShape_Z"), NameKeyOf("S"))));
        const uint32_t flags[] = {1, Material_Z::kFlagTransparent};
        const char* names[] = {"CARD", "GLASS"};
        for (int i = 0; i < 2; ++i) {
            const Handle_Z handle = classes.NewNamedObject(NameKeyOf("Material_Z"), NameKeyOf(names[i]));
            dynamic_cast<Material_Z*>(classes.Resolve(handle))->flags = flags[i];
            shape->materials.Add(handle);
        }
        for (uint32_t i = 0; i < kShapeBenchPoints; ++i) {
            // Lays the points out as a 100 by 100 grid in the XZ plane: point 1,234 lands at x =
            // 34, z = 12.
            shape->points.Add(Vec3f(static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)));
            // The first 5,000 points get word 0 and the rest word 1, matching the order in which
            // the two materials were added.
            shape->pointWords.Add(i < kShapeBenchPoints / 2 ? 0u : 1u);
            // Two vectors go in per point, so those of point i sit at 2i and 2i + 1 and the array
            // must stay twice as long as points.
            shape->frames.Add(Vec3f(1.0f, 0.0f, 0.0f));
            shape->frames.Add(Vec3f(0.0f, 1.0f, 0.0f));
        }
        Node_Z node;
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(Vec3f(0.0f, 0.0f, 25.0f));
        node.SetWorldMatrix(matrix);
        node.object = shape;
        DrawContext context;
        context.currentNode = &node;
        for (auto _ : state) {
            renderer.BeginRender();
            renderer.SetCurrentViewport(0);
            shape->Draw(context, nullptr);
            renderer.EndRender(0.0f);
            benchmark::DoNotOptimize(renderer.GetRecordCount());
        }
        node.object = nullptr;
        state.SetItemsProcessed(state.iterations() * kShapeBenchPoints);
        // The shape outlives this block, because the class manager is destroyed only when the
        // function returns. Its material handles are dropped here, while that manager can still be
        // reached through gData.
        shape->materials.Clear();
        renderer.Close();
        gData.renderer = nullptr;
    }
    gData.classManager = nullptr;
    gData.matrixBuffer1 = nullptr;
    gData.matrixBuffer2 = nullptr;
}
BENCHMARK(BM_RotShapePcDrawPointsNullRenderer)->Unit(benchmark::kMillisecond);
