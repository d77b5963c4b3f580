#include "net/ComWorld_Z.h"

#include "net/ComObj_Z.h"
#include "net/ComObject_Z.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A server that names the connection of any object it is asked about, and "none" for no object.
class NamingOwner : public ComObject_Z {
public:
    std::string GetConnectionName(const ComObj_Z* object) override
    {
        return object ? "conn-" + std::to_string(object->objectId) : "none";
    }
};

class WatchedObject : public ComObj_Z {
public:
    void OnCreated() override
    {
        foundById = world && world->Objects().FindById(objectId) == this;
    }
    bool foundById = false;
};

class TestWorld : public ComWorld_Z {
public:
    std::unique_ptr<ComObj_Z> NewObject(uint8_t typeId) override
    {
        if (typeId == 9)
            return nullptr;
        return std::make_unique<WatchedObject>();
    }
};

} // namespace

TEST(ComWorld_Z, CreatesObjectsIntoTheWorldAndTheirTypeTable)
{
    TestWorld world;
    EXPECT_EQ(world.CreateObject(9, 100, 0), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0);
    EXPECT_EQ(world.Objects().Count(), 0u);
    EXPECT_EQ(world.TypeTable(9), nullptr);

    auto* a = static_cast<WatchedObject*>(world.CreateObject(3, 100, 0x4));
    auto* b = static_cast<WatchedObject*>(world.CreateObject(3, 101, 0));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(world.ObjectCount(), 2);
    ASSERT_NE(world.TypeTable(3), nullptr);
    EXPECT_EQ(world.TypeTable(3)->Count(), 2u);
    EXPECT_EQ(world.TypeTable(3)->FindById(101), b);
    EXPECT_EQ(a->creationFlags, 0x4);
    EXPECT_EQ(a->typeId, 3);
    // OnCreated ran once the object was findable by its id and knew its world.
    EXPECT_TRUE(a->foundById);
    EXPECT_TRUE(b->foundById);
    EXPECT_EQ(a->world, &world);
}

TEST(ComWorld_Z, AsksItsOwnerForConnectionNames)
{
    ComWorld_Z world;
    EXPECT_EQ(world.GetConnectionNameById(7), "");
    NamingOwner owner;
    world.owner = &owner;
    ComObj_Z* object = world.CreateObject(1, 7, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(world.GetConnectionNameById(7), "conn-7");
    EXPECT_EQ(world.GetConnectionNameById(8), "none");
    EXPECT_EQ(world.GetConnectionName(nullptr), "none");
    // A server's answer for no object is an empty text.
    ComObject_Z server;
    world.owner = &server;
    EXPECT_EQ(world.GetConnectionNameById(8), "");
}
