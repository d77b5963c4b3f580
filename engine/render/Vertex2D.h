#pragma once

#include <cstdint>

/// One vertex of a 2-D primitive: a position in screen units, the depth (smaller is nearer), the
/// colour packed as 0xAARRGGBB (PackColorARGB) and the texture coordinates; 24 bytes, the layout
/// that the device renderer's screen ring stores.
struct Vertex2D {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t colour = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(Vertex2D) == 24, "2-D vertices are 24 bytes");
