#pragma once

#include <cstdint>

/// The packed ground answer of one point, as the cell-sample cache keeps it and the landscape's
/// vertices carry it: colours as 32-bit words (blue in bits 0 to 7, green, red, alpha in 24 to 31),
/// the shares as bytes in 1/64 units, up to four ground materials with their 8-bit weights.
/// Plain value; the query's packer fills it.
struct CoarseCellSample {
    static constexpr int kMaterialSlots = 4;
    /// Material indices lie below this (the ground material table).
    static constexpr int kMaterialCount = 40;

    int32_t keyColumn = 0;
    int32_t keyRow = 0;
    /// Ground, ground-grass, forest floor, water, grass and road.
    uint32_t colours[6] = {};
    float riverCoordinates[2] = {};
    float roadCoordinates[2] = {};
    float waterA = 0.0f;
    float waterB = 0.0f;
    uint16_t roadId = 4095;
    uint8_t materialWeights[kMaterialSlots] = {};
    uint8_t materialIds[kMaterialSlots] = {};
    uint8_t river = 0;
    uint8_t roadTextureAlpha = 0;
    uint8_t puddle = 0;
    uint8_t road = 0;
    uint8_t surfaceHumidity = 0;
    uint8_t fieldKind = 0;
    uint8_t tallGrass = 0;
    uint8_t grassShade = 0;
    uint8_t roughGround = 0;
    uint8_t waterSourceShare = 0;
    uint8_t waterFlag = 0;
};

/// The soft ground under a sample: the weights of its listed sand, snow, cracked and wet or rough
/// sand materials over 255 (an index listed twice counts with its last weight only), plus its road
/// byte over 64.
float GetSoftGroundCover(const CoarseCellSample& sample);
/// The weight the sample lists for material, 0 when it does not list it (the last listing wins).
uint8_t GetGroundMaterialWeight(const CoarseCellSample& sample, int material);
/// Stores floor(64 x + 0.5) (its low 8 bits) as the sample's grass shade byte.
void SetVertexCoverByte(CoarseCellSample& sample, float x);
