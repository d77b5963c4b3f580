#include "net/CheckSumCRC32_Z.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CheckSumCRC32, GivesTheStandardCheckValue)
{
    const std::string check = "123456789";
    const CheckSumCRC32_Z crc;
    EXPECT_EQ(crc.Update(0, reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCBF43926u);
    EXPECT_EQ(crc.Update(0, reinterpret_cast<const uint8_t*>(check.data()), 0), 0u);
    EXPECT_EQ(crc.Update(0x1234, nullptr, 5), 0u);
}

TEST(CheckSumCRC32, PiecesChainedGiveTheCrcOfTheWhole)
{
    std::vector<uint8_t> data(1000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 31 + 7);
    const CheckSumCRC32_Z crc;
    const uint32_t whole = crc.Update(0, data.data(), data.size());
    for (size_t cut : {size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{500}, size_t{999}}) {
        SCOPED_TRACE(cut);
        const uint32_t first = crc.Update(0, data.data(), cut);
        EXPECT_EQ(crc.Update(first, data.data() + cut, data.size() - cut), whole);
    }
    uint32_t byByte = 0;
    for (uint8_t byte : data)
        byByte = crc.Update(byByte, &byte, 1);
    EXPECT_EQ(byByte, whole);
}
