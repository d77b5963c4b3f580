#pragma once

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SceneObjects.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/World_Z.h"
#include "engine/world/WorldManager_Z.h"

#include <vector>

/// What a world's gathering and draw passes need, installed in the globals while it lives: the two
/// matrix pools, a class manager that knows nodes, cameras and worlds, a 640 x 480 null renderer over
/// the scene objects and a world manager. The objects it makes are deleted, newest first, at its end.
class WorldBenchScene {
public:
    WorldBenchScene()
    {
        classes.Init();
        renderer.SetSceneObjectLink(&sceneObjects);
        renderer.Init(640, 480);
        renderer.SetSplitType(1);
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        gData.classManager = &classes;
        gData.renderer = &renderer;
        gData.worldManager = &worlds;
        Register<Node_Z>("Node_Z");
        Register<Camera_Z>("Camera_Z");
        Register<World_Z>("World_Z");
    }
    ~WorldBenchScene()
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            classes.Delete(*it, false);
        gData.worldManager = previousWorlds;
        gData.renderer = previousRenderer;
        gData.classManager = previousClasses;
        gData.matrixBuffer1 = previousPools[0];
        gData.matrixBuffer2 = previousPools[1];
    }
    WorldBenchScene(const WorldBenchScene&) = delete;
    WorldBenchScene& operator=(const WorldBenchScene&) = delete;

    template <class T>
    void Register(const char* className)
    {
        classes.RegisterClass(nullptr, className, &Construct<T>);
    }

    /// A new object of the class, named when a name is given.
    template <class T>
    T* Make(const char* className, const char* name = nullptr)
    {
        made.push_back(name != nullptr ? classes.NewNamedObject(NameKeyOf(className), NameKeyOf(name))
                                       : classes.NewObject(NameKeyOf(className), 0));
        return static_cast<T*>(classes.Resolve(made.back()));
    }

    /// A camera at eye looking at target, made viewport 0's camera; the draw context of that view.
    DrawContext LookFrom(const Vec3f& eye, const Vec3f& target, float far)
    {
        auto* cameraNode = Make<Node_Z>("Node_Z", "CAM");
        auto* camera = Make<Camera_Z>("Camera_Z", "CAM");
        cameraNode->SetPosition(eye);
        camera->SetTargetPoint(target);
        camera->SetFarAndLimit(far);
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
        context.cameraPosition = {eye.x, eye.y, eye.z, 1.0f};
        context.viewMatrix = camera->GetInverseMatrix(0);
        return context;
    }

    NullRenderer_Z& Renderer() { return renderer; }

private:
    Mat4x4Buffer_Z* previousPools[2] = {gData.matrixBuffer1, gData.matrixBuffer2};
    ClassManager_Z* previousClasses = gData.classManager;
    Renderer_Z* previousRenderer = gData.renderer;
    WorldManager_Z* previousWorlds = gData.worldManager;
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ClassManager_Z classes;
    SceneObjects sceneObjects;
    NullRenderer_Z renderer;
    WorldManager_Z worlds;
    std::vector<Handle_Z> made;
};
