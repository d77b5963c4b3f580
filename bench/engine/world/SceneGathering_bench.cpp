#include "engine/world/World_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SceneObjects.h"
#include "engine/scene/VisibleList.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/WorldManager_Z.h"
#include "tools/payloads/WorldPayload.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

class GatheredObject : public NodeObject_Z {
public:
    GatheredObject() { bounds[3] = 1.0f; }
};

// The gathering of one view over 8,192 grid hits: 2,048 objects on the corners of 100-unit
// cells, each spanning four cells, around a camera at the centre of a 32 x 32-cell grid. The
// renderer's pipeline mode draws nothing, so only the gathering is measured.
void BM_GatherSceneObjects(benchmark::State& state)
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
    renderer.advancedPipeline = 1;
    renderer.pipelineMode = 0;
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
    classes.RegisterClass(nullptr, "GatheredObject", &Construct<GatheredObject>);
    {
        std::vector<Handle_Z> made;
        const auto make = [&](const char* className, const char* name) {
            made.push_back(classes.NewNamedObject(NameKeyOf(className), NameKeyOf(name)));
            return classes.Resolve(made.back());
        };
        char name[16];
        auto* root = static_cast<Node_Z*>(make("Node_Z", "ROOT"));
        for (int i = 0; i < 2048; ++i) {
            std::snprintf(name, sizeof name, "N%d", i);
            auto* node = static_cast<Node_Z*>(make("Node_Z", name));
            std::snprintf(name, sizeof name, "O%d", i);
            auto* object = static_cast<GatheredObject*>(make("GatheredObject", name));
            Node_Z::AttachTo(node->GetHandle(), *root, false);
            node->SetPosition({100.0f * static_cast<float>(1 + i % 31), 0.0f, 100.0f * static_cast<float>(1 + i / 31 % 31)});
            node->SetObject(object);
        }
        WorldContent content;
        content.root = NameKeyOf("ROOT");
        content.rootKey = NameKeyOf("ROOT");
        content.displayGrid = {0.0f, 0.0f, 32, 32, 100.0f};
        content.collisionGrid = {0.0f, 0.0f, 32, 32, 100.0f};
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        WriteWorldPayload(writer, content);
        made.push_back(classes.NewNamedObject(NameKeyOf("World_Z"), NameKeyOf("W")));
        auto* world = static_cast<World_Z*>(classes.Resolve(made.back()));
        ByteReader reader(bytes.data(), bytes.size());
        world->Load(reader);
        world->LinkHandles();
        world->PostLink();
        world->Finalize();
        world->viewCount = 1;
        for (Node_Z* child = root->firstChild; child != nullptr; child = child->nextSibling)
            child->Invalidate();
        root->Update();

        auto* cameraNode = static_cast<Node_Z*>(make("Node_Z", "CAM"));
        auto* camera = static_cast<Camera_Z*>(make("Camera_Z", "CAM"));
        cameraNode->SetPosition({1600.0f, 10.0f, 1600.0f});
        camera->SetTargetPoint({1600.0f, 10.0f, 1700.0f});
        camera->SetFarAndLimit(2000.0f);
        cameraNode->SetObject(camera);
        cameraNode->Update();
        Viewport_Z& viewport = renderer.GetViewport(0);
        viewport.camera = cameraNode->GetHandle();
        Camera_Z::UpdateProjection(viewport);
        DrawContext context;
        context.viewportIndex = 0;
        context.viewport = &viewport;
        context.camera = camera;
        context.cameraNode = cameraNode;
        context.cameraPosition = {1600.0f, 10.0f, 1600.0f, 1.0f};
        context.viewMatrix = camera->GetInverseMatrix(0);
        for (auto _ : state)
            world->Render(context);
        state.counters["listed"] = static_cast<double>(VisibleList::Frame().Count());
        state.SetItemsProcessed(state.iterations() * 8192);
        VisibleList::Frame().Clear();
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            classes.Delete(*it, false);
    }
    gData.worldManager = previousWorlds;
    gData.renderer = previousRenderer;
    gData.classManager = previousClasses;
    gData.matrixBuffer1 = previousPools[0];
    gData.matrixBuffer2 = previousPools[1];
}
BENCHMARK(BM_GatherSceneObjects);

} // namespace
