#pragma once

#include <cstdint>

/// What the render passes know of the list being executed: its viewport number, the viewport
/// rectangle in screen pixels, the viewport flag word (the effects it asks for) and the speed-blur
/// amount of its motion blur. Made fresh for each list from the thread-viewport packet of its
/// first record.
struct FrameContext {
    int32_t viewport = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    uint32_t viewportFlags = 0;
    float blurAmount = 0.0f;
};
