/*
 * Times ObjectsGameClip_Z::Update over a grid of moving objects and animated nodes, with one
 * camera node set on the renderer's first viewport. The benchmark swaps its own pools, class
 * manager, scheduler and renderer into gData, builds the scene through the class manager and puts
 * the old globals back at the end. Before each update it sets the drawn flag on half the moving
 * nodes, standing in for the drawing code, and that marking is part of the measured time.
 */
#include "engine/play/ObjectsGameClip_Z.h"

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/ObjectsGame_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/world/Camera_Z.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// One update of a game's clipped object lists over 2,000 moving objects (half of them drawn last
// frame) and 2,000 animated nodes, seen by one camera.
void BM_ClipUpdate(benchmark::State& state)
{
    constexpr int kCount = 2000;
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ClassManager_Z classes;
    classes.Init();
    classes.RegisterClass(nullptr, "Node_Z", &Construct<Node_Z>);
    classes.RegisterClass(nullptr, "Camera_Z", &Construct<Camera_Z>);
    classes.RegisterClass(nullptr, "Agent_Z", &Construct<Agent_Z>);
    classes.RegisterClass(nullptr, "ObjectMove_Z", &Construct<ObjectMove_Z>);
    classes.RegisterClass(nullptr, "ObjectsGame_Z", &Construct<ObjectsGame_Z>);
    classes.RegisterClass(nullptr, "ObjectsGameClip_Z", &Construct<ObjectsGameClip_Z>);
    ManipulatorManager_Z scheduler;
    Renderer_Z renderer;
    // The previous globals are kept so that other benchmarks in the same process find them
    // unchanged afterwards.
    Mat4x4Buffer_Z* previousPools[2] = {gData.matrixBuffer1, gData.matrixBuffer2};
    ClassManager_Z* previousClasses = gData.classManager;
    ManipulatorManager_Z* previousScheduler = gData.manipulatorManager;
    Renderer_Z* previousRenderer = gData.renderer;
    gData.matrixBuffer1 = &nodePool;
    gData.matrixBuffer2 = &framePool;
    gData.classManager = &classes;
    gData.manipulatorManager = &scheduler;
    gData.renderer = &renderer;
    renderer.Init(640, 480);
    {
        // Every handle made is recorded here, so that the whole scene can be deleted before the
        // inner block ends, while gData still points at this benchmark's managers.
        std::vector<Handle_Z> made;
        auto make = [&](const char* className) {
            made.push_back(classes.NewObject(NameKeyOf(className), 0));
            return classes.Resolve(made.back());
        };
        auto* lists = static_cast<ObjectsGame_Z*>(make("ObjectsGame_Z"));
        auto* clip = static_cast<ObjectsGameClip_Z*>(make("ObjectsGameClip_Z"));
        clip->SetObjectsGame(lists->GetHandle());
        clip->SetViews(1, 0);
        auto* cameraNode = static_cast<Node_Z*>(make("Node_Z"));
        cameraNode->SetObject(static_cast<Camera_Z*>(make("Camera_Z")));
        renderer.GetViewport(0).camera = cameraNode->GetHandle();
        for (int i = 0; i < kCount; ++i) {
            // The grid has 100 columns and 20 rows, 10 apart. Object 250, for example, lands at x
            // = 500, z = 20.
            const float x = static_cast<float>(i % 100) * 10.0f;
            const float z = static_cast<float>(i / 100) * 10.0f;
            auto* node = static_cast<Node_Z*>(make("Node_Z"));
            node->bounds = {{x, 0.0f, z}, 1.0f};
            auto* agent = static_cast<Agent_Z*>(make("Agent_Z"));
            agent->SetNode(node->GetHandle());
            // The distances are given as squares. Sleeping at 400 and waking at 300 leaves a band
            // between the two thresholds.
            agent->sleepDistance = 400.0f * 400.0f;
            agent->wakeDistance = 300.0f * 300.0f;
            auto* move = static_cast<ObjectMove_Z*>(make("ObjectMove_Z"));
            move->SetNode(node->GetHandle());
            lists->AddObject(move->GetHandle());

            // The animated nodes get no mover and go into the list through AddNode, at the same x
            // and z as the moving one but 5 higher.
            auto* animated = static_cast<Node_Z*>(make("Node_Z"));
            animated->bounds = {{x, 5.0f, z}, 2.0f};
            auto* animatedAgent = static_cast<Agent_Z*>(make("Agent_Z"));
            animatedAgent->SetNode(animated->GetHandle());
            animatedAgent->sleepDistance = 400.0f * 400.0f;
            lists->AddNode(animated->GetHandle());
        }
        int frame = 0;
        // The counter advances once per record, not once per update. With 2,000 records it is even
        // again after each pass, so the same alternate records, beginning with the first, are
        // marked every time.
        for (auto _ : state) {
            // The drawing code marks half the moving nodes each frame.
            for (const ObjectsGame_Z::ObjectRecord& record : lists->GetObjects())
                if (auto* node = static_cast<Node_Z*>(classes.Resolve(record.node)); (++frame & 1) != 0)
                    node->flags |= ObjectsGameClip_Z::kNodeDrawn;
            clip->Update(1.0f / 30.0f);
        }
        // Each update counts as 4,000 items, the movers and the animated nodes together.
        state.SetItemsProcessed(state.iterations() * kCount * 2);
        for (const Handle_Z handle : made)
            classes.Delete(handle, false);
    }
    gData.renderer = previousRenderer;
    gData.manipulatorManager = previousScheduler;
    gData.classManager = previousClasses;
    gData.matrixBuffer1 = previousPools[0];
    gData.matrixBuffer2 = previousPools[1];
}
BENCHMARK(BM_ClipUpdate);

} // namespace
