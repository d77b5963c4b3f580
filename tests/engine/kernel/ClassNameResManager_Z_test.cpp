/*
 * Tests a pool of resource sets, each found by a pair of keys and holding key and value members.
 * Members are read from bytes as name keys, then LinkMembers swaps each name for the handle of the
 * object that bears it. Once linked, a set keeps its objects alive through the marker that the
 * fixture installs in the class manager.
 */
#include "engine/kernel/ClassNameResManager_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ByteReader.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

class Sample : public BaseObject_Z {};

const NameKey_Z kSampleKey = NameKeyOf("Sample");

// Builds member data as little-endian words: the count, then key and value pairs. The count is
// passed separately so that a test can announce more members than follow.
std::vector<uint8_t> MemberBytes(uint32_t count, const std::vector<std::pair<uint32_t, uint32_t>>& members)
{
    std::vector<uint8_t> bytes;
    auto put = [&bytes](uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(word >> shift));
    };
    put(count);
    for (const auto& [key, value] : members) {
        put(key);
        put(value);
    }
    return bytes;
}

class ResourceSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        classes->RegisterClass(nullptr, "Sample", &Construct<Sample>);
        classes->SetMarker(HandleCheckStage::Sound, [this](HandleManager_Z& handles) { sets.MarkAll(handles); });
    }
    void TearDown() override
    {
        // With the marker gone no set holds its objects any more, so the check has to remove what
        // the test left alive.
        classes->SetMarker(HandleCheckStage::Sound, nullptr);
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    int32_t AddSet(uint32_t owner, uint32_t second)
    {
        int32_t index = -2;
        EXPECT_FALSE(sets.FindOrAdd(index, owner, second, true));
        return index;
    }

    bool Read(int32_t set, const std::vector<uint8_t>& bytes)
    {
        ByteReader reader(bytes.data(), bytes.size());
        return sets.ReadMembers(set, reader);
    }

    TestClassManager classes;
    ClassNameResManager_Z sets;
};

TEST_F(ResourceSetTest, FindOrAddFindsByBothKeysAndReusesTheLowestFreedRecord)
{
    int32_t index = 7;
    EXPECT_FALSE(sets.FindOrAdd(index, 1, 2, false));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(AddSet(1, 2), 0);
    EXPECT_EQ(AddSet(1, 3), 1);
    EXPECT_EQ(AddSet(2, 2), 2);
    EXPECT_TRUE(sets.FindOrAdd(index, 1, 3, true));
    EXPECT_EQ(index, 1);

    sets.RemoveSet(1);
    sets.RemoveSet(0);
    // Removing a free record again changes nothing: the used count goes from 3 to 1, not to 0.
    sets.RemoveSet(0);
    EXPECT_EQ(sets.GetUsedCount(), 1);
    EXPECT_FALSE(sets.FindOrAdd(index, 1, 3, false));
    // Record 0 was freed last but is reused first, since the lowest free index wins. Once 0 and 1
    // are taken, the pool grows to index 3.
    EXPECT_EQ(AddSet(9, 9), 0);
    EXPECT_EQ(AddSet(8, 8), 1);
    EXPECT_EQ(AddSet(7, 7), 3);
    EXPECT_EQ(sets.GetExtent(), 4);
}

TEST_F(ResourceSetTest, MembersReadTwiceUnderOneKeyKeepTheFirstValue)
{
    const int32_t set = AddSet(1, 2);
    // The third pair repeats key 10, so 999 is dropped and two members remain.
    ASSERT_TRUE(Read(set, MemberBytes(3, {{10, 100}, {11, 110}, {10, 999}})));
    EXPECT_EQ(sets.GetMemberCount(set), 2u);
    EXPECT_EQ(sets.FindMember(set, 10), 100u);
    EXPECT_EQ(sets.FindMember(set, 11), 110u);
    EXPECT_EQ(sets.FindMember(set, 12), 0u);
    EXPECT_EQ(sets.FindMember(set + 1, 10), 0u);
}

TEST_F(ResourceSetTest, ShortMemberDataAddsNothing)
{
    const int32_t set = AddSet(1, 2);
    // The large count guards the size check against overflow: at 8 bytes a member, 0x40000000
    // members come to 0 in 32 bits.
    for (const uint32_t count : {3u, 0x40000000u}) {
        SCOPED_TRACE(count);
        EXPECT_FALSE(Read(set, MemberBytes(count, {{10, 100}, {11, 110}})));
        EXPECT_EQ(sets.GetMemberCount(set), 0u);
    }
    // Two bytes cannot hold the count word, and in the next call the set itself does not exist.
    EXPECT_FALSE(Read(set, {1, 0}));
    EXPECT_FALSE(Read(set + 5, MemberBytes(0, {})));
}

TEST_F(ResourceSetTest, LinkTurnsNamesIntoHandlesAndMarkKeepsTheLinkedObjects)
{
    const Handle_Z bark = classes->NewNamedObject(kSampleKey, NameKeyOf("Bark"));
    const Handle_Z howl = classes->NewNamedObject(kSampleKey, NameKeyOf("Howl"));
    const Handle_Z stray = classes->NewNamedObject(kSampleKey, NameKeyOf("Stray"));
    const int32_t set = AddSet(NameKeyOf("Dog"), 0);
    // No object is named Gone, so linking turns that member into 0.
    ASSERT_TRUE(Read(set, MemberBytes(3, {{1, NameKeyOf("Bark")}, {2, NameKeyOf("Howl")}, {3, NameKeyOf("Gone")}})));
    sets.LinkMembers(set, *classes);
    EXPECT_EQ(sets.FindMember(set, 1), bark.Value());
    EXPECT_EQ(sets.FindMember(set, 2), howl.Value());
    EXPECT_EQ(sets.FindMember(set, 3), 0u);
    EXPECT_EQ(sets.FindKeyOfMember(howl, set, *classes), 2u);
    EXPECT_FALSE(sets.FindKeyOfMember(stray, set, *classes).has_value());

    classes->Delete(howl, false);
    EXPECT_FALSE(sets.FindKeyOfMember(howl, set, *classes).has_value());
    // Only the stray object is removed: bark is marked through its set, and howl was deleted
    // above.
    EXPECT_EQ(classes->CheckHandles(), 1);
    EXPECT_NE(classes->Resolve(bark), nullptr);
    EXPECT_EQ(classes->Resolve(stray), nullptr);
}

TEST_F(ResourceSetTest, MinimizeTrimsThePoolPastTheLastUsedSet)
{
    AddSet(1, 1);
    AddSet(2, 2);
    const int32_t third = AddSet(3, 3);
    ASSERT_TRUE(Read(third, MemberBytes(1, {{5, 50}})));
    // Freeing a set in the middle does not let the pool shrink, because set 2 is still used and
    // indices must stay valid. When that one goes too, the trim passes both and leaves an extent
    // of 1.
    sets.RemoveSet(1);
    sets.Minimize();
    EXPECT_EQ(sets.GetExtent(), 3);
    EXPECT_EQ(sets.FindMember(third, 5), 50u);
    sets.RemoveSet(third);
    sets.Minimize();
    EXPECT_EQ(sets.GetExtent(), 1);
    sets.ClearAll();
    EXPECT_EQ(sets.GetExtent(), 0);
    EXPECT_EQ(sets.GetUsedCount(), 0);
    EXPECT_EQ(AddSet(4, 4), 0);
}

} // namespace
