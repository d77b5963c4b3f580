#include "engine/geometry/ParticlesManager_Z.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// The live elements of a record, head to tail.
std::vector<int32_t> LiveList(const ParticlesManager_Z& pool, const ParticleReservation& record)
{
    std::vector<int32_t> out;
    for (int32_t i = record.liveFirst; i >= 0; i = pool.Element(i).next)
        out.push_back(i);
    return out;
}

} // namespace

TEST(ParticlesManager, StartsWithTwoFreeElements)
{
    ParticlesManager_Z pool;
    EXPECT_EQ(pool.GetElementCount(), 2u);
    EXPECT_EQ(pool.GetFreeCount(), 2);
    EXPECT_STREQ(pool.GetName(), "ParticlesManager");
}

TEST(ParticlesManager, RequestOfNothingGivesNoRecord)
{
    ParticlesManager_Z pool;
    EXPECT_EQ(pool.Request(0), -1);
    EXPECT_EQ(pool.GetReservationCount(), 0u);
    EXPECT_EQ(pool.Get(-1), nullptr);
    EXPECT_EQ(pool.Get(3), nullptr);
}

TEST(ParticlesManager, FirstGetReservesAndGrowsThePool)
{
    ParticlesManager_Z pool;
    const int32_t index = pool.Request(5);
    ASSERT_EQ(index, 0);
    EXPECT_EQ(pool.Reservation(index).state, ParticleReservation::kRequested);
    ParticleReservation* record = pool.Get(index);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->state, ParticleReservation::kReserved);
    EXPECT_EQ(record->freeCount, 5);
    EXPECT_EQ(record->liveCount, 0);
    // Two free elements were too few: the pool grew by 5 + 16.
    EXPECT_EQ(pool.GetElementCount(), 23u);
    EXPECT_EQ(pool.GetFreeCount(), 18);
    EXPECT_EQ(record->elements, &pool.Element(0));
}

TEST(ParticlesManager, TakeAndKillKeepTheLists)
{
    ParticlesManager_Z pool;
    ParticleReservation& record = *pool.Get(pool.Request(3));
    const int32_t a = pool.TakeElement(record);
    const int32_t b = pool.TakeElement(record);
    const int32_t c = pool.TakeElement(record);
    EXPECT_EQ(pool.TakeElement(record), -1);
    EXPECT_EQ(LiveList(pool, record), (std::vector<int32_t>{a, b, c}));

    pool.KillElement(record, b);
    EXPECT_EQ(LiveList(pool, record), (std::vector<int32_t>{a, c}));
    EXPECT_EQ(record.freeCount, 1);
    EXPECT_EQ(pool.TakeElement(record), b);
    EXPECT_EQ(LiveList(pool, record), (std::vector<int32_t>{a, c, b}));

    pool.KillElement(record, a);
    pool.KillElement(record, b);
    pool.KillElement(record, c);
    EXPECT_EQ(record.liveFirst, -1);
    EXPECT_EQ(record.liveLast, -1);
    EXPECT_EQ(record.freeCount, 3);
}

TEST(ParticlesManager, ReleasingTwiceFreesOnce)
{
    ParticlesManager_Z pool;
    const int32_t index = pool.Request(4);
    ParticleReservation& record = *pool.Get(index);
    pool.TakeElement(record);
    pool.TakeElement(record);
    const uint16_t freeBefore = pool.GetFreeCount();

    pool.Release(index);
    EXPECT_EQ(pool.GetFreeCount(), freeBefore + 4);
    EXPECT_EQ(pool.Reservation(index).state, ParticleReservation::kReleased);
    pool.Release(index);
    EXPECT_EQ(pool.GetFreeCount(), freeBefore + 4);
    EXPECT_EQ(pool.Get(index), nullptr);

    // The released record is the next one requested.
    EXPECT_EQ(pool.Request(2), index);
}

TEST(ParticlesManager, OnlyAReservedSystemIsDrawableAndTheDrawServesNoWaitingOne)
{
    ParticlesManager_Z pool;
    const int32_t waiting = pool.Request(3);
    EXPECT_EQ(pool.GetDrawable(waiting), nullptr);
    EXPECT_EQ(pool.Reservation(waiting).state, ParticleReservation::kRequested) << "still waiting";
    const int32_t live = pool.Request(2);
    ASSERT_NE(pool.Get(live), nullptr);
    pool.Update(1.5f);
    ParticleReservation* drawn = pool.GetDrawable(live);
    ASSERT_NE(drawn, nullptr);
    EXPECT_FLOAT_EQ(drawn->lastUse, 1.5f) << "stamped with the clock";
    pool.Release(live);
    EXPECT_EQ(pool.GetDrawable(live), nullptr);
    EXPECT_EQ(pool.GetDrawable(-1), nullptr);
    EXPECT_EQ(pool.GetDrawable(99), nullptr);
}

