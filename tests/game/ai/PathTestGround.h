#pragma once

#include "game/ai/PathAtvGround.h"

#include <cmath>
#include <functional>

/// A ground made of functions of the world point, for the grid search tests: level, dry, smooth,
/// roadless and bare of objects unless a test says otherwise. An object's top answers the ray
/// when it lies within the ray's reach.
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
    float ObjectTopBelow(float x, float z, float top, float length) override
    {
        const float h = objectTop ? objectTop(x, z) : kNoObject;
        return h <= top && h >= top - length ? h : kNoObject;
    }

    std::function<float(float, float)> height;
    std::function<float(float, float)> lake;
    std::function<bool(float, float)> road;
    std::function<float(float, float)> objectTop;
};
