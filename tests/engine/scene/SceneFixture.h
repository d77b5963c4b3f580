#pragma once

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadHandle_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

template <class T>
BaseObject_Z* ConstructForTest()
{
    return new T();
}

/// The two matrix pools in their gData slots for one test.
class ScenePools {
public:
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;

private:
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    ScopedSlot<Mat4x4Buffer_Z> frameSlot{gData.matrixBuffer2, &framePool};
};

/// A world of a test: an index in the world table and its two grids over [0, 1000]² in cells of 100.
class TestWorld : public NodeWorld {
public:
    explicit TestWorld(int16_t worldIndex) : index(worldIndex)
    {
        display.Init(0.0f, 0.0f, 0, 1000.0f, 1000.0f, 10, 10, 100.0f, 100.0f);
        collision.Init(0.0f, 0.0f, 0, 1000.0f, 1000.0f, 10, 10, 100.0f, 100.0f);
        collision.SetRole(SeadRole::Collision);
        NodeWorld::Set(index, this);
    }
    ~TestWorld() override { NodeWorld::Set(index, nullptr); }
    int16_t GetWorldIndex() const override { return index; }
    SeadHandle_Z* GetDisplayGrid() override { return &display; }
    SeadHandle_Z* GetCollisionGrid() override { return &collision; }

    int16_t index;
    SeadHandle_Z display;
    SeadHandle_Z collision;
};

/// Pools, a class manager with the node and object classes, and a helper to make nodes.
/// Members are destroyed in reverse order: objects go before the pools and worlds they use.
class SceneTest : public ::testing::Test {
protected:
    SceneTest()
    {
        classes.RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes.RegisterClass("ResourceObject_Z", "Node_Z", &ConstructForTest<Node_Z>);
        classes.RegisterClass("ResourceObject_Z", "NodeObject_Z", &ConstructForTest<NodeObject_Z>);
    }

    Node_Z& MakeNode(const char* name)
    {
        const Handle_Z handle = classes.NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(name));
        auto* node = dynamic_cast<Node_Z*>(classes.Resolve(handle));
        EXPECT_NE(node, nullptr);
        return *node;
    }

    NodeObject_Z& MakeObject(const char* name, float radius)
    {
        const Handle_Z handle = classes.NewNamedObject(NameKeyOf("NodeObject_Z"), NameKeyOf(name));
        auto* object = dynamic_cast<NodeObject_Z*>(classes.Resolve(handle));
        EXPECT_NE(object, nullptr);
        object->bounds[3] = radius;
        object->flags = 0;
        return *object;
    }

    static Node_Z& At(Node_Z& node, const Vec3f& position)
    {
        node.SetPosition(position);
        return node;
    }

    TestWorld world0{0};
    TestWorld world3{3};
    ScenePools pools;
    ClassManager_Z classes;
    ScopedSlot<ClassManager_Z> classSlot{gData.classManager, &classes};
};
