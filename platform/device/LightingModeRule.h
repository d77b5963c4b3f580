#pragma once

#include <cstdint>

/// The lighting mode a record's requested mode resolves to, given whether it carries a radiosity
/// map (texture reference 2 or 3) and a shadow map (texture reference 4): the shader variants of
/// the lit geometry exist with and without each map.
uint8_t ResolveLightingMode(uint8_t requested, bool hasRadiosity, bool hasShadowMap);

/// The pass limit of a multi-light record with this many omni lights: each extra pass adds up to
/// two lights on top of the first.
int32_t MultiLightPassLimit(uint16_t lightCount);
