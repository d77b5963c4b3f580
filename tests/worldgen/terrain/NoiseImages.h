#pragma once

#include "tools/worldtool/NoiseImageWriter.h"
#include "worldgen/terrain/FractalMachine.h"
#include "worldgen/terrain/NoiseImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

/// Noise images for the terrain tests, written by the world tool's writer from a value function.
struct TestImage {
    NoiseImageLayout layout;
    std::vector<float> values;    ///< one per sample, row by row
    std::vector<uint8_t> bytes;   ///< header and samples

    float Value(int32_t x, int32_t z) const { return values[size_t(z) * size_t(layout.width) + size_t(x)]; }

    /// Binds machine at scale samples per world unit, height scale 1.
    bool Bind(FractalMachine& machine, float scale = 1.0f) const
    {
        NoiseImage header;
        return NoiseImage::Read(bytes.data(), bytes.size(), "test image", header) &&
               header.Bind(machine, scale, 1.0f, layout.format);
    }
};

inline TestImage MakeImage(int32_t width, int32_t height, uint8_t format, const std::function<float(int32_t, int32_t)>& value,
                           float rowFactor = 0.0f)
{
    TestImage image;
    image.layout = {width, height, format, rowFactor, 1.0f};
    for (int32_t z = 0; z < height; ++z) {
        for (int32_t x = 0; x < width; ++x)
            image.values.push_back(value(x, z));
    }
    std::string error;
    EXPECT_TRUE(NoiseImageWriter::Write(image.layout, image.values, image.bytes, error)) << error;
    return image;
}

/// Whole random samples in [0, top], reproducible from seed.
inline TestImage MakeRandomImage(int32_t width, int32_t height, uint8_t format, uint32_t seed, int32_t top = 255)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> sample(0, top);
    return MakeImage(width, height, format, [&](int32_t, int32_t) { return static_cast<float>(sample(random)); });
}
