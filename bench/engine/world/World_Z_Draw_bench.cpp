#include "engine/scene/SceneObjects.h"
#include "engine/world/World_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/VisibleList.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/WorldManager_Z.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// An object that is drawn through its own draw slot, which does nothing: the pass is measured.
class PlainDrawn : public NodeObject_Z {
public:
    PlainDrawn()
    {
        flags |= 0x20;
        bounds[3] = 1.0f;
    }
};

// One visibility and draw pass of a world over a full frame list of 4,096 entries: a camera at
// the centre of a 64 x 64 field of objects, so that about a third are in view and the rest are
// told their level out of view.
void BM_VisibilityPass(benchmark::State& state)
{
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ClassManager_Z classes;
    classes.Init();
    SceneObjects sceneObjects;
    NullRenderer_Z renderer;
    renderer.SetSceneObjectLink(&sceneObjects);
    renderer.Init(640, 480);
    renderer.SetSplitType(1);
    WorldManager_Z worlds;
    Mat4x4Buffer_Z* previousPools[2] = {gData.matrixBuffer1, gData.matrixBuffer2};
    ClassManager_Z* previousClasses = gData.classManager;
    Renderer_Z* previousRenderer = gData.renderer;
    WorldManager_Z* previousWorlds = gData.worldManager;
    gData.matrixBuffer1 = &nodePool;
    gData.matrixBuffer2 = &framePool;
    gData.classManager = &classes;
    gData.renderer = &renderer;
    gData.worldManager = &worlds;
    classes.RegisterClass(nullptr, "Node_Z", &Construct<Node_Z>);
    classes.RegisterClass(nullptr, "Camera_Z", &Construct<Camera_Z>);
    classes.RegisterClass(nullptr, "World_Z", &Construct<World_Z>);
    classes.RegisterClass(nullptr, "PlainDrawn", &Construct<PlainDrawn>);
    {
        std::vector<Handle_Z> made;
        const auto make = [&](const char* className) {
            made.push_back(classes.NewObject(NameKeyOf(className), 0));
            return classes.Resolve(made.back());
        };
        auto* world = static_cast<World_Z*>(make("World_Z"));
        world->viewCount = 1;
        auto* cameraNode = static_cast<Node_Z*>(make("Node_Z"));
        auto* camera = static_cast<Camera_Z*>(make("Camera_Z"));
        cameraNode->SetPosition({0.0f, 10.0f, 0.0f});
        camera->SetTargetPoint({0.0f, 10.0f, 100.0f});
        camera->SetFarAndLimit(1000.0f);
        cameraNode->SetObject(camera);
        cameraNode->Update();
        Viewport_Z& viewport = renderer.GetViewport(0);
        viewport.camera = cameraNode->GetHandle();
        Camera_Z::UpdateProjection(viewport);

        VisibleList& list = VisibleList::Frame();
        list.Clear();
        for (int i = 0; i < VisibleList::kCapacity; ++i) {
            auto* node = static_cast<Node_Z*>(make("Node_Z"));
            auto* object = static_cast<PlainDrawn*>(make("PlainDrawn"));
            node->SetPosition({static_cast<float>(i % 64 - 32) * 4.0f, 0.0f, static_cast<float>(i / 64 - 32) * 4.0f});
            node->SetObject(object);
            node->Update();
            list.Push(*node, node->flags);
        }
        DrawContext context;
        context.viewportIndex = 0;
        context.viewport = &viewport;
        context.camera = camera;
        context.cameraNode = cameraNode;
        context.viewMatrix = camera->GetInverseMatrix(0);
        for (auto _ : state)
            world->DrawScene(context);
        state.SetItemsProcessed(state.iterations() * VisibleList::kCapacity);
        list.Clear();
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            classes.Delete(*it, false);
    }
    gData.worldManager = previousWorlds;
    gData.renderer = previousRenderer;
    gData.classManager = previousClasses;
    gData.matrixBuffer1 = previousPools[0];
    gData.matrixBuffer2 = previousPools[1];
}
BENCHMARK(BM_VisibilityPass);

} // namespace
