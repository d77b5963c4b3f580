#pragma once

#include "tests/worldgen/terrain/NoiseImages.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/NoiseImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

/// A started generation context with noise images of the tests' choosing; it keeps the images'
/// bytes alive while the context reads them.
struct TerrainWorld {
    std::unique_ptr<GenWorldContext> context = std::make_unique<GenWorldContext>();
    std::vector<std::unique_ptr<TestImage>> images;

    explicit TerrainWorld(int32_t cacheSwitch = 1, int32_t seed = 1234)
    {
        context->SetSeed(seed);
        context->SetCacheSwitch(cacheSwitch);
        context->Start();
        context->MoveFocus({0.0f, 0.0f, 0.0f});
    }

    /// Binds slot to the packed-block image of sample(x, z) over divisor, by the world's rule.
    template <class Sample>
    void BindImage(int slot, int32_t side, float divisor, Sample&& sample)
    {
        auto image = std::make_unique<TestImage>();
        image->layout = {side, side, 6, 0.0f, divisor};
        for (int32_t z = 0; z < side; ++z) {
            for (int32_t x = 0; x < side; ++x)
                image->values.push_back(float(sample(x, z)));
        }
        std::string error;
        ASSERT_TRUE(NoiseImageWriter::Write(image->layout, image->values, image->bytes, error)) << error;
        NoiseImage header;
        ASSERT_TRUE(NoiseImage::Read(image->bytes.data(), image->bytes.size(), "test", header));
        ASSERT_TRUE(context->BindNoiseImage(slot, header));
        images.push_back(std::move(image));
    }

    /// Binds slot to a constant field: samples of 1000 over the divisor that gives value (the
    /// base slot's height scale has another factor 10000).
    void BindConstant(int slot, float value)
    {
        const float divisor = value == 0.0f ? 1.0f : 1000.0f / value * (slot == 0 ? 10000.0f : 1.0f);
        BindImage(slot, 16, divisor, [&](int32_t, int32_t) { return value == 0.0f ? 0 : 1000; });
    }

    /// Binds the height's base field to the plane a x + c z: float samples, one per world unit,
    /// exact within 120 units of the origin.
    void BindBasePlane(float a, float c)
    {
        auto image = std::make_unique<TestImage>(MakeImage(256, 256, 5, [&](int32_t x, int32_t z) {
            return a * float(x - 128) + c * float(z - 128);
        }));
        ASSERT_TRUE(image->Bind(context->Altitude().Source().BaseField(), 1.0f));
        images.push_back(std::move(image));
    }

    AGW_Altitude& Source() { return context->Altitude().Source(); }
    AltitudeCache& Cache() { return context->Altitude(); }
};
