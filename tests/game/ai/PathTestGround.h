#pragma once

#include "game/ai/PathAtvGround.h"

#include <cmath>
#include <functional>

/// A ground made of functions of the world point, for the grid search tests: level, dry, smooth
/// and roadless unless a test says otherwise.
class PathTestGround final : public PathAtvGround {
public:
    float Height(float x, float z) override { return height ? height(x, z) : 0.0f; }
    float BigLakeDepth(float x, float z) override { return lake ? lake(x, z) : 0.0f; }
    float Roughness(float, float) override { return 0.0f; }
    float NearestRoad(float x, float z, float, int32_t& type) override
    {
        if (!road || !road(x, z))
            return kNoRoad;
        type = 11;
        return 0.0f;
    }

    std::function<float(float, float)> height;
    std::function<float(float, float)> lake;
    std::function<bool(float, float)> road;
};
