/*
 * Checks when a network manager may start and who owns the objects it updates. TryStart looks at
 * the global transport slot before it calls the virtual Start. Tick and Update reach the objects
 * in the list, where owned ones are deleted on removal or with the manager and borrowed ones are
 * merely dropped.
 */
#include "engine/kernel/Globals.h"
#include "engine/kernel/NetManager_Z.h"
#include "engine/kernel/NetTransport_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class StartingNetManager : public NetManager_Z {
public:
    bool Start() override
    {
        ++starts;
        return true;
    }
    int starts = 0;
};

// Counts its updates and notes its deletion.
class CountingNetObject : public NetObject_Z {
public:
    explicit CountingNetObject(bool* deleted = nullptr) : deleted(deleted) {}
    // The flag lives outside the object, so it can still be read after the deletion.
    ~CountingNetObject() override
    {
        if (deleted != nullptr)
            *deleted = true;
    }
    void Tick(float) override { ++firstCalls; }
    void Update(float) override { ++secondCalls; }
    bool* deleted;
    int firstCalls = 0;
    int secondCalls = 0;
};

} // namespace

TEST(NetManager, NetworkStartIsRefusedWhileATransportExists)
{
    StartingNetManager manager;
    NetTransport_Z transport;
    {
        // Fills the global slot for this block only; past its end the same manager can start.
        ScopedSlot<NetTransport_Z> slot(gData.netTransport, &transport);
        EXPECT_FALSE(manager.TryStart());
        EXPECT_EQ(manager.starts, 0);
    }
    EXPECT_TRUE(manager.TryStart());
    EXPECT_FALSE(NetManager_Z().TryStart());
}

TEST(NetManager, BorrowedObjectsAreUpdatedUntilRemovedAndNeverDeleted)
{
    CountingNetObject borrowed;
    bool ownedDeleted = false;
    auto owned = std::make_unique<CountingNetObject>(&ownedDeleted);
    // The move below empties the pointer, so this reference is the way to the counters while the
    // manager lives.
    CountingNetObject& ownedRef = *owned;
    {
        NetManager_Z manager;
        manager.AddObject(std::move(owned));
        manager.AddBorrowedObject(borrowed);
        manager.Tick(0.1f);
        manager.Update(0.1f);
        EXPECT_EQ(borrowed.firstCalls, 1);
        EXPECT_EQ(borrowed.secondCalls, 1);
        EXPECT_EQ(ownedRef.secondCalls, 1);

        EXPECT_TRUE(manager.RemoveObject(borrowed));
        EXPECT_FALSE(manager.RemoveObject(borrowed)) << "no longer in the list";
        manager.Update(0.1f);
        EXPECT_EQ(borrowed.secondCalls, 1);
        EXPECT_EQ(ownedRef.secondCalls, 2);

        manager.AddBorrowedObject(borrowed);
        // The borrowed object is back in the list when the manager ends. It lives on the stack, so
        // deleting it there would be an error.
        EXPECT_EQ(manager.GetObjectCount(), 2u);
    }
    EXPECT_TRUE(ownedDeleted) << "the manager's end deletes what it owns";
    EXPECT_EQ(borrowed.secondCalls, 1) << "and only forgets the borrowed one";
}

TEST(NetManager, RemovingAnOwnedComponentDeletesIt)
{
    bool deleted = false;
    auto component = std::make_unique<CountingNetObject>(&deleted);
    // Names the object for RemoveObject and dangles once that call has deleted it.
    const CountingNetObject& ref = *component;
    NetManager_Z manager;
    manager.AddObject(std::move(component));
    EXPECT_TRUE(manager.RemoveObject(ref));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(manager.GetObjectCount(), 0u);
}
