#pragma once

#include "tools/worldtool/NoiseImageWriter.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/NoiseImage.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

/// A started generation context over smooth made-up noise images: hills of 1400 to 2600 units in
/// the base, sand and rock fields that rise across the map, and a mask of 0.2.
struct TerrainBenchWorld {
    std::unique_ptr<GenWorldContext> context = std::make_unique<GenWorldContext>();
    std::vector<std::vector<uint8_t>> images;

    explicit TerrainBenchWorld(int32_t cacheSwitch)
    {
        images.reserve(4);
        context->SetSeed(1234);
        context->SetCacheSwitch(cacheSwitch);
        context->Start();
        context->MoveFocus({0.0f, 0.0f, 0.0f});
        Bind(0, 512, 10000.0f, [](int32_t x, int32_t z) {
            return std::floor(2000.0f + 600.0f * std::sin(float(x) * 0.05f) * std::cos(float(z) * 0.07f));
        });
        Bind(12, 64, 100.0f, [](int32_t x, int32_t) { return float(x) * 1.5f; });
        Bind(10, 64, 100.0f, [](int32_t, int32_t z) { return float(z); });
        Bind(18, 16, 100.0f, [](int32_t, int32_t) { return 20.0f; });
    }

    void Bind(int slot, int32_t side, float divisor, const std::function<float(int32_t, int32_t)>& sample)
    {
        std::vector<float> values;
        for (int32_t z = 0; z < side; ++z) {
            for (int32_t x = 0; x < side; ++x)
                values.push_back(sample(x, z));
        }
        images.emplace_back();
        std::string error;
        NoiseImage image;
        if (!NoiseImageWriter::Write({side, side, 6, 0.0f, divisor}, values, images.back(), error) ||
            !NoiseImage::Read(images.back().data(), images.back().size(), "bench", image) ||
            !context->BindNoiseImage(slot, image))
            std::abort();
    }
};

/// The points at which heights are measured and pinned: a camera's ground (64 steps of 0.5 units, 64
/// points across each step, coherent near the focus) and points scattered across the map.
struct AltitudePoints {
    static constexpr int kCount = 4096;
    std::vector<float> x;
    std::vector<float> z;

    static AltitudePoints AlongPath()
    {
        AltitudePoints p;
        for (int i = 0; i < kCount; ++i) {
            p.x.push_back(-40.0f + 0.5f * float(i / 64) + 0.03f * float(i % 64));
            p.z.push_back(25.0f + 1.3f * float(i % 64) - 40.0f);
        }
        return p;
    }

    static AltitudePoints AcrossTheMap()
    {
        AltitudePoints p;
        std::mt19937 random(11);
        std::uniform_real_distribution<float> coordinate(-60000.0f, 60000.0f);
        for (int i = 0; i < kCount; ++i) {
            p.x.push_back(coordinate(random));
            p.z.push_back(coordinate(random));
        }
        return p;
    }
};
