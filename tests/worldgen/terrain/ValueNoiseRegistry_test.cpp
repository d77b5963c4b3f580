/*
 * Checks how generators take and give back places in the registry, both in the shared one, which
 * lives as long as some set-up generator does, and in local ones filled by hand. Indices start at
 * 1, since 0 reports that an add found no room. The tests of the shared registry expect to start
 * without one, so a generator left alive elsewhere in the process would shift their indices.
 */
#include "worldgen/terrain/ValueNoiseRegistry.h"

#include "worldgen/terrain/ValueNoise.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

std::unique_ptr<ValueNoise> SetUpNoise()
{
    auto noise = std::make_unique<ValueNoise>();
    EXPECT_TRUE(noise->Setup(nullptr, 2, 10.0f, 1.0f, 0.1f, 0.2f, 1.0f));
    return noise;
}

} // namespace

TEST(ValueNoiseRegistry, IndicesStayWhileOthersLeave)
{
    ASSERT_FALSE(ValueNoiseRegistry::SharedExists());
    auto a = SetUpNoise();
    auto b = SetUpNoise();
    auto c = SetUpNoise();
    EXPECT_EQ(a->RegistryIndex(), 1);
    EXPECT_EQ(b->RegistryIndex(), 2);
    EXPECT_EQ(c->RegistryIndex(), 3);
    // b leaves a gap in the middle: the others must not move down to close it, because each
    // generator reports its own index.
    b.reset();
    EXPECT_EQ(a->RegistryIndex(), 1);
    EXPECT_EQ(c->RegistryIndex(), 3);
    auto d = SetUpNoise();
    EXPECT_EQ(d->RegistryIndex(), 2);   // a released index is taken first
    // A second set-up keeps the generator's place.
    ASSERT_TRUE(d->Setup(nullptr, 4, 20.0f, 2.0f, 0.1f, 0.2f, 1.0f));
    EXPECT_EQ(d->RegistryIndex(), 2);
    EXPECT_EQ(ValueNoiseRegistry::SharedLiveCount(), 3);
}

TEST(ValueNoiseRegistry, IsFreedWhenItsLastGeneratorLeaves)
{
    {
        auto a = SetUpNoise();
        auto b = SetUpNoise();
        EXPECT_TRUE(ValueNoiseRegistry::SharedExists());
        a.reset();
        EXPECT_TRUE(ValueNoiseRegistry::SharedExists());
    }
    EXPECT_FALSE(ValueNoiseRegistry::SharedExists());
    auto again = SetUpNoise();
    EXPECT_EQ(again->RegistryIndex(), 1);
}

TEST(ValueNoiseRegistry, GrowsByAQuarterUpTo65531)
{
    ValueNoiseRegistry registry;
    std::vector<uint16_t> capacities;
    for (uint32_t i = 1; i <= 65530; ++i) {
        ASSERT_EQ(registry.Add(nullptr), i);
        if (capacities.empty() || capacities.back() != registry.Capacity())
            capacities.push_back(registry.Capacity());
    }
    // The sizes follow capacity + capacity / 4 + 1 in whole numbers: 8 gives 8 + 2 + 1 = 11, and
    // 11 gives 14. Index 0 is not handed out, so a capacity of 65531 holds 65530 entries.
    const std::vector<uint16_t> first{2, 3, 4, 6, 8, 11, 14, 18, 23, 29};
    EXPECT_EQ(std::vector<uint16_t>(capacities.begin(), capacities.begin() + 10), first);
    EXPECT_EQ(capacities.back(), 65531);
    EXPECT_EQ(registry.Add(nullptr), 0);   // full
    registry.Remove(40000);
    EXPECT_EQ(registry.Add(nullptr), 40000);
    EXPECT_EQ(registry.LiveCount(), 65530);
    registry.Clear();
    EXPECT_EQ(registry.Capacity(), 0);
    EXPECT_EQ(registry.Add(nullptr), 1);
}

TEST(ValueNoiseRegistry, ResetWalksEveryLiveGenerator)
{
    ValueNoiseRegistry registry;
    auto a = std::make_unique<ValueNoise>();
    auto b = std::make_unique<ValueNoise>();
    EXPECT_EQ(registry.Add(a.get()), 1);
    EXPECT_EQ(registry.Add(b.get()), 2);
    EXPECT_EQ(registry.At(2), b.get());
    // Slot 1 is emptied so that the walk has to pass over a null entry before it reaches b.
    registry.Remove(1);
    EXPECT_EQ(registry.At(1), nullptr);
    registry.ResetAllCaches();
    EXPECT_EQ(registry.LiveCount(), 1);
}

TEST(ValueNoiseRegistry, GeneratorsOfTwoThreadsJoinAndLeave)
{
    auto work = [] {
        for (int round = 0; round < 200; ++round) {
            std::vector<std::unique_ptr<ValueNoise>> generators;
            for (int i = 0; i < 5; ++i)
                generators.push_back(SetUpNoise());
            for (const auto& g : generators)
                EXPECT_NE(g->RegistryIndex(), 0);
        }
    };
    // The kept generator holds index 1 and keeps the shared registry alive, so both threads join
    // and leave one that already exists, with at most 11 generators live at once.
    auto kept = SetUpNoise();
    std::thread main(work);
    std::thread generation(work);
    main.join();
    generation.join();
    EXPECT_EQ(ValueNoiseRegistry::SharedLiveCount(), 1);
    EXPECT_EQ(kept->RegistryIndex(), 1);
    kept.reset();
    EXPECT_FALSE(ValueNoiseRegistry::SharedExists());
}
