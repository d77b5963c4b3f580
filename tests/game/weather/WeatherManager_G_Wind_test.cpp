// The wind: its angle grid, its strength before and after gusts, the tornado swirl, and the gust
// list.
#include "engine/maths/CRandom.h"
#include "engine/maths/ScalarMath.h"
#include "engine/maths/WellRandom.h"
#include "game/weather/WeatherManager_G.h"
#include "tests/game/weather/WeatherFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using W = WeatherManager_G;

// A corner angle as the grid draws it from its integer seed.
float CornerAngle(int32_t seed)
{
    CRandom random;
    // Negative corner seeds such as -3 wrap to a large unsigned value in the cast. The local
    // generator leaves the shared one where it was.
    random.Seed(static_cast<uint32_t>(seed));
    // The remainder 0 to 999 maps to -1 up to 0.998 and then to radians: 750 gives 0.5, an angle
    // of about 1.571.
    return (static_cast<float>(random.Next() % 1000) * 0.001f * 2.0f - 1.0f) * 3.14159f;
}

// The cell index has to round down, not toward zero: x = -500 lies in cell -1, between seeds -3
// and 0, with t = 0.5. The rows at 1000 and 1999.5 cover the start and the end of one cell.
TEST(WeatherWind, TheAngleGridStepsFromCornerToCornerEveryThousandUnits)
{
    // At z = 3000 (iz = 3, tz = 0) the angle runs along x between the corners seeded ix x 3.
    const struct {
        float x;
        int32_t seedA, seedB;
        float t;
    } cases[] = {
        {1000.0f, 3, 6, 0.0f},  {2000.0f, 6, 9, 0.0f}, {1500.0f, 3, 6, 0.5f}, {1999.5f, 3, 6, 0.9995f},
        {-500.0f, -3, 0, 0.5f}, {500.0f, 0, 3, 0.5f},  {-1000.0f, -3, 0, 0.0f},
    };
    W weather;
    for (const auto& c : cases) {
        const float a = CornerAngle(c.seedA);
        // The blend runs over the plain numbers and takes no shorter way round the circle, so
        // corners at 3 and -3 would meet at 0 halfway.
        EXPECT_NEAR(weather.WindAngleAt(c.x, 3000.0f), a + c.t * (CornerAngle(c.seedB) - a), 1e-4f) << c.x;
    }
    // Every corner on an axis has seed 0: along z = 0 the angle never changes.
    EXPECT_FLOAT_EQ(weather.WindAngleAt(-2500.0f, 0.0f), weather.WindAngleAt(7300.0f, 0.0f));
}

TEST(WeatherWind, WithoutGustsOnlyTheDirectionVariesAndTheStrengthStaysWithinTheMaximum)
{
    WeatherParameters parameters;
    parameters.values[W::kMaxWind] = 20.0f;  // no gust may start: the maximum count is 0
    WellRandom random;
    // The second base lies above the maximum of 20: ComputeWind keeps its length at 30, and the
    // cut to 20 shows after ApplyGusts.
    for (const float base : {5.0f, 30.0f}) {
        W weather;
        weather.baseWindStrength = base;
        // A zero vector marks that no wind has been stored yet; the stored winds have length 5 or
        // 20.
        Vec3f first;
        for (const Vec3f& p : {Vec3f(1200.0f, 0.0f, 3400.0f), Vec3f(-8800.0f, 50.0f, 2100.0f)}) {
            weather.ComputeWind(&p, parameters);
            EXPECT_NEAR(weather.windWork.Length(), base, 1e-3f);
            EXPECT_FLOAT_EQ(weather.wind.y, 0.0f);
            weather.ApplyGusts(parameters, 10.0f, random);
            EXPECT_NEAR(weather.GetWindStrength(), std::min(base, 20.0f), 1e-3f);
            if (first.LengthSq() == 0.0f)
                first = weather.wind;
        }
        // At strength 5 a difference of 0.1 needs a turn of about 0.02 radians, so the limit is
        // well above rounding noise.
        EXPECT_GT((weather.wind - first).Length(), 0.1f) << "the direction turns between the two places";
    }
    W still;
    still.wind = {1.0f, 0.0f, 0.0f};
    still.ComputeWind(nullptr, parameters);
    EXPECT_FLOAT_EQ(still.wind.x, 1.0f) << "without a player nothing changes";
}

