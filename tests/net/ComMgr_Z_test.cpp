#include "net/ComMgrClt_Z.h"
#include "net/ComMgrSrv_Z.h"
#include "net/ComWorldClt_Z.h"
#include "net/ComWorldSrv_Z.h"
#include "tests/support/ComTestObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Notes which handler each message reached.
class RecordingMgr : public ComMgr_Z {
public:
    RecordingMgr() : ComMgr_Z(nullptr, nullptr, nullptr) {}
    void SetState(uint8_t s) { state = s; }
    bool OnState(const uint8_t*, uint32_t) override { return Note("OnState"); }
    bool OnObjectUpdate(const uint8_t*, uint32_t) override { return Note("OnObjectUpdate"); }
    bool OnObjectDelete(const uint8_t*, uint32_t) override { return Note("OnObjectDelete"); }
    bool OnPong(const uint8_t*, uint32_t) override { return Note("OnPong"); }
    bool OnLogin(const uint8_t*, uint32_t) override { return Note("OnLogin"); }
    bool OnQuit(const uint8_t*, uint32_t) override { return Note("OnQuit"); }
    bool OnPing(const uint8_t*, uint32_t) override { return Note("OnPing"); }
    bool OnFreeIds(const uint8_t*, uint32_t) override { return Note("OnFreeIds"); }
    bool Note(const char* handler)
    {
        reached = handler;
        return false;
    }
    std::string reached;
};

std::vector<uint8_t> Message(uint8_t type, std::vector<uint8_t> payload)
{
    payload.insert(payload.begin(), type);
    return payload;
}

} // namespace

TEST(ComMgrMessages, TheTypeAndTheStateChooseTheHandler)
{
    struct Case { uint8_t state; uint8_t type; const char* handler; };
    const Case cases[] = {
        {4, 1, "OnPing"},         {1, 2, "OnPong"},   {4, 3, "OnState"},       {1, 4, "OnLogin"},
        {4, 4, "OnFreeIds"},      {2, 4, "OnQuit"},   {3, 4, "OnQuit"},        {4, 5, "OnObjectUpdate"},
        {1, 5, "OnState"},        {4, 6, "OnFreeIds"}, {1, 6, "OnQuit"},       {4, 7, "OnQuit"},
        {4, 8, "OnObjectDelete"}, {2, 8, "OnState"},  {4, 0, ""},              {4, 9, ""},
        {4, 255, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " " + std::to_string(c.type));
        RecordingMgr manager;
        manager.SetState(c.state);
        const std::vector<uint8_t> message = Message(c.type, {1});
        manager.Dispatch(message.data(), static_cast<uint32_t>(message.size()));
        EXPECT_EQ(manager.reached, c.handler);
    }
}

TEST(ComMgrMessages, TheClientIgnoresObjectsBeforeItsLoginAndUnknownDeletes)
{
    AllCodecsWorld world;
    ComMgrClt_Z manager(nullptr, &world, nullptr);
    const std::vector<uint8_t> object = Message(5, {9, 0, 0, 0, AllCodecsObject::kMasked, 0});
    manager.Dispatch(object.data(), static_cast<uint32_t>(object.size()));
    EXPECT_EQ(world.ObjectCount(), 0) << "a record in state 1 reaches OnState, whose size is not 1";
    EXPECT_EQ(manager.GetState(), 1);

    const std::vector<uint8_t> loggedIn = Message(3, {4});
    manager.Dispatch(loggedIn.data(), static_cast<uint32_t>(loggedIn.size()));
    ASSERT_EQ(manager.GetState(), 4);
    manager.Dispatch(object.data(), static_cast<uint32_t>(object.size()));
    ASSERT_NE(world.FindById(9), nullptr) << "logged in, the record makes the object";

    const std::vector<uint8_t> unknown = Message(8, {10, 0, 0, 0});
    manager.Dispatch(unknown.data(), static_cast<uint32_t>(unknown.size()));
    EXPECT_EQ(world.ObjectCount(), 1);
    const std::vector<uint8_t> known = Message(8, {9, 0, 0, 0});
    manager.Dispatch(known.data(), static_cast<uint32_t>(known.size()));
    EXPECT_EQ(world.ObjectCount(), 0);
}

