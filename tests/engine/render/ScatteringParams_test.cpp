/*
 * Checks the scattering parameters: indexed access, the wavelength shift, the fog and band amount
 * along a path, the packed sky constants and blending. Each test starts from default-constructed
 * parameters and recomputes the expected value from them by hand. Setting a parameter or the shift
 * affects what later reads return, so the order of calls inside a test matters.
 */
#include "engine/render/ScatteringParams.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Scattering, IndexedAccessReadsWhatItStores)
{
    ScatteringParams p;
    EXPECT_FLOAT_EQ(p.Get(2), 45.0f);
    p.param2Multiplier = 2.0f;
    p.Set(2, 10.0f);
    // Parameter 2 is stored divided by its multiplier and multiplied again on reading: 10 / 2 = 5
    // is kept, and Get returns 5 * 2 = 10.
    EXPECT_FLOAT_EQ(p.param2Raw, 5.0f);
    EXPECT_FLOAT_EQ(p.Get(2), 10.0f);
    // Indices 2 and 9 are left out because they do not store the plain value: 2 is scaled by its
    // multiplier and 9 has a lower limit.
    for (const int32_t i : {0, 1, 3, 4, 5, 6, 7, 8, 10, 11, 12}) {
        SCOPED_TRACE(i);
        p.Set(i, 123.0f + static_cast<float>(i));
        EXPECT_FLOAT_EQ(p.Get(i), 123.0f + static_cast<float>(i));
    }
}

TEST(Scattering, BandDensityNeverDropsBelowTheShiftFloor)
{
    ScatteringParams p;
    p.SetWavelengthShift(0.5f);
    struct Case { float value; float stored; };
    // With a shift of 0.5 the floor is 150: 10 is raised to it, 150 passes unchanged and 400 is
    // above it.
    for (const Case c : {Case{10.0f, 150.0f}, Case{150.0f, 150.0f}, Case{400.0f, 400.0f}}) {
        SCOPED_TRACE(c.value);
        p.Set(9, c.value);
        EXPECT_FLOAT_EQ(p.Get(9), c.stored);
    }
}

TEST(Scattering, ShiftMovesTheWavelengths)
{
    ScatteringParams p;
    const float red = p.rayleighTotal[0];
    const float k = 1538461.5f;
    // The total follows the inverse fourth power of the wavelength, hence k four times. The result
    // is about 7e-4, so the tolerance is relative to it.
    EXPECT_NEAR(red, k * k * k * k * 1.2444614e-28f, red * 1e-5f);
    p.SetWavelengthShift(1.0f);
    EXPECT_GT(p.rayleighTotal[0], red);
    p.Init();
    EXPECT_FLOAT_EQ(p.rayleighTotal[0], red);
    EXPECT_FLOAT_EQ(p.wavelengthShift, 0.0f);
}

TEST(Scattering, LevelPathUsesTheFloorInBothFogTerms)
{
    ScatteringParams p;
    const Vec3f eye(0.0f, 100.0f, 0.0f);
    const Vec3f point(1000.0f, 100.0f, 0.0f);
    // Eye and point have the same height, so the path's slope is zero and cannot be divided by.
    // The floor iA stands in for it and cancels out, leaving 1000 * (0.5 * 0.8 + 0.7 * 0.99) =
    // 1093.
    const float iA = 1.0f / 10000.0f;
    const float a1 = 100.0f * iA;
    const float a2 = 100.0f / 500.0f;
    const float want = 1000.0f * (0.5f * (1.0f - a2) * iA / iA + 0.7f * (1.0f - a1) * iA / iA);
    EXPECT_NEAR(p.PathAmount(eye, point), want, want * 1e-5f);
    p.Set(9, 5.0f);
    EXPECT_TRUE(std::isfinite(p.PathAmount(eye, point)));
    // A path of zero length has neither slope nor distance and still has to give a finite number.
    EXPECT_TRUE(std::isfinite(p.PathAmount(eye, eye)));
}

TEST(Scattering, BandAddsOnlyAlongASteepPath)
{
    ScatteringParams p;
    p.Set(9, 1.0f);
    const Vec3f eye(0.0f, 0.0f, 0.0f);
    // A second object with untouched parameters supplies the fog part alone, so the difference
    // between the two is the band's share: length 10,000 times density 1.
    const float fogOnly = [&] {
        ScatteringParams q;
        return q.PathAmount(eye, {0.0f, 30000.0f, 0.0f});
    }();
    // Straight up through the whole band (10,000 to 20,000): w = 1, band length 10,000.
    EXPECT_NEAR(p.PathAmount(eye, {0.0f, 30000.0f, 0.0f}), fogOnly + 10000.0f, 1.0f);
}

TEST(Scattering, SkyConstantsFollowTheParameters)
{
    ScatteringParams p;
    const Vec3f eye(0.0f, 0.0f, 0.0f);
    p.BuildSkyConstants(eye);
    const Float4* c = p.skyConstants;
    EXPECT_NEAR(c[3].x, p.rayleighTotal[0] * 0.05f, 1e-12f);
    EXPECT_NEAR(c[7].x, c[3].x + c[5].x, 1e-12f);
    EXPECT_FLOAT_EQ(c[7].w, 2.0f);
    EXPECT_NEAR(c[8].x, 1.0f / c[7].x, 1.0f);
    EXPECT_FLOAT_EQ(c[8].w, 100000.0f);
    // These follow from the default g of 0.9: 1 - g * g = 0.19 and 2 * g = 1.8.
    EXPECT_NEAR(c[9].x, 1.0f - 0.81f, 1e-6f);
    EXPECT_NEAR(c[9].z, 1.8f, 1e-6f);
    EXPECT_GE(c[0].x, 0.1f);
    EXPECT_FLOAT_EQ(c[0].z, 4.0f * c[0].x);
    EXPECT_FLOAT_EQ(c[1].w, 1.0f / 500.0f);
    EXPECT_FLOAT_EQ(c[2].y, 45.0f);
    EXPECT_FLOAT_EQ(c[2].w, 1.0f / 10000.0f);
    EXPECT_NEAR(c[10].y, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c[10].w, 1.0f);
}

TEST(Scattering, LerpMixesFourValuesAndTakesTheThirdParameterFromTheEnd)
{
    ScatteringParams a;
    ScatteringParams b;
    b.g = 0.5f;
    b.rayleigh = 0.15f;
    b.param3 = 7.0f;
    ScatteringParams out;
    // The first set still holds its defaults, so halfway gives (0.9 + 0.5) / 2 = 0.7 for g and
    // (0.05 + 0.15) / 2 = 0.1 for rayleigh. The third parameter is copied from the second set, not
    // averaged.
    out.Lerp(a, b, 0.5f);
    EXPECT_FLOAT_EQ(out.g, 0.7f);
    EXPECT_FLOAT_EQ(out.rayleigh, 0.1f);
    EXPECT_FLOAT_EQ(out.param3, 7.0f);
}
