/*
 * Feeds hand-built byte streams to ReadStoredWords and checks both the words and the storage of
 * the target array. An equal count has to reuse the block, a different one gets storage without
 * spare room, zero frees it, and a refused stream changes nothing.
 */
#include "engine/io/StoredArray.h"

#include "engine/kernel/ByteWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A u32 count, then the words given (which may be fewer than the count).
std::vector<uint8_t> Stream(uint32_t count, std::vector<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    writer.WriteU32(count);
    for (uint32_t w : words)
        writer.WriteU32(w);
    return bytes;
}

} // namespace

TEST(StreamArray, KeepsStorageForAnEqualCountAndHoldsExactlyANewOne)
{
    DynArray_Z<uint32_t, 8> array;
    array.Add(1);
    array.Add(2);
    // Two elements in a first block of eight leave 6 spare, which tells this block apart from an
    // exactly sized one.
    ASSERT_EQ(array.GetSpare(), 6u);
    const uint32_t* storage = array.GetArray();

    std::vector<uint8_t> same = Stream(2, {7, 8});
    ByteReader sameReader(same.data(), same.size());
    ASSERT_TRUE(ReadStoredWords(sameReader, array));
    EXPECT_EQ(array.GetArray(), storage);
    EXPECT_EQ(array.GetSpare(), 6u);
    EXPECT_EQ(array[1], 8u);
    EXPECT_EQ(sameReader.Remaining(), 0u);

    std::vector<uint8_t> three = Stream(3, {4, 5, 6});
    ByteReader threeReader(three.data(), three.size());
    ASSERT_TRUE(ReadStoredWords(threeReader, array));
    EXPECT_EQ(array.GetCount(), 3u);
    EXPECT_EQ(array.GetSpare(), 0u);
    EXPECT_EQ(array[2], 6u);

    std::vector<uint8_t> none = Stream(0, {99});
    ByteReader noneReader(none.data(), none.size());
    ASSERT_TRUE(ReadStoredWords(noneReader, array));
    EXPECT_EQ(array.GetArray(), nullptr);
    EXPECT_EQ(noneReader.Remaining(), 4u) << "nothing read past the count";
}

TEST(StreamArray, RefusesAShortStreamAndLeavesTheArrayAsItWas)
{
    DynArray_Z<uint32_t, 8> array;
    array.Add(1);
    // Three ways to be short: two words for a count of 3; a count whose byte size, 0x40000000 * 4,
    // is 2^32 and wraps to 0 in 32 bits; and two bytes where the count itself needs four.
    const std::vector<std::vector<uint8_t>> streams = {Stream(3, {4, 5}), Stream(0x40000000u, {1}), {1, 0}};
    for (const std::vector<uint8_t>& bytes : streams) {
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_FALSE(ReadStoredWords(reader, array));
        ASSERT_EQ(array.GetCount(), 1u);
        EXPECT_EQ(array[0], 1u);
        EXPECT_EQ(array.GetSpare(), 7u);
    }
}
