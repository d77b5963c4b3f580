#pragma once

#include "engine/render/WorldLayer.h"

#include <cstdint>

/// The ground meshes a landscape cell builds by its size, and the format and layer each posts.
namespace groundbands {

enum class Mesh : uint8_t { Far, FarFade, VeryFar, Splat };

/// The meshes of a cell of size s, in building order: very far above 480; far-fade then very far
/// above 240; far above 60; far then splats above 30; splats at 30 and below. The far and far-fade
/// meshes of a cell that builds a second mesh work on a copy of the build pool.
struct Plan {
    Mesh meshes[2];
    int count;
    bool firstOnCopy;
    /// The weight a splat's second and third texture types must exceed (64 above 30, else 32).
    int splatThreshold;
};
Plan PlanOf(float size);

/// The vertex format and layer of a ground primitive of the mesh for a cell of size s; decal is
/// false for material 4095 (no decal), which takes the no-decal layers and formats 34 and 35.
struct Target {
    uint16_t format;
    WorldLayer layer;
};
Target TargetOf(Mesh mesh, float size, bool decal);

/// The cell's fade start, s (2 split - 1.75) (2.375 s for the split factor 2.0625), and the
/// inverse of its fade width, 2 / s.
float FadeStart(float size, float splitFactor);
float FadeInverseWidth(float size);

} // namespace groundbands
