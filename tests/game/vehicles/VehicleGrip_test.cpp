/*
 * Checks how grip is read from speed curves in a flat parameter block and blended into one set of
 * inputs. SpeedCurveAt interpolates between ten points of a curve, and ComputeGripInputs mixes
 * such curves for the front and rear by the share of braking.
 */
#include "game/vehicles/VehicleGrip.h"

#include <gtest/gtest.h>

#include <vector>

TEST(VehicleGrip, SpeedCurvesReadTheirNeighbourPointsAndHoldPastTheLast)
{
    std::vector<float> p(677, 0.0f);
    // Each point's value is its own number, so a result shows where on the curve it was read: 5.5
    // is halfway between points 5 and 6.
    for (int i = 0; i < 10; ++i)
        p[163 + i] = static_cast<float>(i);
    struct Case {
        float kmh;
        float value;
    };
    // At 75 km/h the 50 and 75 km/h points weigh 0 and 1; between 100 and 150 the segment is 50 wide.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{15.0f, 1.5f}, Case{75.0f, 6.0f}, Case{62.5f, 5.5f},
                          Case{125.0f, 7.5f}, Case{200.0f, 9.0f}, Case{260.0f, 9.0f}, Case{-5.0f, 0.0f}})
        EXPECT_NEAR(SpeedCurveAt(p.data(), 163, c.kmh), c.value, 1e-5f) << c.kmh;
}

TEST(VehicleGrip, InputsBlendSpeedBrakingAndTarmac)
{
    std::vector<float> p(677, 0.0f);
    p[151] = 40.0f;
    p[127] = 20.0f;
    p[278] = 144.0f;
    // The curves are flat so that speed cannot affect the grip blend. The first two are front and
    // rear grip without braking, the last two with it.
    for (int i = 0; i < 10; ++i) {
        p[163 + i] = 1.0f;
        p[173 + i] = 2.0f;
        p[183 + i] = 3.0f;
        p[193 + i] = 4.0f;
    }
    const GripInputs slow = ComputeGripInputs(p.data(), 10.0f, 0.25f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(slow.s, 0.5f);
    EXPECT_FLOAT_EQ(slow.q, 0.5f);
    EXPECT_FLOAT_EQ(slow.u, 1.0f);    // below 75 % of 40
    EXPECT_FLOAT_EQ(slow.w, 1.0f);    // 10 is below 15
    // 10 m/s is 36 km/h, a quarter of the 144 in entry 278, and (1 - 0.25)² is 0.5625. At 40 m/s,
    // exactly 144 km/h, it reaches 0.
    EXPECT_FLOAT_EQ(slow.beta, 0.5625f);
    EXPECT_FLOAT_EQ(slow.brakeShare, 0.25f);
    EXPECT_FLOAT_EQ(slow.frontGrip, 0.75f * 1.0f + 0.25f * 3.0f);
    EXPECT_FLOAT_EQ(slow.rearGrip, 0.75f * 2.0f + 0.25f * 4.0f);

    const GripInputs fast = ComputeGripInputs(p.data(), 40.0f, 0.5f, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(fast.s, 1.0f);
    EXPECT_FLOAT_EQ(fast.q, 0.0f);
    EXPECT_FLOAT_EQ(fast.u, 0.0f);
    EXPECT_FLOAT_EQ(fast.beta, 0.0f);
    EXPECT_FLOAT_EQ(fast.brakeShare, 1.0f);
    EXPECT_FLOAT_EQ(fast.frontGrip, 3.0f);

    // No speed-blend entry: β stays 1; a grip-loss speed of 0 loses the grip at once.
    p[278] = 0.0f;
    p[151] = 0.0f;
    const GripInputs bare = ComputeGripInputs(p.data(), 30.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(bare.beta, 1.0f);
    EXPECT_FLOAT_EQ(bare.u, 0.0f);
    EXPECT_FLOAT_EQ(bare.frontGrip, 1.0f);
}
