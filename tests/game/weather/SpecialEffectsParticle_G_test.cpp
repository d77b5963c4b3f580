/*
 * Checks the curves that turn a particle's age and life into a factor, and the update that applies
 * them to opacity and size. Curves are found by name and stored in the particle as function
 * pointers. Update advances the age first and then writes the results as half floats, the form the
 * vertices copy.
 */
#include "game/weather/SpecialEffectsParticle_G.h"

#include "engine/render/VertexFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ParticleCurves, CurvesOfAgeAndLifeWithTheirEndsForNoLife)
{
    struct Case { const char* name; float age; float life; float value; };
    // Most values follow from t = age / life: FadeOutSquare at 1 of 4 is 0.75 squared, or 0.5625.
    // FadeOutSoft takes a fourth root, which has no real value below zero, so past the end it
    // returns the plain 1 - 1.25 = -0.25. Bell starts at about 0.064.
    const Case cases[] = {
        {"One", 3.0f, 0.0f, 1.0f},
        {"FadeOut", 1.0f, 4.0f, 0.75f},
        {"FadeOut", 0.0f, 0.0f, 0.0f},          // no life: gone from the first frame
        {"FadeOutSoft", 3.0f, 4.0f, std::pow(0.25f, 0.25f)},
        {"FadeOutSoft", 5.0f, 4.0f, -0.25f},    // past its life: the fade-out unchanged
        {"FadeOutSqrt", 3.0f, 4.0f, 0.5f},
        {"FadeOutSqrt", 5.0f, 4.0f, 0.0f},
        {"Grow", 2.0f, 4.0f, 0.625f},
        {"Grow", 0.0f, 0.0f, 1.0f},             // no life: full size from the first frame
        {"GrowSoft", 1.0f, 16.0f, 0.5f},
        {"Linear", 1.0f, 4.0f, 0.25f},
        {"Linear", 1.0f, 0.0f, 1.0f},
        {"Sine", 2.0f, 4.0f, 1.0f},
        {"Sine", 0.0f, 0.0f, 1.0f},
        {"FadeOutSquare", 1.0f, 4.0f, 0.5625f},
        {"FadeOutSquare", 1.0f, 0.0f, 0.0f},
        {"RiseSqrt", 1.0f, 4.0f, 0.5f},
        {"RiseSqrt", 0.0f, 0.0f, 1.0f},
        {"GrowSqrt", 1.0f, 1.0f, 1.0f},
        {"GrowSqrt", 0.0f, 4.0f, 0.5f},
        {"Pulse", 1.0f, 2.0f, 1.0f},
        {"Pulse", 0.0f, 0.0f, std::sin(3.14159265f)},   // no life: t = 1, where the sine has run out
        {"Bell", 0.0f, 4.0f, 1.0f - std::log(0.38f) * std::log(0.38f)},
        {"Bell", 0.62f, 2.35f, 1.0f},                    // ln(1) = 0 at the peak
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpecialEffectsParticle_G p;
        p.age = c.age;
        p.life = c.life;
        const ParticleCurve curve = FindParticleCurve(c.name);
        // An unknown name gives null, so the pointer is checked before the call.
        ASSERT_NE(curve, nullptr);
        EXPECT_NEAR(curve(p), c.value, 1e-6f);
    }
    EXPECT_EQ(FindParticleCurve("NoSuchCurve"), nullptr);
}

TEST(ParticleCurves, UpdateAgesAndRefreshesTheHalvesThatVerticesCopy)
{
    SpecialEffectsParticle_G p;
    p.life = 2.0f;
    p.size = 4.0f;
    p.baseOpacity = 0.5f;
    p.opacityCurve = &ParticleCurveFadeOut;
    p.sizeCurve = &ParticleCurveGrow;
    p.Update(1.0f);
    EXPECT_FLOAT_EQ(p.age, 1.0f);
    // At age 1 of 2 the fade is 0.5, times the base of 0.5. Had the curve read the age from before
    // the step, this would be 0.5.
    EXPECT_EQ(p.currentOpacity, FloatToHalf(0.25f));
    // Grow gives 0.625 halfway, and 4 x 0.625 = 2.5.
    EXPECT_EQ(p.currentSize, FloatToHalf(2.5f));
    EXPECT_FLOAT_EQ(HalfToFloat(p.currentSize), 2.5f);
}

} // namespace
