/*
 * Maps a landscape cell's size to the ground meshes it builds and to the format and layer of each.
 * PlanOf and TargetOf share the splat limit of 30, so both must be given the same size for plan
 * and target to agree.
 */
#include "worldgen/decor/GroundBands.h"

namespace groundbands {

namespace {

constexpr uint16_t kDecalFormat = 32;
constexpr uint16_t kNearDecalFormat = 33;
constexpr uint16_t kNoDecalFormat = 34;
constexpr uint16_t kNearNoDecalFormat = 35;
constexpr float kSplatNearSize = 30.0f;

} // namespace

Plan PlanOf(float size)
{
    // The comparisons are strict, so a size of exactly 480 belongs to the band below.
    if (size > 480.0f)
        return {{Mesh::VeryFar, Mesh::VeryFar}, 1, false, 0};
    if (size > 240.0f)
        return {{Mesh::FarFade, Mesh::VeryFar}, 2, true, 0};
    if (size > 60.0f)
        return {{Mesh::Far, Mesh::Far}, 1, false, 0};
    if (size > kSplatNearSize)
        return {{Mesh::Far, Mesh::Splat}, 2, true, 64};
    return {{Mesh::Splat, Mesh::Splat}, 1, false, 32};
}

Target TargetOf(Mesh mesh, float size, bool decal)
{
    switch (mesh) {
    case Mesh::Far:
        return decal ? Target{kDecalFormat, WorldLayer::FarGround} : Target{kNoDecalFormat, WorldLayer::NodecalFarGround};
    case Mesh::FarFade:
        return decal ? Target{kDecalFormat, WorldLayer::FarFadeGround}
                     : Target{kNoDecalFormat, WorldLayer::NodecalFarFadeGround};
    case Mesh::VeryFar:
        return {kNoDecalFormat, WorldLayer::NodecalVeryFarGround};
    case Mesh::Splat:
        break;
    }
    // Only splats get here. Above 30 they accompany a far mesh and go to the fade layers.
    if (size > kSplatNearSize)
        return decal ? Target{kDecalFormat, WorldLayer::FadeGround} : Target{kNoDecalFormat, WorldLayer::NodecalFadeGround};
    return decal ? Target{kNearDecalFormat, WorldLayer::Ground} : Target{kNearNoDecalFormat, WorldLayer::NodecalGround};
}

float FadeStart(float size, float splitFactor)
{
    // Size 40 with split factor 2.0625 starts at 95; the inverse width of 0.05 means a fade 20
    // wide.
    return size * (2.0f * splitFactor - 1.75f);
}

float FadeInverseWidth(float size)
{
    return 2.0f / size;
}

} // namespace groundbands
