/*
 * Builds a small world in memory and draws it through a null renderer, so a test can read the
 * frame's log, its draw records and the state left behind. A test first adds objects under the
 * root, then calls LoadWorld, which reads a world payload over that root, moves its nodes into the
 * grids and sets a camera on viewport 0. After that, each call to Frame draws once and returns the
 * log. The engine finds its services through slots in gData, which the fixture fills for as long
 * as it lives. The two recording classes note what the world draw asks of them.
 */
#pragma once

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/ViewportScene.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/VisibleList.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/Omni_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/WarpPc_Z.h"
#include "engine/world/WorldManager_Z.h"
#include "engine/world/World_Z.h"
#include "tests/engine/play/SceneLinks.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tools/payloads/WorldPayload.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/// An object that draws itself (object flag 0x20) and remembers every draw.
class DrawnObject : public NodeObject_Z {
public:
    DrawnObject()
    {
        flags |= 0x20;
        bounds[3] = 1.0f;
    }
    void Draw(DrawContext& context, ObjectDatas_Z*) override
    {
        ++draws;
        passes.push_back(context.passFlags);
        // Stays at -1 when the context carries no camera, which a real near distance cannot be
        // mistaken for.
        nearSeen = context.camera != nullptr ? context.camera->GetNear() : -1.0f;
        if (gData.renderer != nullptr) {
            // The kind is read before it is overwritten, so the list holds what the previous draw
            // left in the state. A volume draw whose kind was not put back would show up here as
            // 14.
            kindsSeen.push_back(gData.renderer->GetDrawState().drawKind);
            gData.renderer->GetDrawState().drawKind = kDrawnKind;
        }
    }
    /// Queues nothing, but leaves the shadow-volume kind behind, as a volume draw does.
    void DrawShadowVolume(DrawContext& context, ObjectDatas_Z*) override
    {
        volumePasses.push_back(context.passFlags);
        if (gData.renderer != nullptr)
            gData.renderer->GetDrawState().drawKind = kVolumeKind;
    }
    static constexpr uint8_t kDrawnKind = 2;
    static constexpr uint8_t kVolumeKind = 14;
    int32_t draws = 0;
    float nearSeen = -1.0f;
    std::vector<uint32_t> passes;
    std::vector<uint32_t> volumePasses;
    std::vector<uint8_t> kindsSeen;
};

/// A display record that counts the level-of-detail preparations it is asked for.
class CountingDatas : public ObjectDatas_Z {
public:
    int32_t QueryA(Object_Z*, int32_t, int32_t, float, float) override
    {
        ++prefetches;
        return 0;
    }
    int32_t prefetches = 0;
};

/// A world over the grids [0, 1000] x [200, 600] drawn through viewport 0 of a null renderer of
/// 640 x 480, with a camera at (500, 10, 300) looking along +z. Members go in reverse order:
/// objects before the services they use.
class WorldDrawTest : public ::testing::Test {
protected:
    // The renderer and the classes come first because ROOT, made last, is created by name through
    // the registered Node_Z. Base names are registered ahead of the names that derive from them.
    WorldDrawTest()
    {
        links.Attach(renderer);
        renderer.Init(640, 480);
        renderer.SetSplitType(1);
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Camera_Z", &Construct<Camera_Z>);
        classes->RegisterClass("ResourceObject_Z", "World_Z", &Construct<World_Z>);
        classes->RegisterClass("ResourceObject_Z", "DrawnObject", &Construct<DrawnObject>);
        classes->RegisterClass("ResourceObject_Z", "CountingDatas", &Construct<CountingDatas>);
        classes->RegisterClass("ResourceObject_Z", "WarpPc_Z", &Construct<WarpPc_Z>);
        classes->RegisterClass("ResourceObject_Z", "LightData_Z", &Construct<LightData_Z>);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass("ResourceObject_Z", "MaterialAnim_Z", &Construct<MaterialAnim_Z>);
        classes->RegisterClass("ResourceObject_Z", "Omni_Z", &Construct<Omni_Z>);
        systemDatas = std::make_unique<SystemDatas_Z>();
        gData.systemDatas = systemDatas.get();
        root = &MakeNode("ROOT", nullptr, {});
    }

    ~WorldDrawTest() override
    {
        // This body runs before the members are destroyed. The shared list holds node pointers, so
        // it is emptied while the nodes still exist.
        VisibleList::Frame().Clear();
        // The old pointer goes back before the reset, so gData does not point at a destroyed
        // object in between.
        gData.systemDatas = previousSystemDatas;
        systemDatas.reset();
    }

    template <class T>
    T& Make(const char* className, const char* name)
    {
        return classes.Make<T>(className, name);
    }

