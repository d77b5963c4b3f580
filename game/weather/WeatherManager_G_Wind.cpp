/*
 * Computes the wind at a position in two steps. ComputeWind takes a direction from a pseudo-random
 * angle grid, gives it the base strength and bends it round the nearest tornado; ApplyGusts then
 * scales the result by the gusts that are blowing. ApplyGusts changes wind in place, so
 * ComputeWind has to set it afresh beforehand, or the gust factors would pile up. The copy in
 * windWork stays free of gusts.
 */
#include "engine/kernel/ParameterStore.h"
#include "engine/maths/ScalarMath.h"
#include "engine/maths/WellRandom.h"
#include "game/weather/TornadoQueries.h"
#include "game/weather/WeatherManager_G.h"

#include <algorithm>
#include <cmath>

namespace {

// The angle grid's cells are 1000 units wide.
constexpr float kGridScale = 0.001f;
// The corner angles use this constant, not pi, so that the directions keep their values.
constexpr float kAnglePi = 3.14159f;
// A tornado's swirl reaches this far, pulling the wind a tenth of the way each frame.
constexpr float kSwirlReach = 3000.0f;
// One over the reach, so the swirl falls in a straight line from full at the centre to zero at
// 3000 units.
constexpr float kSwirlFalloff = 0.00033333333f;
constexpr float kSwirlPull = 0.1f;
// Roughly one frame in 250 starts a gust (when fewer than the maximum blow).
constexpr float kGustChance = 0.996f;
constexpr float kLeastSquared = 1e-6f;

int32_t Product(int32_t a, int32_t b)
{
    // The seeds are 32-bit products that wrap.
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

} // namespace

// No grid is stored: seeding from the corner's coordinates gives the same angle for the same
// corner each time. For x = 1500, z = -500 the cell is (1, -1) with both fractions 0.5; floor,
// unlike a cast, keeps the fractions from turning negative below zero.
float WeatherManager_G::WindAngleAt(float x, float z)
{
    const float fx = x * kGridScale;
    const float fz = z * kGridScale;
    const auto ix = static_cast<int32_t>(std::floor(fx));
    const auto iz = static_cast<int32_t>(std::floor(fz));
    const float tx = fx - static_cast<float>(ix);
    const float tz = fz - static_cast<float>(iz);
    const auto corner = [this](int32_t seed) {
        gridRandom.Seed(static_cast<uint32_t>(seed));
        const int32_t r = gridRandom.Next() % 1000;
        // Maps r from 0..999 onto about -pi to pi: 750 gives 0.5 * 3.14159, a quarter turn.
        return (static_cast<float>(r) * 0.001f * 2.0f - 1.0f) * kAnglePi;
    };
    const float a00 = corner(Product(ix, iz));
    const float a10 = corner(Product(ix + 1, iz));
    const float a01 = corner(Product(ix, iz + 1));
    const float a11 = corner(Product(ix + 1, iz + 1));
    // Angles, not directions, are interpolated.
    const float u0 = a00 + tx * (a10 - a00);
    const float u1 = a01 + tx * (a11 - a01);
    return u0 + tz * (u1 - u0);
}

Vec3f WeatherManager_G::ApplyTornadoSwirl(const Vec3f& work, const Vec3f& position, const Vec3f& tornado,
                                          float base, float maxWind)
{
    Vec3f d(tornado.x - position.x, 0.0f, tornado.z - position.z);
    const float distance = d.LengthXZ();
    if (distance > 0.0001f)
        d /= distance;
    // A quarter turn from the line to the tornado, so the wind circles it: a tornado towards +x
    // gives a swirl towards -z.
    Vec3f swirl(d.z, 0.0f, -d.x);
    swirl.SetLength(1.0f);
    // At distance 1500 with a maximum of 20 the swirl has strength 10; beyond the reach the base
    // strength remains.
    const float strength = std::max(base, std::max(0.0f, (kSwirlReach - distance) * kSwirlFalloff) * maxWind);
    return work + (swirl * strength - work) * kSwirlPull;
}

void WeatherManager_G::ComputeWind(const Vec3f* position, const ParameterStore& parameters)
{
    if (position == nullptr)
        return;
    const float angle = WindAngleAt(position->x, position->z);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Angle 0 gives the diagonal (1, 0, 1). The length is the square root of 2 at every angle,
    // hence the SetLength.
    Vec3f work(c - s, 0.0f, c + s);
    work.SetLength(1.0f);
    work *= baseWindStrength;
    if (Vec3f tornado; GetNearestTornadoPosition(*position, tornado))
        work = ApplyTornadoSwirl(work, *position, tornado, baseWindStrength, parameters.Get(kMaxWind));
    windWork = work;
    wind = work;
}

void WeatherManager_G::ApplyGusts(const ParameterStore& parameters, float now, WellRandom& random)
{
    const auto maxGusts = static_cast<int32_t>(std::trunc(parameters.Get(kMaxGusts)));
    // The random number is drawn before the count is tested, so a full list uses up as many draws
    // as one with room where no gust starts.
    if (random.Unit() > kGustChance && static_cast<int32_t>(gusts.GetCount()) < maxGusts) {
        const float r1 = random.Unit();
        const float r2 = random.Unit();
        const float amplitudeLow = parameters.Get(kGustAmplitudeLow);
        const float durationLow = parameters.Get(kGustDurationLow);
        gusts.Add({amplitudeLow + (parameters.Get(kGustAmplitudeHigh) - amplitudeLow) * r1, now,
                   durationLow + (parameters.Get(kGustDurationHigh) - durationLow) * r2});
    }
    const float shape = parameters.Get(kGustShape);
    float factor = 1.0f;
    for (uint32_t i = 0; i < gusts.GetCount();) {
        const WindGust& gust = gusts[i];
        // Ended gusts leave before the division below, which also keeps a duration of 0 out of it.
        // The index stays put, as another gust may have moved into its place.
        if (gust.start + gust.duration <= now) {
            gusts.RemoveAt(i);
            continue;
        }
        // Each gust swells from 0 to its amplitude at half time and back. With amplitude 1.5,
        // shape 2 and duration 4, the factor is 0.75 at time 1 and 1.5 at time 2.
        factor *= gust.amplitude * std::pow(std::sin(kPiF * (now - gust.start) / gust.duration), shape);
        ++i;
    }
    factor = std::max(factor, 0.0f);
    const float m = wind.Length();
    if (m * m > kLeastSquared)
        wind /= m;
    // A length of 8 with factor 1.5 would be 12, and a maximum of 10 cuts it to 10.
    wind *= std::min(std::max(m * factor, 0.0f), parameters.Get(kMaxWind));
}
