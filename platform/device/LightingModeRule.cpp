/*
 * Two stateless rules that map a requested lighting mode or a light count to the value the shown
 * branches allow.
 */
#include "platform/device/LightingModeRule.h"

uint8_t ResolveLightingMode(uint8_t requested, bool hasRadiosity, bool hasShadowMap)
{
    switch (requested) {
    case 0: return hasRadiosity ? 0 : 1;
    case 2: return hasRadiosity ? 2 : 3;
    // Without a shadow map, this mode resolves exactly as mode 0 does.
    case 4:
        if (hasRadiosity)
            return hasShadowMap ? 4 : 0;
        return hasShadowMap ? 5 : 1;
    case 5: return hasShadowMap ? 5 : 1;
    case 7: return hasShadowMap ? 7 : 6;
    default: return requested;
    }
}

int32_t MultiLightPassLimit(uint16_t lightCount)
{
    // With 3 lights, 1 + 2 fit in two passes.
    if (lightCount == 2 || lightCount == 3)
        return 2;
    if (lightCount == 4 || lightCount == 5)
        return 3;
    return 1;
}
