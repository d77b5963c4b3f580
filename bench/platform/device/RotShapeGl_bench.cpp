// Rotating-shape points drawn per second through the device renderer on OpenGL (llvmpipe on a
// headless EGL context when there is no display): one shape of 10,000 camera-facing cards in a
// 100 x 100 grid before the camera, recorded, sorted and executed once a frame (one record and one
// packet a point, each drawing the device's unit quad), every frame ending with a read-back of the
// back buffer so that the driver's queued work is counted.

#include "tests/platform/device/FixedCameraLink.h"
#include "engine/geometry/RotShapePc_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/PlatformFile.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/os/WinFile_Z.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Measures how many rotating-shape points the renderer can draw per second. The benchmark points
// the global gData at objects on its own stack, registers two class constructors, builds one shape
// through the class manager and hangs it on a node. Each frame then begins rendering, selects the
// viewport, lets the shape record its points, executes them and reads the picture back. Teardown
// clears the globals again before the objects behind them are destroyed.
constexpr uint32_t kGlShapePoints = 10000;
// Points per row. With 10,000 points this gives rows 0 to 99; raising the point count alone adds
// rows upwards and makes the grid taller, not denser.
constexpr uint32_t kGlShapeSide = 100;
constexpr int32_t kGlShapeWidth = 128;
constexpr int32_t kGlShapeHeight = 96;

BaseObject_Z* ConstructMaterialForGlShapes()
{
    return new Material_Z();
}

BaseObject_Z* ConstructShapeForGlShapes()
{
    return new RotShapePc_Z();
}

void BM_RotShapePointsOnGl(benchmark::State& state)
{
    WinFile_Z files{[](int) {}};
    // The previous file layer is kept and put back as the last step, because files lives on this
    // stack frame and must not stay installed after it.
    PlatformFile* previousFiles = SetPlatformFile(&files);
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    gData.matrixBuffer1 = &nodeMatrices;
    gData.matrixBuffer2 = &frameMatrices;
    ClassManager_Z classes;
    classes.Init();
    // The inner block below makes the renderer, its adapters and the camera link die before the
    // class manager and matrix buffers declared out here.
    gData.classManager = &classes;
    {
        GlAdapterSource adapters{nullptr};
        FixedCameraLink link;
        link.camera.farPlane = 200.0f;
        D3D_Renderer_Z renderer;
        D3D_Renderer_Z::Environment env;
        env.adapters = &adapters;
        env.wait = [](uint32_t) {};
        env.shaderFolder = RIDGE_SHADER_FOLDER;
        renderer.SetEnvironment(env);
        // A failed creation takes a branch instead of returning, so that the closing and resetting
        // at the end run in that case too.
        if (!renderer.CreateDevice(kGlShapeWidth, kGlShapeHeight, 0, true)) {
            state.SkipWithError("no OpenGL 3.3 context");
        } else {
            gData.renderer = &renderer;
            renderer.SetSceneObjectLink(&link);
            Viewport_Z& viewport = renderer.GetViewport(0);
            viewport.SetRect(0, 0, kGlShapeWidth, kGlShapeHeight);
            viewport.projection[Viewport_Z::kScreenScaleX] = 1.0f;
            viewport.projection[Viewport_Z::kScreenScaleY] = 0.75f;
            // Registration has to come before NewNamedObject, which is asked for these classes by
            // the keys of the same names.
            classes.RegisterClass(nullptr, "Material_Z", &ConstructMaterialForGlShapes);
            classes.RegisterClass(nullptr, "RotShape_Z", &ConstructShapeForGlShapes);
            auto* shape = dynamic_cast<RotShapePc_Z*>(
                classes.Resolve(classes.NewNamedObject(NameKeyOf("RotShape_Z"), NameKeyOf("FIELD"))));
            const Handle_Z card = classes.NewNamedObject(NameKeyOf("Material_Z"), NameKeyOf("CARD"));
            shape->materials.Add(card);
            shape->spriteVariant = 1;
            // Point i sits at column i % 100 and row i / 100: point 250 is column 50, row 2, so x
            // = 0 and y = -24. The whole grid spans x from -50 to 49 and y from -25 to 24.5.
            for (uint32_t i = 0; i < kGlShapePoints; ++i) {
                shape->points.Add(Vec3f(static_cast<float>(i % kGlShapeSide) - 50.0f,
                                        static_cast<float>(i / kGlShapeSide) * 0.5f - 25.0f, 0.0f));
                shape->pointWords.Add(0);
                // Two vectors go in for every point, so those of point i are entries 2i and 2i +
                // 1, while points and pointWords advance by one.
                shape->frames.Add(Vec3f(0.3f, 0.0f, 0.0f));
                shape->frames.Add(Vec3f(0.0f, 0.4f, 0.0f));
            }
            Node_Z node;
            Mat4x4 matrix = Mat4x4::Identity();
            // The points themselves lie at z = 0; the node moves the field to z = 60, a smaller
            // distance than the far plane of 200.
            matrix.SetTranslation(Vec3f(0.0f, 0.0f, 60.0f));
            node.SetWorldMatrix(matrix);
            node.object = shape;
            // Declared inside this branch so that the surface is released before renderer.Close()
            // runs. If its creation fails the pointer stays null and frames run without the
            // read-back.
            std::unique_ptr<host::GfxSurface> copy;
            host::GfxDevice& device = *renderer.GetDevice();
            device.CreateOffscreenPlainSurface(kGlShapeWidth, kGlShapeHeight, host::GfxFormat::A8R8G8B8,
                                               host::GfxPool::SystemMem, copy);
            const auto frame = [&] {
                renderer.BeginRender();
                renderer.DrawViewport(0, 0.0f);
                DrawContext context;
                context.currentNode = &node;
                context.viewportIndex = 0;
                // Read inside the frame, after BeginRender, rather than once outside the loop, so
                // the context carries the renderer's current index.
                context.packetFrameIndex = renderer.GetPacketFrameIndex();
                context.distanceFlags = DrawContext::kExactDistance;
                shape->Draw(context, nullptr);
                renderer.EndRender(0.02f);
                if (copy)
                    device.GetRenderTargetData(*device.GetBackBuffer(), *copy);
            };
            frame();    // warm-up: programs, packet pools, record lists and sort arrays
            for (auto _ : state)
                frame();
            // kIsRate divides the total by the elapsed time: 50 iterations in 2 s report 250,000
            // points/s.
            state.counters["points/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kGlShapePoints,
                                                            benchmark::Counter::kIsRate);
            state.counters["executed"] = static_cast<double>(renderer.GetExecutedRecordCount());
            node.object = nullptr;
            shape->materials.Clear();
        }
        // Reached with or without a device, and while adapters and link are still alive.
        renderer.Close();
        gData.renderer = nullptr;
    }
    gData.classManager = nullptr;
    gData.matrixBuffer1 = nullptr;
    gData.matrixBuffer2 = nullptr;
    SetPlatformFile(previousFiles);
}
// Wall-clock time is used because llvmpipe rasterises on its own threads, whose work the main
// thread's CPU time would leave out.
BENCHMARK(BM_RotShapePointsOnGl)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
