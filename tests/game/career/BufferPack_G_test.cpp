/*
 * Runs a buffer of named sections through writing, packing, unpacking and lookup. A section is
 * written between BeginSection and CompactSection, after which its length word holds the payload
 * size. Pack makes a packed form that outlives Free, and Unpack rebuilds the work buffer from it.
 * FindSection moves the position shared by reads and writes to a section's payload, so the order
 * of calls matters in each test.
 */
#include "game/career/BufferPack_G.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Reads a word straight from the work bytes without moving the buffer's position. Nothing is
// checked here: offset + 4 must lie within the work buffer. memcpy is used because the bytes at an
// offset have no guaranteed alignment for a uint32_t.
uint32_t WordAt(const BufferPack_G& buffer, int32_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, buffer.Work().data() + offset, 4);
    return value;
}

} // namespace

TEST(SaveBuffer, ASectionIsItsUpperCaseTagFillerLengthAndPayload)
{
    struct Case {
        const char* name;
        int32_t lengthAt;
    };
    // "SECTION_AB" and its NUL end at 11: the length word sits at 12. "SECTION_ABC" ends at 12,
    // a multiple of four, so four filler bytes follow and the length sits at 16.
    for (const Case& c : {Case{"ab", 12}, Case{"Abc", 16}, Case{"abcd", 16}}) {
        BufferPack_G buffer;
        buffer.Reset();
        buffer.BeginSection(c.name);
        buffer.WriteI32(-7);
        buffer.WriteU8(9);
        buffer.CompactSection();
        std::string tag = "SECTION_";
        // toupper is undefined for negative values, hence the cast to unsigned char.
        for (const char* p = c.name; *p != '\0'; ++p)
            tag += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        // The extra byte in the comparison covers the NUL that ends the tag.
        EXPECT_EQ(std::memcmp(buffer.Work().data(), tag.c_str(), tag.size() + 1), 0) << c.name;
        EXPECT_EQ(WordAt(buffer, c.lengthAt), 5u) << c.name;
        // The length counts the payload alone, 4 + 1 bytes, and no padding follows it: for "ab"
        // the size is 12 + 4 + 5 = 21.
        EXPECT_EQ(buffer.GetSize(), c.lengthAt + 4 + 5) << c.name;
    }
}

TEST(SaveBuffer, SectionsSurvivePackingAndAreFoundByNameWithoutCase)
{
    BufferPack_G buffer;
    buffer.Reset();
    buffer.BeginSection("FIRST");
    buffer.WriteVec3({1.0f, 2.0f, 3.0f});
    buffer.CompactSection();
    buffer.BeginSection("SECOND");
    buffer.WriteQuat({0.0f, 0.5f, 0.0f, 0.5f});
    buffer.WriteU32(0xDEADBEEFu);
    buffer.CompactSection();
    buffer.Pack();
    EXPECT_LT(buffer.Packed().size(), 200u) << "only the data is packed, not the zero tail";
    // With the work buffer gone, what is read below can only come from the packed form.
    buffer.Free();
    EXPECT_FALSE(buffer.HasWork());
    ASSERT_TRUE(buffer.Unpack(BufferPack_G::kExactSize, false));
    const int32_t size = buffer.GetSize();
    // The later section is looked up first, so finding FIRST afterwards shows that a search also
    // reaches sections before the position.
    ASSERT_TRUE(buffer.FindSection("second"));
    // 16 bytes of quaternion and 4 of the word.
    EXPECT_EQ(buffer.FoundLength(), 20);
    EXPECT_FLOAT_EQ(buffer.ReadQuat().y, 0.5f);
    EXPECT_EQ(buffer.ReadU32(), 0xDEADBEEFu);
    ASSERT_TRUE(buffer.FindSection("FIRST"));
    EXPECT_FLOAT_EQ(buffer.ReadVec3().z, 3.0f);
    const int32_t at = buffer.GetPosition();
    EXPECT_FALSE(buffer.FindSection("THIRD"));
    EXPECT_EQ(buffer.GetPosition(), at) << "a missing section leaves the position";
    EXPECT_EQ(buffer.ReadU32(), WordAt(buffer, at)) << "reads go on from there";
    EXPECT_GE(size, 0);
}

