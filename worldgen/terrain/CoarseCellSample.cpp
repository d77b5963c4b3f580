#include "worldgen/terrain/CoarseCellSample.h"

#include <cmath>

namespace {

// SAND, SAND2, SNOW, SNOW2, CRACKED, WETSAND, WETSAND2, ROUGHSAND and ROUGHSAND2.
bool IsSoftMaterial(int material)
{
    switch (material) {
    case 6:
    case 7:
    case 8:
    case 9:
    case 24:
    case 36:
    case 37:
    case 38:
    case 39:
        return true;
    default:
        return false;
    }
}

} // namespace

float GetSoftGroundCover(const CoarseCellSample& sample)
{
    // One weight per material: a later listing replaces an earlier one.
    int weights[CoarseCellSample::kMaterialCount] = {};
    for (int slot = 0; slot < CoarseCellSample::kMaterialSlots; ++slot) {
        const int material = sample.materialIds[slot];
        if (material < CoarseCellSample::kMaterialCount)
            weights[material] = sample.materialWeights[slot];
    }
    int soft = 0;
    for (int material = 0; material < CoarseCellSample::kMaterialCount; ++material) {
        if (IsSoftMaterial(material))
            soft += weights[material];
    }
    return static_cast<float>(soft) / 255.0f + static_cast<float>(sample.road) / 64.0f;
}

uint8_t GetGroundMaterialWeight(const CoarseCellSample& sample, int material)
{
    uint8_t weight = 0;
    for (int slot = 0; slot < CoarseCellSample::kMaterialSlots; ++slot) {
        if (sample.materialIds[slot] == material)
            weight = sample.materialWeights[slot];
    }
    return weight;
}

void SetVertexCoverByte(CoarseCellSample& sample, float x)
{
    const float rounded = std::floor(64.0f * x + 0.5f);
    // The low 8 bits of the rounded value; out-of-range values wrap as the byte store does.
    const int64_t whole = std::isfinite(rounded) && std::fabs(rounded) < 1e18f ? static_cast<int64_t>(rounded) : 0;
    sample.grassShade = static_cast<uint8_t>(static_cast<uint64_t>(whole) & 0xffu);
}
