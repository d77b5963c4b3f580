#pragma once

#include <cstdint>

/// The radial grid of the screen effects: 10 x 10 vertices {x, y, direction x, direction y,
/// weight} over the unit square centred on 0 (x = column / 9 - 0.5, y = 0.5 - row / 9), the weight
/// falling from 1 at the centre to 0 at radius 0.5 and beyond, the direction half the unit vector
/// (x, -y) / r; and the 196 indices that draw its 9 bands as one strip, bands joined by repeated
/// indices.
struct RadialGridData {
    static constexpr uint32_t kSide = 10;
    static constexpr uint32_t kVertices = kSide * kSide;
    static constexpr uint32_t kVertexFloats = 5;
    static constexpr uint32_t kVertexBytes = kVertexFloats * sizeof(float);
    static constexpr uint32_t kIndices = (kSide - 1) * kSide * 2 + (kSide - 2) * 2;
    /// The direction of a vertex at the very centre, where (x, -y) / r has none.
    static constexpr float kCentreDirection[2] = {0.0f, 0.0f};
    float vertices[kVertices][kVertexFloats] = {};
    uint16_t indices[kIndices] = {};
};

RadialGridData MakeRadialGrid();

/// The unit quad: four 40-byte vertices {position x, y, z, w; colour r, g, b, a; u, v} of the square
/// from (-1, -1) to (1, 1) in the plane z = 1, white, texture coordinates (0, 0) at the top left to
/// (1, 1) at the bottom right, in triangle-strip order.
struct UnitQuadData {
    static constexpr uint32_t kVertices = 4;
    static constexpr uint32_t kVertexFloats = 10;
    static constexpr uint32_t kVertexBytes = kVertexFloats * sizeof(float);
    float vertices[kVertices][kVertexFloats] = {};
};

UnitQuadData MakeUnitQuad();
