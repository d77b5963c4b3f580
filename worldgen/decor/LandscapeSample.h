#pragma once

#include "worldgen/terrain/CoarseCellSample.h"
#include "worldgen/terrain/GroundQuery.h"

#include <array>
#include <cstdint>
#include <memory>

/// One grid point of a landscape cell: its ground position and normals at this cell's and at the
/// parent's resolution, the coarse height and light, and the packed ground answer.
struct LandscapeSample {
    /// Height and normal are given by the landscape, the ground query does not sample them again.
    static constexpr uint32_t kGivenHeightAndNormal = 3;

    float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float normal[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    float coarseNormal[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    float coarseHeight = 0.0f;
    float coarseLight = 1.0f;
    uint32_t inputFlags = 0;
    CoarseCellSample ground;
};

/// The ground answer's fields by their use in the landscape. The packed sample has no bytes of
/// its own for some of them: the water presence is the river byte, or full where the sample holds
/// standing water; the occlusion light is the grass shade byte; the grass density, size, kind and
/// blend are read from the tall-grass, rough-ground and surface-humidity bytes.
namespace landscapefield {

inline uint32_t GroundColour(const CoarseCellSample& s) { return s.colours[0]; }
inline uint32_t NearColour(const CoarseCellSample& s) { return s.colours[1]; }
inline uint32_t FarColour(const CoarseCellSample& s) { return s.colours[2]; }
inline uint32_t WaterColour(const CoarseCellSample& s) { return s.colours[3]; }
inline uint32_t GrassColour(const CoarseCellSample& s) { return s.colours[4]; }
inline uint8_t Presence(const CoarseCellSample& s) { return s.waterFlag != 0 ? uint8_t{64} : s.river; }
inline uint8_t RiverShare(const CoarseCellSample& s) { return s.waterSourceShare; }
inline uint8_t PuddleDepth(const CoarseCellSample& s) { return s.puddle; }
inline uint8_t OcclusionLight(const CoarseCellSample& s) { return s.grassShade; }
inline float WaterSurface(const CoarseCellSample& s) { return s.waterA; }
inline float WaterFloor(const CoarseCellSample& s) { return s.waterA - s.waterB; }
inline uint8_t GrassDensity(const CoarseCellSample& s) { return s.tallGrass; }
inline uint8_t GrassSize(const CoarseCellSample& s) { return s.roughGround; }
inline uint8_t GrassKind(const CoarseCellSample& s) { return s.fieldKind; }
inline uint8_t GrassType(const CoarseCellSample& s) { return s.surfaceHumidity; }
inline uint8_t GrassBlend(const CoarseCellSample& s) { return s.roadTextureAlpha; }

} // namespace landscapefield

/// A landscape cell's 25 x 25 points, row-major (row x 25 + column), with the terrain sample of
/// each point that the ground query reads as its memo. Large: keep it on the heap.
struct LandscapeGridSamples {
    static constexpr int kSide = 25;
    static constexpr int kPoints = kSide * kSide;

    float centre[2] = {};
    float size = 0.0f;
    bool topLevel = false;
    std::array<LandscapeSample, kPoints> samples;
    std::array<GroundQuery, kPoints> terrain;
};