TEST(ParticlesManager, ClockWrapsAtTenSeconds)
{
    ParticlesManager_Z pool;
    const int32_t index = pool.Request(1);
    for (int i = 0; i < 38; ++i)
        pool.Update(0.25f);
    ASSERT_FLOAT_EQ(pool.GetClock(), 9.5f);
    ASSERT_NE(pool.Get(index), nullptr);
    for (int i = 38; i < 100; ++i)
        pool.Update(0.25f);
    EXPECT_FLOAT_EQ(pool.GetClock(), 5.0f);
    EXPECT_FLOAT_EQ(pool.Reservation(index).lastUse, -10.5f);
}

TEST(ParticlesManager, RefusesToGrowPastItsLimit)
{
    ParticlesManager_Z pool;
    const int32_t tooMany = pool.Request(ParticlesManager_Z::kMaxElements + 1);
    EXPECT_EQ(pool.Get(tooMany), nullptr);
    EXPECT_EQ(pool.Reservation(tooMany).state, ParticleReservation::kRequested);
    EXPECT_EQ(pool.GetElementCount(), 2u);
    pool.Release(tooMany);

    const int32_t all = pool.Request(ParticlesManager_Z::kMaxElements);
    ASSERT_NE(pool.Get(all), nullptr);
    EXPECT_EQ(pool.GetElementCount(), static_cast<uint32_t>(ParticlesManager_Z::kMaxElements));
    const int32_t more = pool.Request(1);
    EXPECT_EQ(pool.Get(more), nullptr);
    EXPECT_EQ(pool.GetElementCount(), static_cast<uint32_t>(ParticlesManager_Z::kMaxElements));
}

TEST(ParticlesManager, ReclaimTakesBackTheIdlestReservation)
{
    ParticlesManager_Z pool;
    const int32_t old = pool.Request(10);
    pool.Get(old);
    pool.Update(1.0f);
    const int32_t recent = pool.Request(10);
    pool.Get(recent);
    EXPECT_EQ(pool.Reclaim(1), -1);     // nobody idle for 2 s yet

    pool.Update(1.5f);
    const uint16_t freeBefore = pool.GetFreeCount();
    EXPECT_EQ(pool.Reclaim(1), 0);
    EXPECT_EQ(pool.Reservation(old).state, ParticleReservation::kRequested);
    EXPECT_EQ(pool.Reservation(old).freeCount, 10);
    EXPECT_EQ(pool.Reservation(recent).state, ParticleReservation::kReserved);
    EXPECT_EQ(pool.GetFreeCount(), freeBefore + 10);

    // A full pool serves a new request from an idle reservation before it grows.
    ParticlesManager_Z full;
    const int32_t idle = full.Request(ParticlesManager_Z::kMaxElements);
    full.Get(idle);
    full.Update(3.0f);
    const int32_t next = full.Request(100);
    EXPECT_NE(full.Get(next), nullptr);
    EXPECT_EQ(full.Reservation(idle).state, ParticleReservation::kRequested);
    EXPECT_EQ(full.Get(idle), nullptr);
}

TEST(ParticlesManager, TrimDropsTheTrailingFreeElements)
{
    ParticlesManager_Z pool;
    const int32_t index = pool.Request(5);
    pool.Get(index);
    ASSERT_EQ(pool.GetElementCount(), 23u);

    // The record holds elements 0 to 4; the pool's free elements 5 to 22 go.
    pool.Trim();
    EXPECT_EQ(pool.GetElementCount(), 5u);
    EXPECT_EQ(pool.GetFreeCount(), 0);
    ASSERT_NE(pool.Get(index), nullptr);

    pool.Release(index);
    pool.Trim();
    EXPECT_EQ(pool.GetElementCount(), 0u);
    EXPECT_EQ(pool.GetReservationCount(), 0u);
    EXPECT_NE(pool.Get(pool.Request(1)), nullptr);
    EXPECT_EQ(pool.GetElementCount(), 17u);
}

TEST(ParticlesManager, TrimKeepsAPoolWhoseLastElementIsLive)
{
    ParticlesManager_Z pool;
    const int32_t index = pool.Request(5);
    pool.Get(index);
    pool.Trim();
    ParticleReservation& record = *pool.Get(index);
    for (int i = 0; i < 5; ++i)
        pool.TakeElement(record);
    pool.Release(pool.Request(3));
    pool.Trim();
    EXPECT_EQ(pool.GetElementCount(), 5u);
    EXPECT_EQ(pool.GetReservationCount(), 1u);
    EXPECT_EQ(LiveList(pool, pool.Reservation(index)).size(), 5u);
}
