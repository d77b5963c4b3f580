#pragma once

#include "engine/render/BuildMesh.h"
#include "worldgen/terrain/SeededPermutation.h"

/// One grass tuft as the ground gives it: its foot, the terrain normal (w: the grass colour's
/// alpha), its size and kind in [0, 1], and its two colours (w: the light).
struct GrassTuft {
    float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float normal[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    float size = 1.0f;
    float kind = 0.0f;
    float colour1[4] = {};
    float colour2[4] = {};
};

/// Appends a tuft to mesh: five vertices at its foot (sunk by half its slope), a fan of three
/// triangles. Each vertex carries the normal and its copy, the atlas coordinates of one of the
/// eight grass pictures (chosen by kind and the position's random draws), its corner offset in
/// tuft units, its bend pair and the normal's w; the foot's three vertices take colour 2, the
/// upper two colour 1. Vertex fields: uv0 the texture coordinates, params[0..1] the corner
/// offset, uv1 the bend pair, params[2] 0 and params[3] the normal's w, axis2 the normal's copy.
/// False, adding nothing, when the pools are full.
bool BuildGrassTuft(const GrassTuft& tuft, const Permutation256& table, BuildMesh& mesh);
