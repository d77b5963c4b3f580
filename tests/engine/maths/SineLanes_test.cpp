#include "engine/maths/SineLanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

void ExpectTheCLibrarysSines(const std::vector<float>& x)
{
    std::vector<float> sines(x.size());
    SineLanes(x.data(), sines.data(), static_cast<int>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
        const float expected = std::sin(x[i]);
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(sines[i])) << std::hexfloat << x[i];
        else
            EXPECT_EQ(std::bit_cast<uint32_t>(sines[i]), std::bit_cast<uint32_t>(expected)) << std::hexfloat << x[i];
    }
}

} // namespace

// The edges between the sine's steps (2^-12, pi/4, 120, the largest float), the zeros, subnormals,
// infinities and NaNs, each beside plain values so that every kind of lane meets the others.
TEST(SineLanes, AreTheCLibrarysSinesAtTheEdgesOfItsSteps)
{
    const uint32_t edges[] = {0x39800000u, 0x3f490fdbu, 0x42f00000u, 0x7f7fffffu, 0x00000001u, 0x00800000u};
    std::vector<float> x = {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                            1.0f, 3.14159265f, -1.5707964f, 1e5f, -1e38f, 12000.0f, 480.0f};
    for (const uint32_t edge : edges) {
        for (const uint32_t sign : {0u, 0x80000000u}) {
            for (uint32_t bits = edge - 2; bits != edge + 3; ++bits) {
                x.push_back(std::bit_cast<float>(bits | sign));
                x.push_back(std::bit_cast<float>(0x40490fdbu | sign));
            }
        }
    }
    ExpectTheCLibrarysSines(x);
}

// Values across every exponent, about a million of the 2^32 floats, asked in runs of 1 to 9 (the
// last lanes of a run take their own path) and in place.
TEST(SineLanes, AreTheCLibrarysSinesAcrossAllFloats)
{
    std::vector<float> x;
    for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 4093)
        x.push_back(std::bit_cast<float>(static_cast<uint32_t>(bits)));
    ExpectTheCLibrarysSines(x);
    for (int n = 1; n <= 9; ++n) {
        std::vector<float> run(x.begin() + 1000 * n, x.begin() + 1000 * n + n);
        ExpectTheCLibrarysSines(run);
        std::vector<float> inPlace = run;
        SineLanes(inPlace.data(), inPlace.data(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(inPlace[size_t(i)]), std::bit_cast<uint32_t>(std::sin(run[size_t(i)])));
    }
}
