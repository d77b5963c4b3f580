/*
 * Checks the order in which draw records are put: the sorter takes an array of records and answers
 * indices into it, leaving the tests to compare index lists. Two helpers build records from their
 * sort fields alone and copy the answer into a vector. Distance enters the order as a 16-bit key,
 * tested by itself first.
 */
#include "platform/device/DrawRecordSorter.h"

#include "engine/render/DrawState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The parameters follow sort priority, not field names: layer goes to `subKind`, order to
// `passValue`, sub-order to `spare`.
DrawRecord SortRecord(uint8_t layer, uint8_t order, uint8_t kind, uint8_t subOrder, float distance)
{
    DrawRecord r;
    r.subKind = layer;
    r.passValue = order;
    r.drawKind = kind;
    r.spare = subOrder;
    r.depthKey = distance;
    return r;
}

std::vector<uint32_t> SortedOrder(DrawRecordSorter& sorter, const std::vector<DrawRecord>& records)
{
    const auto sorted = sorter.Sort(records.data(), static_cast<uint32_t>(records.size()));
    return {sorted.begin(), sorted.end()};
}

} // namespace

TEST(DrawRecordSorter, DistanceKeyIsTheTruncatedQuotientAndZeroForTheUnsortedKind)
{
    struct Case {
        uint8_t kind;
        float distance;
        uint16_t key;
    };
    // The expected keys fit 65535 / (1 + distance), truncated: distance 1 gives 32767.5, so 32767,
    // and 1e9 gives 0. A distance of -2 must give the largest key, and kind 2 gives 0 at both
    // distances.
    for (const Case& c : {Case{1, 0.0f, 65535}, Case{1, 1.0f, 32767}, Case{17, 65534.0f, 1}, Case{17, 1e9f, 0},
                          Case{2, 0.0f, 0}, Case{2, 5.0f, 0}, Case{1, -2.0f, 0xFFFF}})
        EXPECT_EQ(DrawRecordSorter::DistanceKey(c.kind, c.distance), c.key) << int(c.kind) << " " << c.distance;
}

TEST(DrawRecordSorter, RecordsRunByLayerOrderKindSubOrderThenFarthestFirst)
{
    DrawRecordSorter sorter;
    const std::vector<DrawRecord> records = {
        SortRecord(1, 0, 1, 0, 10.0f),  // 0: second layer
        SortRecord(0, 50, 1, 0, 10.0f), // 1: later order
        SortRecord(0, 40, 3, 0, 10.0f), // 2: later kind
        SortRecord(0, 40, 1, 1, 10.0f), // 3: later sub-order
        SortRecord(0, 40, 1, 0, 0.0f),  // 4: distance 0: key 65535, last of its kind
        SortRecord(0, 40, 1, 0, 100.0f),// 5: farthest first
        SortRecord(0, 40, 1, 0, 10.0f), // 6
    };
    // Keys ascend, so far records come first: distances 100, 10 and 0 give 648, 5957 and 65535.
    EXPECT_EQ(SortedOrder(sorter, records), (std::vector<uint32_t>{5, 6, 4, 3, 2, 1, 0}));
}

TEST(DrawRecordSorter, KindTwoAndEqualKeysKeepRecordingOrder)
{
    DrawRecordSorter sorter;
    const std::vector<DrawRecord> records = {
        SortRecord(0, 40, 2, 0, 1.0f), SortRecord(0, 40, 2, 0, 500.0f), SortRecord(0, 40, 2, 0, 0.0f),
        SortRecord(0, 40, 5, 0, 3.0f), SortRecord(0, 40, 5, 0, 3.0f),
    };
    EXPECT_EQ(SortedOrder(sorter, records), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
}

TEST(DrawRecordSorter, ListsLongerThanSixteenBitIndicesSortWhole)
{
    DrawRecordSorter sorter;
    std::vector<DrawRecord> records(70000);
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = SortRecord(0, static_cast<uint8_t>(i % 3), 1, 0, 0.0f);
    const std::vector<uint32_t> sorted = SortedOrder(sorter, records);
    ASSERT_EQ(sorted.size(), records.size());
    for (size_t i = 1; i < sorted.size(); ++i) {
        // Strict comparison also rejects a repeated index, since equal `passValue` needs a rising
        // index.
        const bool ordered = records[sorted[i - 1]].passValue < records[sorted[i]].passValue ||
                             (records[sorted[i - 1]].passValue == records[sorted[i]].passValue &&
                              sorted[i - 1] < sorted[i]);
        ASSERT_TRUE(ordered) << i;
    }
}
