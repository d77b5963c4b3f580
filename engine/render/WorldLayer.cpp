/*
 * Answers per-layer questions by index: names and radius margins come from a constant table, draw
 * configurations from a writable one that InitLayerConfigs fills from the render-state table. An
 * index past the last layer gets a neutral answer instead of a read beyond the arrays.
 */
#include "engine/render/WorldLayer.h"

#include "engine/render/LayerRenderStateTable.h"

namespace {

struct LayerRow {
    const char* name;
    float radiusMargin;
};

// Rows stand in WorldLayer order because the layer number is the index; a new or moved layer has
// to change here, in the enum and in kLayerRenderStates alike.
constexpr LayerRow kLayers[kWorldLayerCount] = {
    {"CLOSELEAVES", 20.0f},
    {"LEAVES", 20.0f},
    {"GRASS", 1.0f},
    {"NODECAL_GROUND", 0.0f},
    {"GROUND", 0.0f},
    {"NODECAL_FARGROUND", 0.0f},
    {"FARGROUND", 0.0f},
    {"NODECAL_VERYFARGROUND", 0.0f},
    {"VERYFARGROUND", 0.0f},
    {"NODECAL_FADEGROUND", 0.0f},
    {"FADEGROUND", 0.0f},
    {"NODECAL_FARFADEGROUND", 0.0f},
    {"FARFADEGROUND", 0.0f},
    {"WATEROCEAN", 0.0f},
    {"WATERLAKE", 0.0f},
    {"WATERRIVER", 0.0f},
    {"WATERPUDDLE", 0.0f},
    {"ROCHER", 0.0f},
    {"BOIS", 0.0f},
    {"GLOBALBOIS", 0.0f},
    {"FARLEAVES", 20.0f},
    {"FARBUSHES", 10.0f},
    {"FADELEAVES", 20.0f},
    {"MESHES", 20.0f},
    {"SKY", 0.0f},
    {"SKYSUN", 0.0f},
};

LayerConfig gLayerConfigs[kWorldLayerCount];   // the renderer's one layer table

} // namespace

const char* WorldLayerName(uint16_t layer)
{
    return layer < kWorldLayerCount ? kLayers[layer].name : "";
}

float WorldLayerRadiusMargin(uint16_t layer)
{
    return layer < kWorldLayerCount ? kLayers[layer].radiusMargin : 0.0f;
}

const LayerConfig& GetLayerConfig(uint16_t layer)
{
    // The function returns a reference, so the fallback has to outlive the call.
    static const LayerConfig kDefault;
    return layer < kWorldLayerCount ? gLayerConfigs[layer] : kDefault;
}

void InitLayerConfigs()
{
    for (uint16_t i = 0; i < kWorldLayerCount; ++i) {
        LayerConfig& config = gLayerConfigs[i];
        // A 0 in the state table leaves the default: those layers' draws set their own.
        const LayerRenderState& state = kLayerRenderStates[i];
        // Copied even when 0, unlike the group and the mask below.
        config.format = state.value;
        if (state.state != 0)
            config.group = state.state;
        if (state.flags != 0)
            config.stateMask = state.flags;
    }
}
