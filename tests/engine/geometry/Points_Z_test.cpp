#include "engine/geometry/Points_Z.h"

#include "engine/geometry/PointsDatas_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/CopyHandleList.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PointsZ, ReadsItsTwoListsAndCountsNoElements)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU32(2);
    for (float v : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f})
        w.WriteF32(v);
    w.WriteU32(1);
    for (uint32_t v : {7u, 8u, 9u, 10u})
        w.WriteU32(v);

    Points_Z points;
    EXPECT_EQ(points.GetElementCount(), 0u);
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(points.Load(cursor));
    EXPECT_EQ(cursor.Remaining(), 0u);
    ASSERT_EQ(points.points.GetCount(), 2u);
    EXPECT_FLOAT_EQ(points.points[1].z, 6.0f);
    ASSERT_EQ(points.attributes.GetCount(), 1u);
    EXPECT_EQ(points.attributes[0].words[3], 10u);
    EXPECT_EQ(points.GetElementCount(), 0u);

    Points_Z partial;
    for (size_t size = 0; size < bytes.size(); ++size) {
        ByteReader shortCursor(bytes.data(), size);
        EXPECT_FALSE(partial.Load(shortCursor));
    }
    EXPECT_EQ(partial.points.GetCount(), 0u);

    // Read again with the same counts, the lists keep their storage and take the new values.
    const Vec3f* storage = points.points.GetArray();
    bytes[4] = 0;
    bytes[5] = 0;
    bytes[6] = 0x20;
    bytes[7] = 0x41;    // 10.0f
    ByteReader again(bytes.data(), bytes.size());
    ASSERT_TRUE(points.Load(again));
    EXPECT_EQ(points.points.GetArray(), storage);
    EXPECT_FLOAT_EQ(points.points[0].x, 10.0f);

    points.Minimize();
    EXPECT_EQ(points.points.GetCount(), 0u);
    EXPECT_EQ(points.points.GetArray(), nullptr);
    EXPECT_EQ(points.attributes.GetArray(), nullptr);
}

TEST(PointsZ, EmptyListsHoldNoStorage)
{
    const uint8_t bytes[8] = {};
    Points_Z points;
    ByteReader cursor(bytes, sizeof(bytes));
    ASSERT_TRUE(points.Load(cursor));
    EXPECT_EQ(points.points.GetArray(), nullptr);
    EXPECT_EQ(points.attributes.GetArray(), nullptr);
}

TEST(PointsZ, NewDataHasOneReference)
{
    const PointsDatas_Z data;
    EXPECT_EQ(data.referenceCount, 1);
    EXPECT_EQ(data.counters[0], 0u);
    EXPECT_EQ(data.counters[1], 0u);
}

TEST(CopyHandleListTest, CopiesInOrderAndEmptiesFirst)
{
    HandleList source;
    HandleList target;
    target.Add(Handle_Z(99));
    CopyHandleList(target, source);
    EXPECT_EQ(target.GetCount(), 0u);

    for (uint32_t i = 1; i <= 40; ++i)
        source.Add(Handle_Z(i << 8 | 1));
    CopyHandleList(target, source);
    ASSERT_EQ(target.GetCount(), 40u);
    for (uint32_t i = 0; i < 40; ++i)
        EXPECT_EQ(target[i], source[i]);
    CopyHandleList(target, target);
    EXPECT_EQ(target.GetCount(), 40u);
}
