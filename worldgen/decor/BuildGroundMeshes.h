#pragma once

#include "engine/render/BuildMesh.h"
#include "worldgen/decor/LandscapeSample.h"

#include <cstdint>
#include <functional>

class GenWorldContext;

/// One finished ground or water mesh of a landscape cell, as it is handed on for posting: its
/// triangles and vertices, vertex format, layer, material and the three detail texture types.
struct GroundPrimitive {
    const BuildMesh* mesh = nullptr;
    uint16_t format = 0;
    uint16_t layer = 0;
    uint16_t material = 0;
    uint8_t textures[3] = {255, 255, 255};
};
using GroundPoster = std::function<void(const GroundPrimitive&)>;

/// What the water scan of a grid found: the kinds of water to mesh and the level the vertices'
/// water heights are taken from.
struct WaterScan {
    bool lake = false;
    bool river = false;
    bool puddle = false;
    float baseLevel = 0.0f;
};
WaterScan ScanWater(const LandscapeGridSamples& grid);

/// The ground vertex fields (formats 32 to 35). Each attribute comes twice: for this cell and as
/// its parent shows it (the coarse half), and the shaders blend them by the distance from the fade
/// start over the fade width.
/// position: fine position; axis1: coarse position; normal and axis2: fine and coarse normal with
/// the light (coarse light) as w; uv0: fine texture coordinates, params[10..11] the coarse ones
/// (uv1 while building); params[0]: fade start, params[1]: fade inverse width; params[2..3]: fine
/// and coarse colour alpha; params[4..5]: fine and coarse water presence; params[6..7]: the
/// second water value and the water level over the cell's base level, params[8..9] their coarse
/// copies; params[12..13]: fine and coarse light; colour and colour2: fine and coarse colour, whose
/// alpha bytes carry the texture blend weights of far and splat meshes.
namespace groundvertex {
constexpr int kFadeStart = 0;
constexpr int kFadeInverseWidth = 1;
constexpr int kAlpha = 2;
constexpr int kPresence = 4;
constexpr int kWater = 6;
constexpr int kCoarseUv = 10;
constexpr int kLight = 12;
} // namespace groundvertex

/// The ground vertices of a sampled grid (625, row-major), fine and coarse halves, water
/// presences of neighbours whose water heights differ by more than 0.5 cleared.
void BuildGroundVertices(const GenWorldContext& context, const LandscapeGridSamples& grid, float baseLevel,
                         FullVertex* vertices);

/// Builds the ground meshes of a sampled grid by its size band (very far, far-fade, far and
/// splat meshes), then its lake, river and puddle meshes, in the context's build pools, and hands
/// each primitive to post. Returns the water scan.
WaterScan BuildGroundMeshes(GenWorldContext& context, const LandscapeGridSamples& grid, const GroundPoster& post);

/// The water mesh of kind (the WATERLAKE, WATERRIVER or WATERPUDDLE layer) over the grid: format
/// 21, material 0, posted when at least one triangle touches a wet vertex.
void BuildWaterMesh(GenWorldContext& context, const LandscapeGridSamples& grid, uint16_t layer, const GroundPoster& post);
