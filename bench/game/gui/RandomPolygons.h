#pragma once

#include "engine/maths/Vec2f.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

/// The benchmarks' polygons: 1,000 rings of 6 to 24 points round random centres on a 1280 by 720
/// screen, each point at a random radius of 20 to 200 (star shapes, most of them concave), a third
/// of them reaching past the screen's edges. The same rings on every run.
inline std::vector<std::vector<Vec2f>> MakeRandomPolygons()
{
    std::mt19937 random(20261230u);
    std::uniform_real_distribution<float> x(-100.0f, 1380.0f);
    std::uniform_real_distribution<float> y(-100.0f, 820.0f);
    std::uniform_real_distribution<float> radius(20.0f, 200.0f);
    std::uniform_int_distribution<int> count(6, 24);
    std::vector<std::vector<Vec2f>> polygons(1000);
    for (std::vector<Vec2f>& ring : polygons) {
        const Vec2f centre(x(random), y(random));
        const int n = count(random);
        for (int i = 0; i < n; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            const float r = radius(random);
            ring.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
        }
    }
    return polygons;
}
