#include "platform/resources/SoundBankDirectory.h"

#include "tools/sound/SoundBankWriter.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SoundBankDirectory, RefusesADamagedDirectoryAndLinesOutsideTheFile)
{
    std::vector<SoundBankLine> lines(2);
    lines[0] = {"A", 22050, {}, std::vector<int16_t>(64, 100)};
    lines[1] = {"B", 22050, {1, 2}, std::vector<int16_t>(64, 100)};
    std::vector<uint8_t> bytes = WriteSoundBank(lines);
    SoundBankDirectory bank;
    ASSERT_TRUE(bank.Read(bytes.data(), static_cast<uint32_t>(bytes.size()), bytes.size()));
    ASSERT_NE(bank.Find("A"), nullptr);
    EXPECT_EQ(bank.Find("B")->envelopeBytes, 2);
    EXPECT_EQ(bank.Find("B")->DecodedBytes(), 128u);
    EXPECT_EQ(bank.Find("C"), nullptr);
    // B's data claims to run past the end of the file, then to be shorter than its envelope.
    for (const auto& [at, value] : {std::pair{16 + 16 + 15, 0x7F}, std::pair{16 + 16 + 7, 0x7F}}) {
        std::vector<uint8_t> bad = bytes;
        bad[static_cast<size_t>(at)] = static_cast<uint8_t>(value);
        ASSERT_TRUE(bank.Read(bad.data(), static_cast<uint32_t>(bad.size()), bad.size()));
        EXPECT_NE(bank.Find("A"), nullptr);
        EXPECT_EQ(bank.Find("B"), nullptr);
    }
    // More entries than the directory holds, a negative count or a cut header: refused.
    for (const uint8_t top : {uint8_t{0x00}, uint8_t{0x80}}) {
        std::vector<uint8_t> bad = bytes;
        bad[5] = 0x40;
        bad[7] = top;
        EXPECT_FALSE(bank.Read(bad.data(), static_cast<uint32_t>(bad.size()), bad.size()));
        EXPECT_EQ(bank.Count(), 0);
    }
    EXPECT_FALSE(bank.Read(bytes.data(), 10, bytes.size()));
}
