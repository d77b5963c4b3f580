#pragma once

#include "worldgen/roads/RoadRecord.h"

#include <cstdint>

/// How roads of one type are built: widths of the carved cross-section (core, kerb, ditch,
/// shoulder and fade zones, measured from the centre line outwards) and the edges derived from
/// them, height shaping, ground colours and clearing, map drawing and the queries that consider
/// the type. World units.
struct RoadTypeParams {
    float halfWidth = 0.0f;
    float groundColor0[4] = {};
    float groundColor1[4] = {};
    float crown = 0.0f;
    float kerbHeight = 0.0f;
    float rutDepth = 0.0f;
    float extraA = 0.0f;
    float surfaceNoise = 0.0f;
    float paved = 0.0f;
    float edgeColor[4] = {};
    float shoulderWidth = 0.0f;
    float ditchWidth = 0.0f;
    float ditchDepth = 0.0f;
    float kerbWidth = 0.0f;
    float stretchStart = 0.0f;
    float fadeWidth = 0.0f;
    float vegetationNear = 0.0f;
    float vegetationFar = 0.0f;
    float slopeTolerance = 0.0f;
    float junctionRadius = 0.0f;
    float bumpHeight = 0.0f;
    float bumpSpacing = 0.0f;
    float waveHeight = 0.0f;
    float waveLength = 0.0f;
    float extraB = 0.0f;
    float extraC = 0.0f;
    float bankScale = 0.0f;
    float stretchHigh = 0.0f;
    float stretchLow = 0.0f;
    float clearanceLow = 0.0f;
    float clearanceHigh = 0.0f;
    float straightProfile = 0.0f;
    float junctionPriority = 0.0f;
    uint32_t groundMaterial = 0;
    uint32_t secondaryMaterial = 0;
    float textureRepeat = 0.0f;
    float dirtFactor = 0.0f;
    float zoneSum = 0.0f;
    float fadeInnerEdge = 0.0f;
    float fadeInverse = 0.0f;
    float shoulderInnerEdge = 0.0f;
    float ditchInnerEdge = 0.0f;
    float coreHalfWidth = 0.0f;
    float treeClearance = 0.0f;
    float shoulderMiddle = 0.0f;
    char name[256] = {};
    uint8_t mapType = 0;
    uint8_t mapLevel = 0;
    float profileDensity = 0.0f;
    float profileStep = 0.0f;
    float smoothingFactor = 0.0f;
    float smoothingMin = 0.0f;
    float totalWidth = 0.0f;
    float coreWidth = 0.0f;
    float halfWidthInverse = 0.0f;
    uint8_t inWideQuery = 0;
    uint8_t carved = 0;
    uint8_t inDebugImage = 0;
    uint8_t realSurface = 0;
    uint32_t inBumpQuery = 0;
};

/// A ground material index that lays no material.
inline constexpr uint32_t kNoRoadMaterial = 4095;

/// Fills the process-wide table of the 21 road types. Only the three road colours (trail, paved,
/// park; four floats each) come from the caller, the generation context's colours; every other
/// value is fixed, so a second call writes the same table. Called while no world generates.
void SetUpRoadTypes(const float trailColour[4], const float pavedColour[4], const float parkColour[4]);
/// The record of a road type, or null (logged once per call) for a type outside 0 to 20.
const RoadTypeParams* GetRoadType(int32_t type);
/// The road type code of the road network file: 0 for the types without one.
uint8_t RoadTypeToFileCode(int32_t type);
