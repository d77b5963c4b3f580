#include "engine/render/WorldLayer.h"

namespace {

struct LayerRow {
    const char* name;
    uint16_t format;
    uint8_t group;       // 0: left at the default
    uint16_t stateMask;  // 0: left at the default
    float radiusMargin;
};

constexpr LayerRow kLayers[kWorldLayerCount] = {
    {"CLOSELEAVES", 39, 3, 79, 20.0f},
    {"LEAVES", 38, 3, 79, 20.0f},
    {"GRASS", 40, 4, 79, 1.0f},
    {"NODECAL_GROUND", 35, 5, 175, 0.0f},
    {"GROUND", 33, 5, 175, 0.0f},
    {"NODECAL_FARGROUND", 37, 7, 175, 0.0f},
    {"FARGROUND", 36, 7, 175, 0.0f},
    {"NODECAL_VERYFARGROUND", 37, 9, 175, 0.0f},
    {"VERYFARGROUND", 36, 9, 175, 0.0f},
    {"NODECAL_FADEGROUND", 34, 8, 159, 0.0f},
    {"FADEGROUND", 32, 8, 159, 0.0f},
    {"NODECAL_FARFADEGROUND", 37, 10, 159, 0.0f},
    {"FARFADEGROUND", 36, 10, 159, 0.0f},
    {"WATEROCEAN", 21, 17, 47, 0.0f},
    {"WATERLAKE", 19, 17, 47, 0.0f},
    {"WATERRIVER", 20, 17, 47, 0.0f},
    {"WATERPUDDLE", 22, 17, 47, 0.0f},
    {"ROCHER", 41, 0, 0, 0.0f},
    {"BOIS", 42, 0, 0, 0.0f},
    {"GLOBALBOIS", 42, 0, 0, 0.0f},
    {"FARLEAVES", 38, 6, 79, 20.0f},
    {"FARBUSHES", 38, 6, 79, 10.0f},
    {"FADELEAVES", 38, 3, 79, 20.0f},
    {"MESHES", 42, 0, 0, 20.0f},
    {"SKY", 30, 11, 0, 0.0f},
    {"SKYSUN", 31, 11, 0, 0.0f},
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
    static const LayerConfig kDefault;
    return layer < kWorldLayerCount ? gLayerConfigs[layer] : kDefault;
}

void InitLayerConfigs()
{
    for (uint16_t i = 0; i < kWorldLayerCount; ++i) {
        LayerConfig& config = gLayerConfigs[i];
        config.format = kLayers[i].format;
        if (kLayers[i].group != 0)
            config.group = kLayers[i].group;
        if (kLayers[i].stateMask != 0)
            config.stateMask = kLayers[i].stateMask;
    }
}
