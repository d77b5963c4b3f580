/*
 * Checks the gearbox, engine and clutch functions, which read their settings by fixed index from a
 * flat block of floats. GearedBlock fills in the gears and the torque curve, and the gear, torque
 * and wheel torque checks build on it. The clutch test passes its phase times directly, and the
 * radius test fills a block of its own.
 */
#include "game/vehicles/VehicleDriveLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A block with a final drive of 3, reverse −2, forward ratios 4, 3, 2, ... and factors 1.1, 1.2, ...
std::vector<float> GearedBlock()
{
    std::vector<float> p(677, 0.0f);
    // Entry 348 is the number of forward gears and 349 the final drive; both just happen to be 3.
    p[348] = 3.0f;
    p[349] = 3.0f;
    p[350] = -2.0f;
    p[358] = 0.9f;
    for (int g = 1; g <= 7; ++g) {
        p[350 + g] = 5.0f - static_cast<float>(g);
        p[358 + g] = 1.0f + 0.1f * static_cast<float>(g);
    }
    p[323] = 6000.0f;
    p[326] = 100.0f;
    // Eleven curve points spread over 6000 rpm lie 600 rpm apart. At 900 rpm x is 1.5, the curve
    // gives 0.15, and the peak of 100 makes that 15.
    for (int i = 0; i < 11; ++i)
        p[337 + i] = static_cast<float>(i) * 0.1f;
    return p;
}

} // namespace

TEST(VehicleDriveLine, GearRatiosAndFactorsPerGear)
{
    const std::vector<float> p = GearedBlock();
    struct Case {
        int32_t gear;
        float ratio;
        float factor;
    };
    // The total is the gear's ratio times the final drive: reverse is -2 × 3 = -6 and gear 1 is 4
    // × 3 = 12. Gear 0 gives a plain 1 for both values.
    for (const Case& c : {Case{-1, -6.0f, 0.9f}, Case{0, 1.0f, 1.0f}, Case{1, 12.0f, 1.1f}, Case{3, 6.0f, 1.3f}}) {
        EXPECT_FLOAT_EQ(TotalGearRatio(p.data(), c.gear), c.ratio) << c.gear;
        EXPECT_FLOAT_EQ(GearFactor(p.data(), c.gear), c.factor) << c.gear;
    }
}

TEST(VehicleDriveLine, ForwardGearCountRoundsAndNeverPassesTheSevenRatios)
{
    std::vector<float> p = GearedBlock();
    for (const auto& [entry, gears] : {std::pair{5.5f, 6}, {5.49f, 5}, {9.0f, 7}, {-2.0f, 0}}) {
        p[348] = entry;
        EXPECT_EQ(ForwardGearCount(p.data()), gears) << entry;
    }
}

TEST(VehicleDriveLine, TorqueCurveIsReadLinearlyAndHeldPastTheTopSpeed)
{
    const std::vector<float> p = GearedBlock();
    EXPECT_FLOAT_EQ(EngineTorqueAt(p.data(), 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EngineTorqueAt(p.data(), 900.0f), 15.0f);    // x = 1.5
    EXPECT_FLOAT_EQ(EngineTorqueAt(p.data(), 6000.0f), 100.0f);
    EXPECT_FLOAT_EQ(EngineTorqueAt(p.data(), 9000.0f), 100.0f);
    // At 10 m/s on wheels of radius 0.5 in gear 1: 229.18 rpm × 12.
    const float rpm = 10.0f * 60.0f / (0.5f * 6.2831855f) * 12.0f;
    // The wheel turns at about 190.99 rpm and the engine at 2291.8, where the curve gives about
    // 38.2. Times the factor 1.1 and the ratio 12, that is about 504.
    EXPECT_NEAR(WheelTorqueAtSpeed(p.data(), 1, 10.0f, 0.5f), EngineTorqueAt(p.data(), rpm) * 1.1f * 12.0f, 1e-3f);
    // A radius of 0 gives no torque instead of a division by zero.
    EXPECT_FLOAT_EQ(WheelTorqueAtSpeed(p.data(), 1, 10.0f, 0.0f), 0.0f);
}

TEST(VehicleDriveLine, GearChangeClutchOpensHoldsAndCloses)
{
    const float phases[3] = {0.2f, 0.1f, 0.4f};
    struct Case {
        float clock;
        float clutch;
    };
    // Opening lasts 0.2 s, so 0.05 s leaves 0.75. Closing starts at 0.3 s and takes 0.4 s, so 0.5
    // s is halfway.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{0.05f, 0.75f}, Case{0.25f, 0.0f}, Case{0.5f, 0.5f}, Case{2.0f, 1.0f}})
        EXPECT_NEAR(GearChangeClutch(c.clock, phases), c.clutch, 1e-6f) << c.clock;
}

TEST(VehicleDriveLine, MeanDrivenRadiusTakesOnlyTheDrivenAxle)
{
    std::vector<float> p(677, 0.0f);
    p[46] = 1.0f;
    p[48] = 0.3f;
    p[49] = 0.5f;
    // Only entry 46 is set, so the radius in entry 49 counts alone. Setting entry 45 as well
    // brings in 48: (0.3 + 0.5) / 2 = 0.4.
    EXPECT_FLOAT_EQ(MeanDrivenRadius(p.data(), 4), 0.5f);
    p[45] = 1.0f;
    EXPECT_FLOAT_EQ(MeanDrivenRadius(p.data(), 4), 0.4f);
    EXPECT_FLOAT_EQ(MeanDrivenRadius(p.data(), 0), 0.0f);
}
