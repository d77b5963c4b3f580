/*
 * Builds the services that the game code reaches through gData, afresh for each test, and offers
 * helpers that put named worlds, nodes and object libraries among them. The member order carries
 * the set-up: the slots already point at the pools, scheduler and renderer when the constructor
 * body registers classes. LoadWorld and AddLibrary write a payload into memory and read it back
 * through the object's own Load, so tests need no data files. Derived fixtures add their game
 * manager on top and drop it before these members go.
 */
#pragma once

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/CameraAgent_Z.h"
#include "engine/agents/LodAgent_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/play/ObjectsGameClip_Z.h"
#include "engine/play/ObjectsGame_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/LodMove_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/physics/ObjectThrow_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/GameObj_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/WorldManager_Z.h"
#include "engine/world/World_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tools/payloads/WorldPayload.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

/// Everything a game needs around it for one test: the matrix pools, the scheduler, a class
/// manager with the scene, game and engine agent classes, the script manager and a generic
/// renderer of 640 × 480. Members go in reverse order: objects before the services they use.
class GameFixture : public ::testing::Test {
protected:
    GameFixture()
    {
        renderer.Init(640, 480);
        // A null factory gives a name that serves here as a parent for other classes and is not
        // itself constructed.
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "NodeObject_Z", &Construct<NodeObject_Z>);
        classes->RegisterClass("ResourceObject_Z", "Camera_Z", &Construct<Camera_Z>);
        classes->RegisterClass("ResourceObject_Z", "World_Z", &Construct<World_Z>);
        classes->RegisterClass("ResourceObject_Z", "GameObj_Z", &Construct<GameObj_Z>);
        classes->RegisterClass("BaseObject_Z", "Game_Z", &Construct<Game_Z>);
        classes->RegisterClass("BaseObject_Z", "Manipulator_Z", nullptr);
        classes->RegisterClass("Manipulator_Z", "ObjectMove_Z", &Construct<ObjectMove_Z>);
        classes->RegisterClass("ObjectMove_Z", "ObjectThrow_Z", &Construct<ObjectThrow_Z>);
        classes->RegisterClass("ObjectThrow_Z", "LodMove_Z", &Construct<LodMove_Z>);
        classes->RegisterClass("Manipulator_Z", "ObjectGame_Z", &Construct<ObjectGame_Z>);
        classes->RegisterClass("ObjectGame_Z", "ObjectsGame_Z", &Construct<ObjectsGame_Z>);
        classes->RegisterClass("ObjectGame_Z", "ObjectsGameClip_Z", &Construct<ObjectsGameClip_Z>);
        // The name PhysicWorld_Z is bound to a plain ObjectGame_Z, so a game gets an object under
        // that name without the real physics world. A test that needs the real type swaps the
        // factory before it adds its game.
        classes->RegisterClass("ObjectGame_Z", "PhysicWorld_Z", &Construct<ObjectGame_Z>);
        // The player agent class first, so that its factory is the one found.
        classes->RegisterClass("Agent_Z", "LodAgent_Z", &Construct<LodAgent_Z>);
        scripts.RegisterClasses();
    }

    // The member classes is declared after scripts and so is destroyed before it. Unregistering in
    // this body, ahead of all member destruction, happens while the class manager is still alive.
    ~GameFixture() override { scripts.UnregisterClasses(); }

    /// A stand-in for a loaded world: games tell worlds apart by handle and take their name key.
    Handle_Z MakeWorld(const char* name)
    {
        // The object is a NodeObject_Z, so it has a handle and a name but no root, grids or views.
        // Tests that need those use LoadWorld.
        return classes->NewNamedObject(NameKeyOf("NodeObject_Z"), NameKeyOf(name));
    }

    Node_Z& MakeNode(const char* name, Node_Z* parent = nullptr, const Vec3f& position = {})
    {
        auto* node = classes.Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(name)));
        EXPECT_NE(node, nullptr);
        if (parent != nullptr)
            Node_Z::AttachTo(node->GetHandle(), *parent, false);
        node->SetPosition(position);
        // The update comes last, so that the world matrix takes in both the parent and the new
        // position.
        node->Update();
        return *node;
    }

    /// A world named name whose root is rootName, with grids over [0, 1000] × [200, 600], taken
    /// through the loader's passes.
    World_Z& LoadWorld(const char* name, const char* rootName)
    {
        WorldContent content;
        // The payload carries the root as a name key only, so callers make the node of that name
        // before they load the world.
        content.root = NameKeyOf(rootName);
        content.rootKey = NameKeyOf(rootName);
        // Ten cells of 100 from 0 reach x = 1000, and four cells of 100 from 200 reach z = 600,
        // which puts the centre at x = 500, z = 400.
        content.displayGrid = {0.0f, 200.0f, 10, 4, 100.0f};
        content.collisionGrid = {0.0f, 200.0f, 10, 4, 100.0f};
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        WriteWorldPayload(writer, content);
        auto* world = classes.Get<World_Z>(classes->NewNamedObject(NameKeyOf("World_Z"), NameKeyOf(name)));
        // The reader is made only once the payload is complete, since a growing vector may move
        // its storage and leave an earlier pointer stale.
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_TRUE(world->Load(reader));
        world->LinkHandles();
        world->PostLink();
        world->Finalize();
        return *world;
    }

    /// A game-object library holding the named objects, listed as a world library.
    void AddLibrary(const char* name, const std::vector<NameKey_Z>& objects)
    {
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        // All names go into one entry. An empty list still makes a library, which is enough for
        // tests that only need more libraries to exist.
        WriteGameObjPayload(writer, {{"ENTRY", 1, objects}});
        auto* library = classes.Get<GameObj_Z>(classes->NewNamedObject(NameKeyOf("GameObj_Z"), NameKeyOf(name)));
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_TRUE(library->Load(reader));
        library->LinkHandles();
        systemDatas->AddWorldLibrary(library->GetHandle());
    }

    // Answers null for a handle whose object has been deleted, which is how the tests tell what a
    // collection took.
    template <class T>
    T* Get(Handle_Z handle)
    {
        return classes.Get<T>(handle);
    }

    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    // Each slot is declared after the object that it publishes, so it is built second and
    // destroyed first, while that object still exists.
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    ScopedSlot<Mat4x4Buffer_Z> frameSlot{gData.matrixBuffer2, &framePool};
    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    Renderer_Z renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    ABC_ScriptManager scripts;
    WorldManager_Z worlds;
    ScopedSlot<WorldManager_Z> worldSlot{gData.worldManager, &worlds};
    TestClassManager classes;
    // Declared after classes, so the library list goes while the class manager still exists.
    std::unique_ptr<SystemDatas_Z> systemDatas = std::make_unique<SystemDatas_Z>();
    ScopedSlot<SystemDatas_Z> systemDatasSlot{gData.systemDatas, systemDatas.get()};
};
