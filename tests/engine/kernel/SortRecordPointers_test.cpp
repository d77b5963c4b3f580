#include "engine/kernel/SortRecordPointers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using Record = std::array<uint32_t, 5>;   // the key, then a payload word that must travel with it

std::vector<const uint32_t*> PointersTo(const std::vector<Record>& records)
{
    std::vector<const uint32_t*> pointers;
    for (const Record& r : records)
        pointers.push_back(r.data());
    return pointers;
}

std::vector<Record> Sorted(const std::vector<Record>& records)
{
    std::vector<const uint32_t*> pointers = PointersTo(records);
    SortRecordPointers(static_cast<uint32_t>(pointers.size()), pointers.data());
    std::vector<Record> out;
    for (const uint32_t* p : pointers)
        out.push_back({p[0], p[1], p[2], p[3], p[4]});
    return out;
}

bool KeyLess(const Record& a, const Record& b)
{
    return std::lexicographical_compare(a.begin(), a.begin() + 4, b.begin(), b.begin() + 4);
}

} // namespace

TEST(SortRecordPointers, SmallArraysSortAndOneRecordStaysAsItIs)
{
    const std::vector<Record> one = {{5, 4, 3, 2, 1}};
    std::vector<const uint32_t*> pointers = PointersTo(one);
    SortRecordPointers(1, pointers.data());
    EXPECT_EQ(pointers[0], one[0].data());
    SortRecordPointers(0, nullptr);

    // Seven records: insertion alone; keys compare unsigned, word by word, the first first.
    const std::vector<Record> seven = {{2, 0, 0, 0, 0},          {1, 0xFFFFFFFFu, 0, 0, 1}, {1, 7, 0, 0, 2},
                                       {0x80000000u, 0, 0, 0, 3}, {1, 7, 0, 1, 4},          {0, 0, 9, 0, 5},
                                       {1, 7, 0, 0, 6}};
    const std::vector<Record> sorted = Sorted(seven);
    std::vector<uint32_t> order;
    for (const Record& r : sorted)
        order.push_back(r[4]);
    // Records 2 and 6 have equal keys: either order is right.
    if (order[1] == 6)
        std::swap(order[1], order[2]);
    EXPECT_EQ(order, (std::vector<uint32_t>{5, 2, 6, 4, 1, 0, 3}));
}

TEST(SortRecordPointers, AMillionRecordsWithManyEqualKeysComeOutInStdSortsKeyOrder)
{
    std::mt19937 random(12345);
    std::vector<Record> records(1000000);
    for (uint32_t i = 0; i < records.size(); ++i) {
        Record& r = records[i];
        // Few values a word, and a high bit now and then, so that many keys are equal and the
        // comparison must be unsigned.
        for (int w = 0; w < 4; ++w)
            r[w] = (random() % 16) | ((random() % 8) == 0 ? 0x80000000u : 0u);
        r[4] = i;
    }
    std::vector<Record> expected = records;
    std::sort(expected.begin(), expected.end(), KeyLess);
    const std::vector<Record> sorted = Sorted(records);
    ASSERT_EQ(sorted.size(), expected.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        ASSERT_TRUE(std::equal(sorted[i].begin(), sorted[i].begin() + 4, expected[i].begin())) << i;
    // Every record is still there once.
    std::vector<bool> seen(records.size(), false);
    for (const Record& r : sorted) {
        ASSERT_FALSE(seen[r[4]]);
        seen[r[4]] = true;
    }
}