TEST(ComMgrMessages, AFreeIdMessageGivesEveryCompleteId)
{
    struct Case { std::vector<uint8_t> payload; std::vector<uint32_t> ids; };
    const Case cases[] = {
        {{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}, {3, 2, 1}},
        {{7, 0, 0, 0}, {7}},
        {{7, 0, 0, 0, 8, 0}, {7}},
        {{7, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        ComWorldClt_Z world;
        ComMgrClt_Z manager(nullptr, &world, nullptr);
        const std::vector<uint8_t> state = Message(3, {4});
        manager.Dispatch(state.data(), static_cast<uint32_t>(state.size()));
        const std::vector<uint8_t> message = Message(6, c.payload);
        manager.Dispatch(message.data(), static_cast<uint32_t>(message.size()));
        std::vector<uint32_t> taken;
        for (uint32_t id = world.NextObjectId(); id != 0; id = world.NextObjectId())
            taken.push_back(id);
        EXPECT_EQ(taken, c.ids) << c.payload.size() << " bytes, the most recent first";
    }
}

TEST(ComMgrMessages, TheServerTakesRecordsOnlyForObjectsOfTheSendingClient)
{
    AllCodecsWorld world;
    ComMgrSrv_Z first(nullptr, &world, nullptr);
    ComMgrSrv_Z second(nullptr, &world, nullptr);
    for (ComMgrSrv_Z* manager : {&first, &second}) {
        const std::vector<uint8_t> login = Message(4, std::vector<uint8_t>(64, 0));
        manager->Dispatch(login.data(), static_cast<uint32_t>(login.size()));
        manager->SetState(4);
    }
    auto* car = static_cast<AllCodecsObject*>(world.CreateObject(AllCodecsObject::kMasked, 5, 0));
    ASSERT_NE(car, nullptr);
    first.AddObject(*car);
    // A record for object 5 setting its u8 field (the oldest of eight: mask bit 7).
    const std::vector<uint8_t> record = Message(5, {5, 0, 0, 0, AllCodecsObject::kMasked, 0, 0x80, 42});
    second.Dispatch(record.data(), static_cast<uint32_t>(record.size()));
    EXPECT_EQ(car->u8, 0) << "another client's car";
    first.Dispatch(record.data(), static_cast<uint32_t>(record.size()));
    EXPECT_EQ(car->u8, 42);

    const std::vector<uint8_t> stranger = Message(5, {77, 0, 0, 0, 1, 0});
    first.Dispatch(stranger.data(), static_cast<uint32_t>(stranger.size()));
    EXPECT_EQ(world.FindById(77), nullptr) << "the server makes nothing for an unknown id";
}

TEST(ComMgrMessages, AHeaderOnlyRecordRefreshesTheRemainingLife)
{
    ComWorld_Z world;
    ComMgrClt_Z manager(nullptr, &world, nullptr);
    const std::vector<uint8_t> state = Message(3, {4});
    manager.Dispatch(state.data(), static_cast<uint32_t>(state.size()));
    const std::vector<uint8_t> record = Message(5, {3, 0, 0, 0, 0, 2});
    manager.Dispatch(record.data(), static_cast<uint32_t>(record.size()));
    ComObj_Z* object = world.FindById(3);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(manager.IsOwnerOf(*object)) << "flag bit 1: the receiving manager owns it";
    manager.UpdateObjects(1.5f);
    manager.Dispatch(record.data(), static_cast<uint32_t>(record.size()));
    manager.UpdateObjects(1.5f);
    EXPECT_NE(world.FindById(3), nullptr) << "the record reset the 2 s life";
    manager.UpdateObjects(0.6f);
    EXPECT_EQ(world.FindById(3), nullptr) << "without news for its lifetime it is dropped";
}