// The expected strengths fit the larger of the base and 20 x (1 - distance / 3000): 1500 gives 10,
// while 2900 gives 0.67 and falls back to 5.
TEST(WeatherWind, ATornadoSwirlsTheWindWithTheBaseStrengthFarAwayAndTheMaximumAtIt)
{
    const Vec3f player(100.0f, 0.0f, 100.0f);
    const struct {
        float distance, strength;
    } cases[] = {{3000.0f, 5.0f}, {8000.0f, 5.0f}, {0.01f, 20.0f}, {1500.0f, 10.0f}, {2900.0f, 5.0f}};
    for (const auto& c : cases) {
        // The 40 units of height must not count. With them the nearest case would be 40 away
        // instead of 0.01 and miss its tolerance.
        const Vec3f tornado = player + Vec3f(c.distance, 40.0f, 0.0f);
        const Vec3f pulled = W::ApplyTornadoSwirl(Vec3f(), player, tornado, 5.0f, 20.0f);
        EXPECT_NEAR(pulled.Length(), 0.1f * c.strength, 1e-4f) << c.distance;
        EXPECT_NEAR(pulled.x, 0.0f, 1e-5f) << "the swirl runs across the line to the tornado";
    }
}

// Each gust scales the wind by amplitude x sin(pi x elapsed / duration). At 1 s the two give 2 x
// 1.5 x 2 x 0.707, about 4.24; at 0 s both sines are 0 and the wind vanishes.
TEST(WeatherGusts, OverlappingGustsMultiplyAndAGustStartsFromNothing)
{
    WeatherParameters parameters;
    parameters.values = {{W::kMaxWind, 20.0f}, {W::kGustShape, 1.0f}, {W::kMaxGusts, 2.0f}};
    WellRandom random;
    const struct {
        float now, strength;
        uint32_t left;
    } cases[] = {
        {1.0f, 2.0f * 1.5f * 2.0f * std::sin(kPiF / 4.0f), 2},  // the first at its peak
        {0.0f, 0.0f, 2},                // both at their first frame
        {2.5f, 2.0f * 2.0f * std::sin(kPiF * 2.5f / 4.0f), 1},  // the first has ended
        {30.0f, 20.0f, 0},              // a long gust over the maximum: clamped
    };
    for (const auto& c : cases) {
        W weather;
        weather.gusts.Add({1.5f, 0.0f, 2.0f});
        // The 30 s row needs a gust that is still running: 2 x 50 x sin(0.75 pi) is about 70.7,
        // far above the maximum of 20.
        weather.gusts.Add({c.now == 30.0f ? 50.0f : 2.0f, 0.0f, c.now == 30.0f ? 40.0f : 4.0f});
        weather.wind = {0.0f, 0.0f, 2.0f};
        weather.ApplyGusts(parameters, c.now, random);
        EXPECT_NEAR(weather.GetWindStrength(), c.strength, 1e-4f) << c.now;
        EXPECT_LE(weather.gusts.GetCount(), 2u);
        // The 30 s row is held to the bound of two above, and its own count is not compared.
        if (c.now != 30.0f) {
            EXPECT_EQ(weather.gusts.GetCount(), c.left) << c.now;
        }
    }
}

TEST(WeatherGusts, NeverMoreGustsThanTheMaximumCount)
{
    WeatherParameters parameters;
    // A maximum of 2.9 counts as 2. Durations from 500 s outlast the 30 s simulated below, so no
    // gust ends and frees a place.
    parameters.values = {{W::kMaxWind, 20.0f}, {W::kMaxGusts, 2.9f}, {W::kGustAmplitudeLow, 1.0f},
                         {W::kGustAmplitudeHigh, 2.0f}, {W::kGustDurationLow, 500.0f}, {W::kGustDurationHigh, 600.0f}};
    WellRandom random;
    W weather;
    uint32_t most = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        weather.wind = {1.0f, 0.0f, 0.0f};
        weather.ApplyGusts(parameters, 0.01f * static_cast<float>(frame), random);
        most = std::max(most, weather.gusts.GetCount());
    }
    // Equality, not just an upper bound, shows that gusts do start and fill both places.
    EXPECT_EQ(most, 2u);
    for (const WindGust& gust : weather.gusts) {
        EXPECT_GE(gust.amplitude, 1.0f);
        EXPECT_LE(gust.amplitude, 2.0f);
        EXPECT_GE(gust.duration, 500.0f);
    }
}

// Two generators with one seed stay in step as long as nobody else draws. A single draw by
// WindAngleAt from the shared one would shift the second comparison.
TEST(WeatherWind, TheAngleGridLeavesTheSharedGeneratorsSequenceAlone)
{
    CRandom expected;
    expected.Seed(99);
    SharedCRandom().Seed(99);
    EXPECT_EQ(SharedCRandom().Next(), expected.Next());
    W weather;
    weather.WindAngleAt(4321.0f, -1234.0f);
    EXPECT_EQ(SharedCRandom().Next(), expected.Next());
}

} // namespace
