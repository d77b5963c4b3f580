/*
 * Checks that an odometer keeps free ride and mission distances apart and that its top speed never
 * falls.
 */
#include "game/player/Odometer.h"

#include <gtest/gtest.h>

namespace {

TEST(CareerOdometer, MetresCarryIntoKilometresOfTheFreeRideOrTheMissionPair)
{
    Odometer odometer;
    // With false the metres go to the free ride: 600 + 900 = 1500 leaves 1 kilometre and 500
    // metres.
    odometer.Add(600.0f, false);
    odometer.Add(900.0f, false);
    odometer.Add(2500.0f, true);
    EXPECT_EQ(odometer.freeRide.kilometres, 1u);
    EXPECT_FLOAT_EQ(odometer.freeRide.metres, 500.0f);
    EXPECT_EQ(odometer.mission.kilometres, 2u);
    EXPECT_FLOAT_EQ(odometer.mission.metres, 500.0f);
    EXPECT_DOUBLE_EQ(odometer.TotalMetres(), 4000.0);
}

TEST(CareerOdometer, TheTopSpeedOnlyRises)
{
    Odometer odometer;
    for (const float speed : {20.0f, 35.0f, 10.0f})
        odometer.NoteSpeed(speed);
    EXPECT_FLOAT_EQ(odometer.topSpeed, 35.0f);
}

} // namespace
