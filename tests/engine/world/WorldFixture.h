#pragma once

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/GameObj_Z.h"
#include "engine/world/WorldManager_Z.h"
#include "engine/world/World_Z.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tools/payloads/WorldPayload.h"

#include <gtest/gtest.h>

#include <vector>

/// Matrix pools, a class manager with the node, object, world and library classes, and a world
/// manager, all in their gData slots. Worlds are loaded from payloads written in the test and
/// taken through the loader's three passes.
class WorldTest : public ::testing::Test {
protected:
    WorldTest()
    {
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &ConstructForTest<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "NodeObject_Z", &ConstructForTest<NodeObject_Z>);
        classes->RegisterClass("ResourceObject_Z", "World_Z", &ConstructForTest<World_Z>);
        classes->RegisterClass("ResourceObject_Z", "GameObj_Z", &ConstructForTest<GameObj_Z>);
    }
    ~WorldTest() override
    {
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    Node_Z& MakeNode(const char* name, Node_Z* parent = nullptr)
    {
        auto* node = classes.Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(name)));
        EXPECT_NE(node, nullptr);
        if (parent != nullptr)
            Node_Z::AttachTo(node->GetHandle(), *parent, false);
        return *node;
    }

    NodeObject_Z& MakeObject(const char* name, float radius)
    {
        auto* object = classes.Get<NodeObject_Z>(classes->NewNamedObject(NameKeyOf("NodeObject_Z"), NameKeyOf(name)));
        EXPECT_NE(object, nullptr);
        object->bounds[3] = radius;
        object->flags = 0;
        return *object;
    }

    static std::vector<uint8_t> Bytes(const WorldContent& content)
    {
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        WriteWorldPayload(w, content);
        return bytes;
    }

    /// A world named name loaded from content, through LinkHandles, PostLink and Finalize.
    World_Z& LoadWorld(const char* name, const WorldContent& content)
    {
        auto* world = classes.Get<World_Z>(classes->NewNamedObject(NameKeyOf("World_Z"), NameKeyOf(name)));
        EXPECT_NE(world, nullptr);
        const std::vector<uint8_t> bytes = Bytes(content);
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_TRUE(world->Load(reader));
        EXPECT_EQ(reader.Remaining(), 0u);
        world->LinkHandles();
        world->PostLink();
        world->Finalize();
        return *world;
    }

    /// A world content whose root is the named node, with grids of 10 × 10 cells of 100.
    static WorldContent Rooted(const char* root)
    {
        WorldContent content;
        content.root = NameKeyOf(root);
        content.rootKey = NameKeyOf(root);
        content.displayGrid = {0.0f, 0.0f, 10, 10, 100.0f};
        content.collisionGrid = {0.0f, 0.0f, 10, 10, 100.0f};
        return content;
    }

    ScenePools pools;
    TestClassManager classes;
    WorldManager_Z worlds;
    ScopedSlot<WorldManager_Z> worldSlot{gData.worldManager, &worlds};
};
