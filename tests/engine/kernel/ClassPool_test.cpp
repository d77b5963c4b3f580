/*
 * Puts a pool of four-slot blocks through growth, reuse and failure, and compares its counters
 * with how often a pooled object was constructed and destroyed. The tests share the one pool
 * behind CountedPool, so the fixture empties it and zeroes the counts before each test and takes a
 * test's allocator out again afterwards. The last test goes through the class manager, which
 * reaches the same pool by its hooks.
 */
#include "engine/kernel/ClassPool.h"

#include "engine/kernel/BaseObject_Z.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

/// Counts its constructions and destructions, so a test sees what a pool ran in place.
class Counted : public BaseObject_Z {
public:
    Counted() { ++made; }
    ~Counted() override { ++destroyed; }
    int32_t payload[6] = {1, 2, 3, 4, 5, 6};
    static inline int made = 0;
    static inline int destroyed = 0;
};

using CountedPool = PooledClass<Counted, 4>;

// Plays an allocator with no memory left, so a pool that needs a new block can't get one.
void* NoBlock(size_t, size_t)
{
    return nullptr;
}

class ClassPoolTest : public ::testing::Test {
protected:
    ClassPool& pool = CountedPool::Pool();
    void SetUp() override
    {
        // HighWater() must be back at 0 here, since one test leaves it at 5 and another expects 0.
        // The counts are zeroed last, so nothing done while freeing blocks shows up in them.
        pool.FreeAllBlocks();
        Counted::made = 0;
        Counted::destroyed = 0;
    }
    void TearDown() override
    {
        // Without this, the next test's first Create would still ask NoBlock and get null.
        pool.SetBlockAllocator(nullptr);
        pool.FreeAllBlocks();
    }
};

TEST_F(ClassPoolTest, GrowsBlockByBlockAndShrinksOnlyByEmptyBlocks)
{
    std::vector<BaseObject_Z*> objects;
    // With four slots to a block, the fifth object needs a second block: capacity 2 * 4 = 8.
    for (int i = 0; i < 5; ++i)
        objects.push_back(CountedPool::Create());
    EXPECT_EQ(pool.Capacity(), 8);
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.InUse(), 5);
    EXPECT_EQ(pool.HighWater(), 5);
    EXPECT_EQ(Counted::made, 5);
    // A block's objects lie side by side in address order.
    EXPECT_LT(objects[0], objects[1]);

    // objects[4] is alone in the second block, so releasing it leaves that block empty.
    CountedPool::Release(objects[4]);
    pool.FreeEmptyBlocks();
    EXPECT_EQ(pool.Capacity(), 4) << "the second block is empty and goes";
    CountedPool::Release(objects[0]);
    pool.FreeEmptyBlocks();
    EXPECT_EQ(pool.Capacity(), 4) << "a block with objects in use stays";
    for (int i = 1; i < 4; ++i)
        CountedPool::Release(objects[i]);
    EXPECT_EQ(Counted::destroyed, 5);
    pool.FreeEmptyBlocks();
    EXPECT_EQ(pool.Capacity(), 0);
    EXPECT_EQ(pool.InUse(), 0);
    EXPECT_EQ(pool.HighWater(), 5);
}

TEST_F(ClassPoolTest, AReleasedSlotIsTheNextOneTaken)
{
    BaseObject_Z* first = CountedPool::Create();
    BaseObject_Z* second = CountedPool::Create();
    CountedPool::Release(first);
    EXPECT_EQ(CountedPool::Create(), first);
    CountedPool::Release(first);
    CountedPool::Release(second);
}

TEST_F(ClassPoolTest, ReleasingAnObjectNoBlockHoldsLeavesItUntouched)
{
    BaseObject_Z* pooled = CountedPool::Create();
    // Has the right type but lies on the stack, so its address alone tells the pool that it is
    // foreign.
    Counted outside;
    CountedPool::Release(&outside);
    EXPECT_EQ(Counted::destroyed, 0);
    EXPECT_EQ(outside.payload[5], 6);
    EXPECT_EQ(pool.InUse(), 1);
    CountedPool::Release(nullptr);
    CountedPool::Release(pooled);
}

TEST_F(ClassPoolTest, ACreateWithoutAnyBlockGivesNullAndChangesNothing)
{
    pool.SetBlockAllocator(&NoBlock);
    EXPECT_EQ(CountedPool::Create(), nullptr);
    EXPECT_EQ(Counted::made, 0);
    EXPECT_EQ(pool.Capacity(), 0);
    EXPECT_EQ(pool.InUse(), 0);
    EXPECT_EQ(pool.HighWater(), 0);
}

TEST_F(ClassPoolTest, ClassManagerCreatesReleasesAndMinimisesThroughThePool)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
    classes->RegisterClass("BaseObject_Z", "Counted_Z", &Construct<Counted>);
    // The name is already registered: the record keeps its first parent, and the hooks replace its
    // factory.
    classes->RegisterPooledClass("Counted_Z", "Ignored_Z", CountedPool::Hooks());
    const ClassManager_Z::ClassRecord* record = classes->GetClass(1);
    EXPECT_EQ(classes->GetClassCount(), 2) << "the existing record is taken over";
    EXPECT_EQ(record->factory, nullptr);
    EXPECT_EQ(record->parentKey, NameKeyOf("BaseObject_Z"));

    const Handle_Z handle = classes->NewObject(NameKeyOf("Counted_Z"), NameKeyOf("One"));
    ASSERT_NE(classes.Get<Counted>(handle), nullptr);
    EXPECT_TRUE(pool.Holds(classes.Get<Counted>(handle)));
    classes->Delete(handle, false);
    EXPECT_EQ(Counted::destroyed, 1);
    EXPECT_EQ(pool.Capacity(), 4);
    classes->Minimize();
    EXPECT_EQ(pool.Capacity(), 0);

    // Minimize left no block, so the next object has to ask this allocator.
    pool.SetBlockAllocator(&NoBlock);
    EXPECT_TRUE(classes->NewObject(NameKeyOf("Counted_Z"), NameKeyOf("Two")).IsNull());
    EXPECT_EQ(record->instanceCounter, 0) << "a failed creation is not counted";
    EXPECT_EQ(classes.LiveCount(), 0u);
}

} // namespace
