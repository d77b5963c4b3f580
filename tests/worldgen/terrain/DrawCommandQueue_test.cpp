/*
 * Exercises a queue that separates posting changes to draw items from applying them. PostCreate
 * hands out a slot at once, later commands name that slot, and ConsumeDrawCommands runs the batch
 * in order, creating the item and entering it in its layer's list when it is shown.
 * DiscardDrawCommands drops a batch without applying it to the items, though a dropped release
 * still frees its slot. In these tests one thread is both producer and consumer.
 */
#include "tests/worldgen/terrain/TestPrimitive.h"
#include "worldgen/terrain/DrawCommandQueue.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

TEST(DrawCommandQueue, DrawItemCapacityStopsAtWhatSixteenBitLinksNumber)
{
    struct Case {
        int32_t requested;
        int32_t capacity;
        int32_t room;
    };
    // Room is one less than capacity because item 0 stands for no item, so a capacity of 1 has
    // room for none. A capacity of 0 gives room 0, not -1.
    const Case cases[] = {{5888, 5888, 5887}, {70000, 65531, 65530}, {1, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        DrawCommandQueue queue;
        queue.SizeDrawItems(c.requested);
        EXPECT_EQ(queue.DrawItemCapacity(), c.capacity) << c.requested;
        EXPECT_EQ(queue.DrawItemRoom(), c.room) << c.requested;
    }
}

namespace {

class DrawQueueTest : public ::testing::Test {
protected:
    DrawCommandQueue queue;

    void SetUp() override { queue.SizeDrawItems(5888); }

    uint16_t Create(uint16_t layer, float x)
    {
        TestPrimitive primitive(layer, x);
        return queue.PostCreate(*primitive);
    }
    // Queues a command of kind on slot as the generation thread does.
    DrawCommand& Queue(DrawCommandQueue::Kind kind, uint16_t slot)
    {
        // Only NewCommand runs under the lock; the caller fills in the command afterwards. The
        // tests finish that before they queue the next one, so they do not depend on the reference
        // surviving growth of the storage.
        std::lock_guard<std::mutex> guard(queue.Lock());
        DrawCommand* command = queue.NewCommand(kind, slot);
        EXPECT_NE(command, nullptr);
        return *command;
    }
    void QueueMove(uint16_t slot, float x, float y, float z)
    {
        DrawCommand& move = Queue(DrawCommandQueue::Kind::Move, slot);
        move.position[0] = x;
        move.position[1] = y;
        move.position[2] = z;
    }
    // Meaningful once the create has been consumed; until then the slot's item is 0.
    const WorldPrimitive& ItemOf(uint16_t slot) { return queue.Store().Primitive(queue.SlotItem(slot)); }
    uint16_t Listed(uint16_t layer) { return queue.Store().LayerList(layer).GetUsedCount(); }
};

} // namespace

TEST_F(DrawQueueTest, CommandsApplyOldestFirst)
{
    const uint16_t slot = Create(4, 1.0f);
    ASSERT_NE(slot, 0);
    EXPECT_EQ(queue.SlotItem(slot), 0);       // nothing is created before the consumer runs
    QueueMove(slot, 30.0f, 2.0f, -7.0f);
    Queue(DrawCommandQueue::Kind::Show, slot);
    queue.ConsumeDrawCommands();
    ASSERT_NE(queue.SlotItem(slot), 0);
    const WorldPrimitive& item = ItemOf(slot);
    EXPECT_EQ(item.sphere[0], 30.0f);
    EXPECT_EQ(item.sphere[2], -7.0f);
    ASSERT_EQ(Listed(4), 1);
    // The list entry has the moved centre 30 and not the created 1, because the move was applied
    // before the show.
    EXPECT_EQ(queue.Store().LayerList(4)[item.listNode].sphere[0], 30.0f);
    EXPECT_EQ(queue.CommandCount(), 0);
}

TEST_F(DrawQueueTest, EachKindChangesItsPartOfTheItem)
{
    const uint16_t slot = Create(2, 0.0f);
    DrawCommand& marker = Queue(DrawCommandQueue::Kind::SetMarker, slot);
    marker.value = 7;
    DrawCommand& words = Queue(DrawCommandQueue::Kind::SetWords, slot);
    words.words[0] = 11;
    words.words[3] = 44;
    DrawCommand& moved = Queue(DrawCommandQueue::Kind::MoveWithValue, slot);
    moved.position[0] = 5.0f;
    moved.moveValue = 0.5f;
    queue.ConsumeDrawCommands();
    EXPECT_EQ(ItemOf(slot).param, 7);
    EXPECT_EQ(ItemOf(slot).ownerWords[0], 11u);
    EXPECT_EQ(ItemOf(slot).ownerWords[3], 44u);
    EXPECT_EQ(ItemOf(slot).sphere[0], 5.0f);
    EXPECT_EQ(ItemOf(slot).sphere[3], 0.5f);
    DrawCommand& matrix = Queue(DrawCommandQueue::Kind::SetMatrix, slot);
    matrix.matrix = Mat4x4{};
    matrix.matrix.SetTranslation({100.0f, 200.0f, 300.0f});
    Queue(DrawCommandQueue::Kind::Show, slot);
    Queue(DrawCommandQueue::Kind::Show, slot);           // a second show adds no second entry
    queue.ConsumeDrawCommands();
    // Setting the matrix also moves the sphere's centre to the translation.
    EXPECT_EQ(ItemOf(slot).sphere[1], 200.0f);
    EXPECT_EQ(ItemOf(slot).transform.Translation().x, 100.0f);
    EXPECT_EQ(Listed(2), 1);
    Queue(DrawCommandQueue::Kind::Hide, slot);
    queue.ConsumeDrawCommands();
    EXPECT_EQ(Listed(2), 0);
    EXPECT_EQ(ItemOf(slot).listNode, 0);
    // Shown again first, so that the release has a list entry to remove as well as the item and
    // the slot.
    Queue(DrawCommandQueue::Kind::Show, slot);
    Queue(DrawCommandQueue::Kind::Release, slot);
    queue.ConsumeDrawCommands();
    EXPECT_EQ(queue.Store().PrimitiveCount(), 0);
    EXPECT_EQ(Listed(2), 0);
    EXPECT_FALSE(queue.IsHandleSlot(slot));
}

TEST_F(DrawQueueTest, ADiscardedCreateLeavesItsSlotWithoutItem)
{
    const uint16_t slot = Create(1, 0.0f);
    queue.DiscardDrawCommands();
    EXPECT_TRUE(queue.IsHandleSlot(slot));
    EXPECT_EQ(queue.SlotItem(slot), 0);
    // Discarding gives up the command storage too, so the next command has to allocate it again.
    EXPECT_EQ(queue.CommandCapacity(), 0);
    // Kinds 5 and 8 (and the others) on item 0 do nothing; the release frees only the slot.
    DrawCommand& marker = Queue(DrawCommandQueue::Kind::SetMarker, slot);
    marker.value = 3;
    Queue(DrawCommandQueue::Kind::SetWords, slot).words[0] = 9;
    Queue(DrawCommandQueue::Kind::Show, slot);
    QueueMove(slot, 1.0f, 1.0f, 1.0f);
    Queue(DrawCommandQueue::Kind::Release, slot);
    queue.ConsumeDrawCommands();
    EXPECT_FALSE(queue.IsHandleSlot(slot));
    EXPECT_EQ(queue.Store().PrimitiveCount(), 0);
    EXPECT_EQ(Listed(1), 0);
}

TEST_F(DrawQueueTest, DiscardingAReleaseFreesItsSlotAndKeepsTheItem)
{
    const uint16_t slot = Create(3, 0.0f);
    queue.ConsumeDrawCommands();
    Queue(DrawCommandQueue::Kind::Release, slot);
    queue.DiscardDrawCommands();
    EXPECT_FALSE(queue.IsHandleSlot(slot));
    // The item came from the earlier consume and outlives its slot. No handle names it now, and
    // EmptyAll is what removes it.
    EXPECT_EQ(queue.Store().PrimitiveCount(), 1);
    queue.EmptyAll();
    EXPECT_EQ(queue.Store().PrimitiveCount(), 0);
}

TEST_F(DrawQueueTest, ABigBatchLeavesStorageForTwoHundredAndFiftySixCommands)
{
    const uint16_t slot = Create(0, 0.0f);
    for (int i = 0; i < 999; ++i)
        QueueMove(slot, float(i), 0.0f, 0.0f);
    // One create and 999 moves make 1000 commands.
    EXPECT_GE(queue.CommandCapacity(), 1000);
    queue.SetCommandLimit(256);
    EXPECT_TRUE(queue.IsDrawQueueFull());
    queue.ConsumeDrawCommands();
    // Consuming shrinks the storage to 256 commands, so one large batch does not hold on to its
    // memory.
    EXPECT_EQ(queue.CommandCapacity(), 256);
    EXPECT_FALSE(queue.IsDrawQueueFull());
    EXPECT_EQ(ItemOf(slot).sphere[0], 998.0f);
}

TEST_F(DrawQueueTest, TheLimitIsPassedOnlyAboveIt)
{
    const uint16_t slot = Create(0, 0.0f);
    // The create counts as well: with the show there are 2 commands, still within the limit, and
    // the hide makes 3.
    queue.SetCommandLimit(2);
    Queue(DrawCommandQueue::Kind::Show, slot);
    EXPECT_FALSE(queue.IsDrawQueueFull());
    Queue(DrawCommandQueue::Kind::Hide, slot);
    EXPECT_TRUE(queue.IsDrawQueueFull());
}

TEST_F(DrawQueueTest, TheCreatedHookAttachesObjectsThatTheStoreGivesBackWhenTheItemGoes)
{
    // The generated world's use: an object attached to each created item, released with it.
    std::vector<uint32_t> released;
    queue.SetCommandLimit(256);
    // The handle is the item's x, so 7 and 9 in the released list tell which item gave its object
    // back.
    queue.SetCreatedHook([](WorldPrimitive& created) { created.AttachObject(static_cast<uint32_t>(created.sphere[0])); });
    // The callback refers to a local vector while the store lives on in the fixture; both objects
    // are given back before the test body ends.
    queue.Store().SetAttachedObjectRelease([&](uint32_t handle) { released.push_back(handle); });
    const uint16_t hidden = Create(4, 7.0f);
    const uint16_t removed = Create(4, 9.0f);
    queue.ConsumeDrawCommands();
    EXPECT_EQ(ItemOf(hidden).attachedCount, 1u);
    // Hiding gives the object back although the item itself is not released and was never shown.
    Queue(DrawCommandQueue::Kind::Hide, hidden);
    Queue(DrawCommandQueue::Kind::Release, removed);
    queue.ConsumeDrawCommands();
    EXPECT_EQ(released, (std::vector<uint32_t>{7u, 9u}));
}
