#pragma once

#include "engine/kernel/ParameterStore.h"
#include "tools/worldtool/NoiseImageWriter.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/NoiseImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <vector>

/// A parameter table of the entries a test sets; every other entry reads 0.
class WeatherParameters : public ParameterStore {
public:
    bool Put(int32_t index, uint32_t) override { return index >= 0; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        const auto found = values.find(index);
        return found != values.end() ? found->second : 0.0f;
    }
    std::map<int32_t, float> values;
};

/// A started generation context whose layers hold constant values where a test binds them.
struct WeatherWorld {
    std::unique_ptr<GenWorldContext> context = std::make_unique<GenWorldContext>();
    std::deque<std::vector<uint8_t>> images;  ///< the bound machines read these bytes

    WeatherWorld()
    {
        context->SetSeed(7);
        context->Start();
        context->MoveFocus({0.0f, 0.0f, 0.0f});
    }

    void Layer(int slot, float value)
    {
        // Thousandths, in the packed format that the world's machines take.
        const std::vector<float> values(256, std::floor(value * 1000.0f + 0.5f));
        images.emplace_back();
        std::string error;
        NoiseImage image;
        ASSERT_TRUE(NoiseImageWriter::Write({16, 16, 6, 0.0f, 1000.0f}, values, images.back(), error)) << error;
        ASSERT_TRUE(NoiseImage::Read(images.back().data(), images.back().size(), "weather", image));
        ASSERT_TRUE(context->BindNoiseImage(slot, image));
    }
};