TEST(SaveBuffer, AppendingAfterUnpackAddsSectionsBehindTheOldOnes)
{
    BufferPack_G buffer;
    buffer.Reset();
    buffer.BeginSection("ONE");
    buffer.WriteU32(1);
    buffer.CompactSection();
    buffer.Pack();
    buffer.Free();
    // Asks for the full work size, since an exact unpack leaves no room to append. With true the
    // position ends up behind the old data, so BeginSection can follow without a seek.
    ASSERT_TRUE(buffer.Unpack(static_cast<int32_t>(BufferPack_G::kWorkBytes), true));
    EXPECT_EQ(buffer.GetCapacity(), static_cast<int32_t>(BufferPack_G::kWorkBytes));
    buffer.BeginSection("TWO");
    buffer.WriteU32(2);
    buffer.CompactSection();
    buffer.SetSize(buffer.GetPosition());
    buffer.Pack();
    buffer.Free();
    ASSERT_TRUE(buffer.Unpack(BufferPack_G::kExactSize, false));
    EXPECT_EQ(buffer.GetCapacity(), buffer.GetSize());
    ASSERT_TRUE(buffer.FindSection("ONE"));
    EXPECT_EQ(buffer.ReadU32(), 1u);
    ASSERT_TRUE(buffer.FindSection("TWO"));
    EXPECT_EQ(buffer.ReadU32(), 2u);
}

TEST(SaveBuffer, ASectionRewrittenShorterClosesItsGap)
{
    BufferPack_G buffer;
    buffer.Reset();
    buffer.BeginSection("A");
    for (uint32_t i = 0; i < 4; ++i)
        buffer.WriteU32(i);
    buffer.CompactSection();
    buffer.BeginSection("B");
    buffer.WriteU32(77);
    buffer.CompactSection();
    const int32_t before = buffer.GetSize();
    ASSERT_TRUE(buffer.FindSection("A"));
    EXPECT_EQ(buffer.FoundLength(), 16);
    // Writing starts at the payload FindSection found. CompactSection then takes the 4 bytes
    // written as the new length and moves B down by 16 - 4 = 12.
    buffer.WriteU32(10);
    buffer.CompactSection();
    EXPECT_EQ(buffer.GetSize(), before - 12);
    ASSERT_TRUE(buffer.FindSection("A"));
    EXPECT_EQ(buffer.FoundLength(), 4);
    EXPECT_EQ(buffer.ReadU32(), 10u);
    ASSERT_TRUE(buffer.FindSection("B"));
    EXPECT_EQ(buffer.ReadU32(), 77u);
}

TEST(SaveBuffer, DamagedPackedFormsAndShortBuffersReadAsNothing)
{
    BufferPack_G buffer;
    EXPECT_FALSE(buffer.Unpack(BufferPack_G::kExactSize, false)) << "nothing packed";
    const uint8_t junk[] = {200, 0, 0, 0, 9, 0, 0, 0, 1, 2};
    buffer.SetPacked(junk, sizeof(junk));
    EXPECT_EQ(buffer.Packed().size(), BufferPack_G::kPackedBlockBytes);
    EXPECT_FALSE(buffer.Unpack(BufferPack_G::kExactSize, false));
    EXPECT_FALSE(buffer.HasWork());
    EXPECT_FALSE(buffer.FindSection("ANY"));
    EXPECT_EQ(buffer.ReadU32(), 0u) << "reads past the data give zeros";
    // Without a work buffer the whole write sequence must be harmless and must not create one.
    buffer.BeginSection("NOWORK");
    buffer.WriteU32(5);
    buffer.CompactSection();
    EXPECT_FALSE(buffer.HasWork()) << "writes never grow the work buffer";
}

TEST(SaveBuffer, APackedFormIsReadBackFromAZeroPaddedBlock)
{
    BufferPack_G source;
    source.Reset();
    source.BeginSection("DATA");
    source.WriteF32(2.5f);
    source.CompactSection();
    source.Pack();
    BufferPack_G copy;
    // Unpack is given no packed length, so the padding SetPacked adds up to kPackedBlockBytes must
    // not disturb it.
    copy.SetPacked(source.Packed().data(), source.Packed().size());
    ASSERT_TRUE(copy.Unpack(BufferPack_G::kExactSize, false));
    ASSERT_TRUE(copy.FindSection("DATA"));
    EXPECT_FLOAT_EQ(copy.ReadF32(), 2.5f);
}
