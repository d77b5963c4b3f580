#pragma once

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/Binary_Z.h"
#include "engine/world/LightData_Z.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/TestClassManager.h"
#include "tests/worldgen/terrain/NoiseImages.h"
#include "worldgen/terrain/BlockerBoxes.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <gtest/gtest.h>

#include <vector>

/// Matrix pools and a class manager with the classes a generated world creates and links;
/// worlds are loaded from payloads written in the test and taken through the three passes.
class GenWorldTest : public ::testing::Test {
protected:
    GenWorldTest()
    {
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &ConstructForTest<Object_Z>);
        classes->RegisterClass("Object_Z", "GenWorld_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &ConstructForTest<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "ObjectData_Z", nullptr);
        classes->RegisterClass("ObjectData_Z", "LightData_Z", &ConstructForTest<LightData_Z>);
        classes->RegisterClass("ResourceObject_Z", "Binary_Z", &ConstructForTest<Binary_Z>);
        RegisterGenWorldClasses(*classes);
    }
    ~GenWorldTest() override
    {
        BlockerBoxes::Instance().Clear();
        classes.DeleteAll();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    static std::vector<uint8_t> Bytes(const GenWorldPayload& payload)
    {
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        payload.Write(w);
        return bytes;
    }

    GenWorldTerrain_Z& MakeWorld(const char* name = "GENWORLD")
    {
        auto* world = classes.Get<GenWorldTerrain_Z>(classes->NewNamedObject(NameKeyOf("GenWorld_Z"), NameKeyOf(name)));
        EXPECT_NE(world, nullptr);
        return *world;
    }

    /// A world loaded from payload through LinkHandles, PostLink and Finalize.
    GenWorldTerrain_Z& LoadWorld(const GenWorldPayload& payload)
    {
        GenWorldTerrain_Z& world = MakeWorld();
        const std::vector<uint8_t> bytes = Bytes(payload);
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_TRUE(world.Load(reader));
        EXPECT_EQ(reader.Remaining(), 0u);
        world.LinkHandles();
        world.PostLink();
        world.Finalize();
        return world;
    }

    /// A byte block named name holding bytes, as a big file would load it.
    Binary_Z& MakeBlock(const char* name, const std::vector<uint8_t>& bytes)
    {
        Binary_Z& block = classes.Make<Binary_Z>("Binary_Z", name);
        std::vector<uint8_t> stored;
        ByteWriter w(stored);
        w.WriteU32(static_cast<uint32_t>(bytes.size()));
        w.WriteBytes(bytes.data(), bytes.size());
        ByteReader reader(stored.data(), stored.size());
        EXPECT_TRUE(block.Load(reader));
        return block;
    }

    ScenePools pools;
    TestClassManager classes;
};
