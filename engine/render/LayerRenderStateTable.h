#pragma once

#include "engine/render/WorldLayer.h"

#include <array>
#include <cstdint>

/// The render state of one layer of the generated world: the 16-bit value the renderer reads
/// (the vertex format its draw call declares), the 8-bit state the layer's draws are grouped
/// under and the 16-bit render-state flag word. 0 in state or flags: the layer's draw sets its
/// own, the renderer's table keeps its default.
struct LayerRenderState {
    uint16_t value;
    uint8_t state;
    uint16_t flags;
};

/// One entry per world layer, in layer order.
inline constexpr std::array<LayerRenderState, kWorldLayerCount> kLayerRenderStates = {{
    {39, 3, 0x4F},  {38, 3, 0x4F},  {40, 4, 0x4F},   // CLOSELEAVES, LEAVES, GRASS
    {35, 5, 0xAF},  {33, 5, 0xAF},                    // NODECAL_GROUND, GROUND
    {37, 7, 0xAF},  {36, 7, 0xAF},                    // NODECAL_FARGROUND, FARGROUND
    {37, 9, 0xAF},  {36, 9, 0xAF},                    // NODECAL_VERYFARGROUND, VERYFARGROUND
    {34, 8, 0x9F},  {32, 8, 0x9F},                    // NODECAL_FADEGROUND, FADEGROUND
    {37, 10, 0x9F}, {36, 10, 0x9F},                   // NODECAL_FARFADEGROUND, FARFADEGROUND
    {21, 17, 0x2F}, {19, 17, 0x2F}, {20, 17, 0x2F}, {22, 17, 0x2F},   // the four waters
    {41, 0, 0},     {42, 0, 0},     {42, 0, 0},       // ROCHER, BOIS, GLOBALBOIS
    {38, 6, 0x4F},  {38, 6, 0x4F},  {38, 3, 0x4F},   // FARLEAVES, FARBUSHES, FADELEAVES
    {42, 0, 0},                                       // MESHES
    {30, 11, 0},    {31, 11, 0},                      // SKY, SKYSUN
}};

namespace layer_render_state_checks {

constexpr bool ValuesAreVertexFormats()
{
    for (const LayerRenderState& s : kLayerRenderStates)
        if (s.value < 19 || s.value > 42)
            return false;
    return true;
}
static_assert(ValuesAreVertexFormats());
// Every ground layer keeps the ground's depth and blend bits (0x0F) and only they differ above.
static_assert((kLayerRenderStates[4].flags & 0x0F) == 0x0F && (kLayerRenderStates[10].flags & 0x0F) == 0x0F);
static_assert(kLayerRenderStates[static_cast<int>(WorldLayer::Grass)].state == 4);
static_assert(kLayerRenderStates[static_cast<int>(WorldLayer::SkySun)].value == 31);

} // namespace layer_render_state_checks
