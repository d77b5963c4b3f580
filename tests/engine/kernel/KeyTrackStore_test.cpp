/*
 * Feeds hand-built byte streams to the key track and pair list readers and checks both the result
 * and the storage behind it. A track is a 16-bit flag word, a 32-bit count and the keys; a pair
 * list is a count and pairs stored key first. Linking then overwrites the name keys of a pair list
 * with object handles, so a list has to be given its names back before it can be written as it was
 * read.
 */
#include "engine/kernel/KeyTrackStore.h"

#include "engine/kernel/ByteWriter.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A pair held value first, as the pair lists keep them.
struct StoredPair {
    uint32_t value;
    uint32_t key;
};

/// A stored track of 8-byte keys: flag word, count, keys (time, value).
std::vector<uint8_t> StoredTrack(uint16_t flags, const std::vector<KeyFloat>& keys)
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.WriteU16(flags);
    out.WriteU32(static_cast<uint32_t>(keys.size()));
    for (const KeyFloat& key : keys) {
        out.WriteF32(key.time);
        out.WriteF32(key.value);
    }
    return bytes;
}

bool ReadTrack(const std::vector<uint8_t>& bytes, KeyTrack<KeyFloat>& track)
{
    ByteReader cursor(bytes.data(), bytes.size());
    return ReadKeyTrack(cursor, track);
}

} // namespace

TEST(KeyTrackStore, ACountOfZeroLeavesAnEmptyListWithoutStorageAndStillReadsTheFlagWord)
{
    KeyTrack<KeyFloat> track;
    // Filling the track first makes sure there is storage to give up when the count of zero
    // arrives.
    ASSERT_TRUE(ReadTrack(StoredTrack(0, {{0.0f, 1.0f}, {1.0f, 2.0f}}), track));
    ASSERT_NE(track.keys.GetArray(), nullptr);
    ASSERT_TRUE(ReadTrack(StoredTrack(kKeyTrackStep, {}), track));
    EXPECT_EQ(track.flags, kKeyTrackStep);
    EXPECT_EQ(track.keys.GetCount(), 0u);
    EXPECT_EQ(track.keys.GetArray(), nullptr);
}

TEST(KeyTrackStore, ReadingTheSameCountReusesTheStorageAndAnotherCountFitsItExactly)
{
    KeyTrack<KeyFloat> track;
    ASSERT_TRUE(ReadTrack(StoredTrack(0, {{0.0f, 1.0f}, {1.0f, 2.0f}}), track));
    const KeyFloat* storage = track.keys.GetArray();
    ASSERT_TRUE(ReadTrack(StoredTrack(0, {{0.5f, 5.0f}, {2.0f, 6.0f}}), track));
    // An equal count overwrites the keys in place, so the array address stays the same. Three keys
    // then replace two with no spare capacity left over.
    EXPECT_EQ(track.keys.GetArray(), storage);
    EXPECT_FLOAT_EQ(track.keys[1].value, 6.0f);
    ASSERT_TRUE(ReadTrack(StoredTrack(0, {{0.0f, 7.0f}, {1.0f, 8.0f}, {2.0f, 9.0f}}), track));
    EXPECT_EQ(track.keys.GetCount(), 3u);
    EXPECT_EQ(track.keys.GetSpare(), 0u);
}

TEST(KeyTrackStore, ACountPastWhatIsLeftIsRefusedAndTheTrackKept)
{
    KeyTrack<KeyFloat> track;
    ASSERT_TRUE(ReadTrack(StoredTrack(3, {{0.0f, 1.0f}}), track));
    std::vector<uint8_t> bytes = StoredTrack(kKeyTrackStep, {{0.0f, 1.0f}, {1.0f, 2.0f}});
    // The full stream is 2 + 4 + 2 * 8 = 22 bytes, so the cuts run from 0 to 21 and end inside the
    // flag word, the count or the keys. The flags must stay 3 even when the new flag word itself
    // was readable.
    for (size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(ReadTrack(cut, track));
        EXPECT_EQ(track.flags, 3u);
        ASSERT_EQ(track.keys.GetCount(), 1u);
    }
}

TEST(KeyTrackStore, PairsAreHeldValueFirstAndLinkToTheHandleOfTheirKeyOrZero)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
    classes->RegisterClass("BaseObject_Z", "PairTarget", []() -> BaseObject_Z* { return new BaseObject_Z(); });
    const Handle_Z known = classes->NewNamedObject(NameKeyOf("PairTarget"), NameKeyOf("KNOWN"));
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.WriteU32(2);
    // The stream holds the key before the value, the reverse of StoredPair, so the reader has to
    // swap the two words.
    out.WriteU32(NameKeyOf("KNOWN"));
    out.WriteU32(0x3F800000u);
    out.WriteU32(NameKeyOf("NOBODY"));
    out.WriteU32(7);
    DynArray_Z<StoredPair, 8> pairs;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(ReadKeyPairList(cursor, pairs));
    ASSERT_EQ(pairs.GetCount(), 2u);
    EXPECT_EQ(pairs[0].value, 0x3F800000u);
    EXPECT_EQ(pairs[0].key, NameKeyOf("KNOWN"));
    EXPECT_EQ(pairs[1].value, 7u);
    LinkKeyPairHandles(pairs);
    EXPECT_EQ(pairs[0].key, known.Value());
    // No object carries this name, so its key becomes 0 and the name is lost from the list.
    EXPECT_EQ(pairs[1].key, 0u);

    std::vector<uint8_t> written;
    ByteWriter again(written);
    // Linking replaced this name with a handle; the name must go back in before the bytes can
    // match.
    pairs[0].key = NameKeyOf("KNOWN");
    WriteKeyPairList(again, pairs);
    // Twelve bytes cover the count and the first pair. The second pair is left out because its key
    // is now 0.
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + 12),
              std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12));
    classes.DeleteAll();
}