    // With a null parent the node stays outside every tree, as ROOT and the camera node do.
    Node_Z& MakeNode(const char* name, Node_Z* parent, const Vec3f& position)
    {
        Node_Z& node = Make<Node_Z>("Node_Z", name);
        if (parent != nullptr)
            Node_Z::AttachTo(node.GetHandle(), *parent, false);
        node.SetPosition(position);
        node.Update();
        return node;
    }

    /// A node carrying a drawn object at the position.
    DrawnObject& AddObject(const char* name, const Vec3f& position)
    {
        // Hung directly under root, because LoadWorld invalidates only root's direct children.
        // Objects therefore have to be added before LoadWorld to join the grids there.
        Node_Z& node = MakeNode(name, root, position);
        std::string objectName(name);
        objectName.append("_OBJ");
        DrawnObject& object = Make<DrawnObject>("DrawnObject", objectName.c_str());
        node.SetObject(&object);
        // MakeNode has already updated the node without an object, so it is invalidated and
        // updated again now that it carries one.
        node.Invalidate();
        node.Update();
        return object;
    }

    /// The world over the root built so far, then the camera.
    void LoadWorld()
    {
        WorldContent content;
        content.root = NameKeyOf("ROOT");
        content.rootKey = NameKeyOf("ROOT");
        // Ten cells of 100 from x = 0 end at 1000, and four cells of 100 from z = 200 end at 600.
        content.displayGrid = {0.0f, 200.0f, 10, 4, 100.0f};
        content.collisionGrid = {0.0f, 200.0f, 10, 4, 100.0f};
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        WriteWorldPayload(writer, content);
        world = classes.Get<World_Z>(classes->NewNamedObject(NameKeyOf("World_Z"), NameKeyOf("W")));
        ByteReader reader(bytes.data(), bytes.size());
        // A failed ASSERT_TRUE returns from LoadWorld only, and it needs a function returning
        // void. The calling test would carry on with the camera still null.
        ASSERT_TRUE(world->Load(reader));
        world->LinkHandles();
        world->PostLink();
        world->Finalize();
        world->viewCount = 1;
        world->firstView = 0;
        // The nodes join the grids once they carry the world's index.
        for (Node_Z* child = root->firstChild; child != nullptr; child = child->nextSibling)
            child->Invalidate();
        root->Update();

        // Without a parent the camera node is not part of the world's tree. As it looks along +z
        // from z = 300, depth in view is z - 300: an object at z = 350 is 50 ahead and one at z =
        // 250 is 50 behind.
        cameraNode = &MakeNode("CAM", nullptr, {500.0f, 10.0f, 300.0f});
        camera = &Make<Camera_Z>("Camera_Z", "CAM");
        camera->SetTargetPoint({500.0f, 10.0f, 400.0f});
        camera->SetFarAndLimit(500.0f);
        cameraNode->SetObject(camera);
        cameraNode->Invalidate();
        cameraNode->Update();
        Viewport_Z& viewport = renderer.GetViewport(0);
        ViewportScene::SetWorld(viewport, world->GetHandle());
        // The viewport takes the handle of the node that carries the camera, not the handle of the
        // Camera_Z.
        viewport.camera = cameraNode->GetHandle();
    }

    /// One frame of viewport 0 through the viewport's draw; the frame's log lines.
    std::vector<std::string> Frame()
    {
        renderer.BeginRender();
        DrawContext context;
        context.viewportIndex = 0;
        ViewportScene::Draw(renderer.GetViewport(0), context);
        renderer.EndRender(1.0f / 30.0f);
        // Read after EndRender, once the frame is complete, and returned by value so that a later
        // frame cannot change the lines a test holds.
        return renderer.GetLog().LastFrameLines();
    }

    /// The log lines of a frame that start with the text.
    static std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& text)
    {
        // Searching backwards from position 0 can match only at the start of the line, so a line
        // with the text further in is left out.
        std::vector<std::string> out;
        for (const std::string& line : lines)
            if (line.rfind(text, 0) == 0)
                out.push_back(line);
        return out;
    }

    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    ScopedSlot<Mat4x4Buffer_Z> frameSlot{gData.matrixBuffer2, &framePool};
    SceneLinks links;
    NullRenderer_Z renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    WorldManager_Z worlds;
    ScopedSlot<WorldManager_Z> worldSlot{gData.worldManager, &worlds};
    MaterialManager_Z materials;
    ScopedSlot<MaterialManager_Z> materialSlot{gData.materialManager, &materials};
    TestClassManager classes;
    // Initialised before the constructor body replaces the slot, so it keeps the value to be put
    // back.
    SystemDatas_Z* previousSystemDatas = gData.systemDatas;
    std::unique_ptr<SystemDatas_Z> systemDatas;
    Node_Z* root = nullptr;
    // This pointer and the two camera pointers stay null until LoadWorld has run.
    World_Z* world = nullptr;
    Node_Z* cameraNode = nullptr;
    Camera_Z* camera = nullptr;
};
