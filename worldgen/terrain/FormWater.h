#pragma once

#include <cstdint>

/// The water answer of a terrain form at a point (big lakes, gulches), which the generation
/// context's water evaluator combines: the water's colour, its water value, a spare word, whether
/// it is running water (gulches), where a lake's surface was met, and where a gulch's water lies
/// across (signed, from its axis) and along its gulch. World units.
struct FormWater {
    float colour[4] = {};
    float waterValue = 0.0f;
    uint32_t value = 0;
    bool running = false;
    float surfaceX = 0.0f;
    float surfaceZ = 0.0f;
    float across = 0.0f;
    float along = 0.0f;
};
