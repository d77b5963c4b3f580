/*
 * Checks the shader cache format by serializing a small record, then parsing the bytes whole, cut
 * short or with one word overwritten. The offsets are computed by hand from the layout: version,
 * key and byte code size in 12 bytes, the code, a length and the profile, a count, then for each
 * dependency two stamps, a name length and the name. The last tests cover the rule for dependency
 * names and the key that ties a record to an adapter and its source stamps.
 */
#include "platform/device/ShaderCacheFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The name is copied without a length check, so it must fit the field together with its zero.
ShaderDependency CacheDependency(const char* name, uint32_t low, uint32_t high)
{
    ShaderDependency d;
    std::strcpy(d.name, name);
    d.stampLow = low;
    d.stampHigh = high;
    return d;
}

std::vector<uint8_t> SampleCacheFile()
{
    ShaderCacheRecord record;
    record.key = 0x12345678;
    // The loop also copies the closing zero of the literal, which makes the byte code 31 bytes
    // long.
    const char code[] = "#define _PC true\nvoid ph() {}\n";
    for (const char c : code)
        record.byteCode.Add(static_cast<uint8_t>(c));
    std::strcpy(record.profile, "ps_3_0");
    record.dependencies.Add(CacheDependency("a.fxh", 1, 2));
    record.dependencies.Add(CacheDependency("mesh.phl", 0xFFFFFFFF, 0xFFFFFFFF));
    std::vector<uint8_t> bytes;
    SerializeShaderCache(record, bytes);
    return bytes;
}

// Writes the value low byte first, as the format stores its words. The four bytes must already
// exist, since the vector does not grow.
void PutCacheWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

TEST(ShaderCacheFile, WrittenBytesReadBackIntoTheSameRecord)
{
    const std::vector<uint8_t> bytes = SampleCacheFile();
    ShaderCacheRecord record;
    ASSERT_EQ(ParseShaderCache(bytes.data(), bytes.size(), record), ShaderCacheStatus::Ok);
    EXPECT_EQ(record.version, 62u);
    EXPECT_EQ(record.key, 0x12345678u);
    EXPECT_EQ(record.byteCode.GetCount(), sizeof "#define _PC true\nvoid ph() {}\n");
    EXPECT_STREQ(record.profile, "ps_3_0");
    ASSERT_EQ(record.dependencies.GetCount(), 2u);
    EXPECT_STREQ(record.dependencies[0].name, "a.fxh");
    EXPECT_EQ(record.dependencies[0].stampHigh, 2u);
    // The reader undoes the reversed storage order, so the record lists its dependencies as they
    // were added.
    EXPECT_STREQ(record.dependencies[1].name, "mesh.phl");
    // Stored last entry first.
    const size_t firstDependency = 12 + record.byteCode.GetCount() + 4 + 7 + 4;
    EXPECT_EQ(std::memcmp(bytes.data() + firstDependency + 12, "mesh.phl", 9), 0);
    // A dependency counts as its low stamp xor its high stamp: 1 ^ 2 = 3 for the first, 0 for the
    // one whose stamps are equal.
    EXPECT_EQ(SumShaderStamps(record.dependencies), (1u ^ 2u) + 0u);
}

TEST(ShaderCacheFile, EveryCutShortFileIsRefusedAndLeavesTheRecordAlone)
{
    const std::vector<uint8_t> bytes = SampleCacheFile();
    for (size_t size = 0; size < bytes.size(); ++size) {
        ShaderCacheRecord record;
        // A marker that the sample file does not hold: a parser that filled the record before it
        // had checked the whole file would overwrite it.
        record.key = 77;
        EXPECT_NE(ParseShaderCache(bytes.data(), size, record), ShaderCacheStatus::Ok) << size;
        EXPECT_EQ(record.key, 77u);
        EXPECT_EQ(record.byteCode.GetCount(), 0u);
    }
}

TEST(ShaderCacheFile, CountsAndLengthsAreCheckedAgainstWhatIsLeft)
{
    const std::vector<uint8_t> good = SampleCacheFile();
    // One byte is enough to read the size, because the sample's code is shorter than 256 bytes.
    const uint32_t codeSize = good[8];
    const size_t profileAt = 12 + codeSize;
    const size_t countAt = profileAt + 4 + 7;
    const size_t nameLengthAt = countAt + 4 + 8;
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        ShaderCacheStatus expected;
    };
    // Lengths of 17 and 21 would still fit into the 97 bytes of the sample, so they are refused
    // for their own limits and not for the end of the file. A profile length of 6 ends on the
    // character 0 instead of the closing zero.
    const Case cases[] = {
        {"version 61", 0, 61, ShaderCacheStatus::WrongVersion},
        {"byte code past the end", 8, 0xFFFFFFF0u, ShaderCacheStatus::BadLength},
        {"profile of 17", profileAt, 17, ShaderCacheStatus::BadLength},
        {"profile without its zero", profileAt, 6, ShaderCacheStatus::BadLength},
        {"a billion dependencies", countAt, 1000000000, ShaderCacheStatus::BadLength},
        {"name of 21", nameLengthAt, 21, ShaderCacheStatus::BadLength},
        {"empty name", nameLengthAt, 0, ShaderCacheStatus::BadName},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        PutCacheWord(bytes, c.offset, c.value);
        ShaderCacheRecord record;
        EXPECT_EQ(ParseShaderCache(bytes.data(), bytes.size(), record), c.expected) << c.what;
    }
}

TEST(ShaderCacheFile, DependencyNamesStayInsideTheShaderFolder)
{
    EXPECT_TRUE(IsShaderFileName("common.fxh", 10));
    // Two dots inside a longer part are allowed; a part that is just ".." is not.
    EXPECT_TRUE(IsShaderFileName("sub/x..y.fxh", 12));
    for (const char* bad : {"", "/etc/passwd", "\\x", "../x.fxh", "a/../../b", "c:x", "name_of_twenty_chars"})
        EXPECT_FALSE(IsShaderFileName(bad, std::strlen(bad))) << bad;

    ShaderCacheRecord record;
    std::strcpy(record.profile, "ps_3_0");
    record.dependencies.Add(CacheDependency("../secret", 0, 0));
    std::vector<uint8_t> bytes;
    // Writing does not check the name, so the refusal has to come from the parser.
    SerializeShaderCache(record, bytes);
    ShaderCacheRecord out;
    EXPECT_EQ(ParseShaderCache(bytes.data(), bytes.size(), out), ShaderCacheStatus::BadName);
}

TEST(ShaderCacheFile, TheKeyCheckAddsTheStampsToTheAdapterKey)
{
    ShaderCacheRecord record;
    record.dependencies.Add(CacheDependency("a", 0xF0F0F0F0, 0x0F0F0F0F));
    record.dependencies.Add(CacheDependency("b", 3, 1));
    // The stamps add up to 0xFFFFFFFF + 2, which wraps to 1, so the key is 101. Adapter key 101
    // would need 102 and fails.
    record.key = 100u + 0xFFFFFFFFu + 2u;   // wraps
    EXPECT_TRUE(CheckShaderCacheKey(record, 100));
    EXPECT_FALSE(CheckShaderCacheKey(record, 101));
}
