/*
 * Follows a handle list from its stored form to resolved handles and then through lookups by key.
 * The stored form is a count word followed by that many key words. Loading puts the raw keys in
 * the list in reverse order, and linking then replaces each key with the handle of its object, so
 * lookups are made after linking. A payload that is too short must leave the old list as it was.
 */
#include "engine/scene/HandleList.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/Object_Z.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a payload from 32-bit words; the first one serves as the count.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    for (uint32_t word : words)
        w.WriteU32(word);
    return bytes;
}

} // namespace

TEST(HandleList, AStoredListLoadsInReverseAndLinksToItsObjects)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "Object_Z", &Construct<Object_Z>);
    const Handle_Z k1 = classes->NewNamedObject(NameKeyOf("Object_Z"), 101);
    const Handle_Z k3 = classes->NewNamedObject(NameKeyOf("Object_Z"), 103);

    // Key 102 gets no object, so its entry must become null when the list is linked.
    const std::vector<uint8_t> bytes = Words({3, 101, 102, 103});
    HandleList list;
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(LoadHandleList(list, reader));
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetSpare(), 0u);
    // Before linking, the entries still hold the stored keys, not handles to objects.
    EXPECT_EQ(list[0].Value(), 103u);
    EXPECT_EQ(list[1].Value(), 102u);
    EXPECT_EQ(list[2].Value(), 101u);

    LinkHandleList(list);
    EXPECT_EQ(list[0], k3);
    EXPECT_TRUE(list[1].IsNull());
    EXPECT_EQ(list[2], k1);

    // Starts with an unrelated handle so that a successful lookup is seen to replace it.
    Handle_Z out(7);
    FindInHandleList(list, out, 101);
    EXPECT_EQ(out, k1);
    FindInHandleList(list, out, 999);
    EXPECT_EQ(out, k1) << "untouched when nothing matches";
    FindInHandleList(list, out, 0);
    EXPECT_TRUE(out.IsNull()) << "an entry that does not resolve counts as key 0";
    classes->Delete(k1, false);
    classes->Delete(k3, false);
}

TEST(HandleList, TheLaterOfTwoEntriesOfOneObjectIsFound)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "Object_Z", &Construct<Object_Z>);
    const Handle_Z a = classes->NewNamedObject(NameKeyOf("Object_Z"), 5);
    // Two live objects share key 5, so the key alone does not decide which one is found.
    const Handle_Z b = classes->NewObject(NameKeyOf("Object_Z"), 5);
    HandleList list;
    list.Add(a);
    list.Add(b);
    Handle_Z out;
    FindInHandleList(list, out, 5);
    // The entry with the higher index wins: b at index 1, not a at index 0.
    EXPECT_EQ(out, b);
    classes->Delete(a, false);
    classes->Delete(b, false);
}

TEST(HandleList, RefusesACountPastThePayloadAndKeepsTheList)
{
    HandleList list;
    list.Add(Handle_Z(42));
    // Three short payloads: a count of 2 with one key, a count whose size in bytes (0x40000000
    // times 4) wraps to 0 in 32 bits, and two bytes that cannot even hold the count.
    for (const std::vector<uint8_t>& bytes : {Words({2, 1}), Words({0x40000000u}), std::vector<uint8_t>{1, 0}}) {
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_FALSE(LoadHandleList(list, reader));
    }
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list[0].Value(), 42u);

    // A count of 0 is valid, unlike the payloads above: it empties the list and leaves no array
    // behind.
    const std::vector<uint8_t> empty = Words({0});
    ByteReader reader(empty.data(), empty.size());
    ASSERT_TRUE(LoadHandleList(list, reader));
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetArray(), nullptr);
}
