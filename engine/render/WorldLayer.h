#pragma once

#include <cstdint>

/// The 26 layers of the generated world's drawable geometry, drawn in index order.
enum class WorldLayer : uint16_t {
    CloseLeaves, Leaves, Grass, NodecalGround, Ground, NodecalFarGround, FarGround, NodecalVeryFarGround,
    VeryFarGround, NodecalFadeGround, FadeGround, NodecalFarFadeGround, FarFadeGround, WaterOcean, WaterLake,
    WaterRiver, WaterPuddle, Rocher, Bois, GlobalBois, FarLeaves, FarBushes, FadeLeaves, Meshes, Sky, SkySun,
};

constexpr uint16_t kWorldLayerCount = 26;

/// What a layer's draw call declares: its vertex format, draw group and render-state mask.
struct LayerConfig {
    uint16_t format = 46;
    uint8_t group = 1;
    uint16_t stateMask = 0xFFFF;
};

/// The layer names ("CLOSELEAVES" ... "SKYSUN"), labels of the per-layer debug counts.
const char* WorldLayerName(uint16_t layer);

/// Added to every primitive's bounding radius when it is finished.
float WorldLayerRadiusMargin(uint16_t layer);

/// The layer's configuration; every entry is {46, 1, 0xFFFF} until InitLayerConfigs.
const LayerConfig& GetLayerConfig(uint16_t layer);

/// Fills the configuration table; the generated world calls it when it is constructed.
void InitLayerConfigs();
