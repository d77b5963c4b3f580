#include "net/ComWorld_Z.h"

#include "net/ComObj_Z.h"
#include "net/ComObject_Z.h"
#include "net/ComOwner_Z.h"
#include "net/ComWorldClt_Z.h"
#include "net/ComWorldSrv_Z.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An endpoint that names the connection of any object it is asked about, and "none" for no object.
class NamingEndpoint : public ComObject_Z {
public:
    std::string GetConnectionName(const ComObj_Z* object) override
    {
        return object ? "conn-" + std::to_string(object->id) : "none";
    }
};

class WatchedObject : public ComObj_Z {
public:
    explicit WatchedObject(std::vector<std::string>* log) : log(log) {}
    void OnCreated() override { foundById = world && world->FindById(id) == this; }
    void OnDeleted() override { log->push_back("deleted " + std::to_string(id)); }
    void UpdateLocal(float) override { log->push_back("local " + std::to_string(id)); }
    void UpdateRemote(float) override { log->push_back("remote " + std::to_string(id)); }
    bool foundById = false;
    std::vector<std::string>* log;
};

class TestWorld : public ComWorld_Z {
public:
    std::unique_ptr<ComObj_Z> NewObject(uint8_t type) override
    {
        if (type == 9)
            return nullptr;
        return std::make_unique<WatchedObject>(&log);
    }
    std::vector<std::string> log;
};

} // namespace

TEST(ComWorld, CreatesObjectsIntoTheTableAndTheirTypesList)
{
    TestWorld world;
    EXPECT_EQ(world.CreateObject(9, 100, 0), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0);
    EXPECT_EQ(world.GetRowObjectId(9), nullptr);

    auto* a = static_cast<WatchedObject*>(world.CreateObject(3, 100, 0x4));
    auto* b = static_cast<WatchedObject*>(world.CreateObject(3, 101, 0));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(world.CreateObject(4, 101, 0), nullptr) << "an id is held once";
    EXPECT_EQ(world.ObjectCount(), 2);
    EXPECT_EQ(world.TypeCount(3), 2u);
    EXPECT_EQ(world.GetRowObjectId(3), b) << "newest first";
    EXPECT_EQ(a->flags, 0x4);
    EXPECT_EQ(a->type, 3);
    EXPECT_TRUE(a->foundById) << "OnCreated runs once the object can be found";
    EXPECT_EQ(a->world, &world);
    EXPECT_EQ(world.At(world.First()), b);
}

TEST(ComWorld, TheStepUpdatesEachSideThenDeletesRequestedObjects)
{
    TestWorld world;
    ComOwner_Z owner(&world);
    world.CreateObject(1, 1, ComObj_Z::kWrittenHere);
    ComObj_Z* leaving = world.CreateObject(1, 2, 0);
    owner.AddObject(*leaving);
    leaving->deleteRequest = 1;
    world.UpdateObjects(0.1f);
    EXPECT_EQ(world.log, (std::vector<std::string>{"remote 2", "local 1", "deleted 2"}));
    EXPECT_EQ(world.FindById(2), nullptr);
    EXPECT_EQ(world.ObjectCount(), 1);
    EXPECT_TRUE(owner.GetOwnedIds().empty()) << "the owner forgets a deleted object";
    EXPECT_EQ(world.DeleteObject(2), 0) << "an id not held";
}

TEST(ComWorld, TheOwnersEndDeletesItsObjects)
{
    TestWorld world;
    {
        ComOwner_Z owner(&world);
        owner.AddObject(*world.CreateObject(5, 10, 0));
        owner.AddObject(*world.CreateObject(6, 11, 0));
        world.CreateObject(5, 12, 0);
        EXPECT_EQ(owner.GetOwnedIds(), (std::vector<uint32_t>{11, 10}));
        EXPECT_EQ(owner.FindOwnedObject(5), world.FindById(10));
    }
    EXPECT_EQ(world.ObjectCount(), 1);
    EXPECT_NE(world.FindById(12), nullptr);
}

TEST(ComWorld, ClientAndServerWorldsHandOutIds)
{
    ComWorldSrv_Z server;
    EXPECT_EQ(server.NextObjectId(), 1u);
    EXPECT_EQ(server.NextObjectId(), 2u);
    ComWorldClt_Z client;
    EXPECT_EQ(client.NextObjectId(), 0u);
    client.AddFreeObjectId(7);
    client.AddFreeObjectId(8);
    EXPECT_EQ(client.NextObjectId(), 8u);
    EXPECT_EQ(client.NextObjectId(), 7u);
    for (uint32_t id = 1; id <= ComWorldClt_Z::kMaxClientObjects + 5; ++id)
        client.CreateObject(1, id, 0);
    EXPECT_EQ(static_cast<uint32_t>(client.ObjectCount()), ComWorldClt_Z::kMaxClientObjects)
        << "a client world holds a bounded number of objects";
}

TEST(ComWorld, AsksItsEndpointForConnectionNames)
{
    ComWorld_Z world;
    EXPECT_EQ(world.GetConnectionNameById(7), "");
    NamingEndpoint endpoint;
    world.endpoint = &endpoint;
    ASSERT_NE(world.CreateObject(1, 7, 0), nullptr);
    EXPECT_EQ(world.GetConnectionNameById(7), "conn-7");
    EXPECT_EQ(world.GetConnectionNameById(8), "none");
}
