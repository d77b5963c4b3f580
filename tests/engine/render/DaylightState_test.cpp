/*
 * Checks how a time of day in seconds and a weather amount become sun direction, light level and
 * sun colour. UpdateDaylight fills a DaylightState, and SunPhase and SunVector expose the two
 * steps from time to phase and from phase to direction, so a wrong direction can be traced to one
 * of them. The expected numbers pin noon, sunrise, midnight and the wrap between days.
 */
#include "engine/render/DaylightState.h"

#include <gtest/gtest.h>

TEST(Daylight, NoonWithHalfWeather)
{
    DaylightState d;
    UpdateDaylight(d, 43200.0f, 0.5f);
    EXPECT_NEAR(SunPhase(43200.0f), 0.4375f, 1e-6f);
    const Vec3f v = SunVector(0.4375f);
    EXPECT_NEAR(v.x, 0.3827f, 1e-4f);
    EXPECT_NEAR(v.y, 0.6760f, 1e-4f);
    EXPECT_NEAR(v.z, 0.6298f, 1e-4f);
    EXPECT_NEAR(d.level, 0.4337f, 1e-4f);
    // The intensity follows the level at about three to one: 3 * 0.4337 is 1.301.
    EXPECT_NEAR(d.sunLightIntensity, 1.3013f, 1e-3f);
    EXPECT_NEAR(d.levelThird, d.level * 0.33f, 1e-6f);
    EXPECT_NEAR(d.levelBright, d.level * 20.0f, 1e-5f);
    EXPECT_NEAR(d.elevationTerm, 10.0f, 1e-5f);
    EXPECT_EQ(d.sun.dayFlag, 1);
    // The zenith is the angle from straight up in radians: acos(0.6760), with the height from
    // SunVector above, is 0.8285.
    EXPECT_NEAR(d.sun.zenith, 0.8285f, 1e-4f);
    EXPECT_NEAR(d.sun.colour.x, 1.3030f, 1e-3f);
    EXPECT_NEAR(d.sun.colour.y, 1.1819f, 1e-3f);
    EXPECT_NEAR(d.sun.colour.z, 0.9515f, 1e-3f);
    EXPECT_FLOAT_EQ(d.sun.colour.w, 1.0f);
    EXPECT_NEAR(d.sun.intensity, 1.1217f, 1e-3f);
    // The length covers x, y and z but not w: 1.3030, 1.1819 and 0.9515 squared add up to 4, whose
    // root is 2.
    EXPECT_NEAR(d.sun.colourLength, 2.0f, 1e-5f);
    EXPECT_NEAR(d.lightDirection.Length(), 1.0f, 1e-5f);
    EXPECT_GT(d.lightDirection.y, d.sun.direction.y);
}

TEST(Daylight, SixInTheMorningSitsOnTheHorizon)
{
    DaylightState d;
    UpdateDaylight(d, 21600.0f, 0.0f);
    EXPECT_NEAR(SunPhase(21600.0f), 0.25f, 1e-6f);
    const Vec3f v = SunVector(0.25f);
    EXPECT_NEAR(v.x, 1.0f, 1e-5f);
    EXPECT_NEAR(v.y, 0.0f, 1e-5f);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);
    // The level rests at 0.1 here and at midnight alike, so the light does not fall to zero.
    EXPECT_NEAR(d.level, 0.1f, 1e-5f);
    EXPECT_NEAR(d.elevationTerm, 0.5f, 1e-4f);
    // The height is raised to 0.05 before the direction is made unit.
    EXPECT_NEAR(d.sun.direction.y, 0.05f / std::sqrt(1.0f + 0.05f * 0.05f), 1e-4f);
}

TEST(Daylight, MidnightIsADimBluishNight)
{
    DaylightState d;
    UpdateDaylight(d, 0.0f, 0.0f);
    EXPECT_NEAR(SunPhase(0.0f), 0.875f, 1e-6f);
    EXPECT_EQ(d.sun.dayFlag, 0);
    EXPECT_NEAR(d.level, 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(d.sun.intensity, 0.5f);
    EXPECT_GT(d.sun.colour.z, d.sun.colour.x);
    EXPECT_GT(d.sun.colour.z, d.sun.colour.y);
}

TEST(Daylight, TimesWrapToOneDay)
{
    struct Case { float a; float b; };
    // The last pair lies more than one day below zero: -129600 needs two days added to reach
    // 43200, so a single correction would not be enough. -3600 becomes 82800, which is 23:00.
    const Case cases[] = {{86400.0f, 0.0f}, {-3600.0f, 82800.0f}, {-86400.0f - 43200.0f, 43200.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        DaylightState a;
        DaylightState b;
        UpdateDaylight(a, c.a, 0.2f);
        UpdateDaylight(b, c.b, 0.2f);
        EXPECT_NEAR(SunPhase(c.a), SunPhase(c.b), 1e-5f);
        EXPECT_NEAR(a.level, b.level, 1e-5f);
        EXPECT_NEAR(a.sun.direction.x, b.sun.direction.x, 1e-4f);
        EXPECT_NEAR(a.sun.direction.y, b.sun.direction.y, 1e-4f);
        EXPECT_EQ(a.sun.dayFlag, b.sun.dayFlag);
    }
}

TEST(Daylight, FullWeatherDimsAHighSunByAQuarter)
{
    DaylightState clear;
    DaylightState overcast;
    UpdateDaylight(clear, 50400.0f, 0.0f);     // 14:00, the sun at its highest
    UpdateDaylight(overcast, 50400.0f, 1.0f);
    EXPECT_NEAR(overcast.level, clear.level * 0.75f, 1e-3f);
}

TEST(SunStateTest, InitPointsUpAndSetsTheDefaults)
{
    SunState sun;
    // Both fields are moved off their defaults first, so the checks fail if InitSunState leaves
    // them alone.
    sun.dayFlag = 0;
    sun.factors[0] = 3.0f;
    InitSunState(sun);
    EXPECT_EQ(sun.dayFlag, 1);
    EXPECT_FLOAT_EQ(sun.FirstFactor(), 1.0f);
    EXPECT_NEAR(sun.zenith, 0.0f, 1e-6f);
    EXPECT_NEAR(sun.colourLength, 2.0f, 1e-5f);
    sun.SetExtra(0.25f);
    EXPECT_FLOAT_EQ(sun.extra, 0.25f);
}
