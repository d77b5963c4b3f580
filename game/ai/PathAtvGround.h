#pragma once

#include <cstdint>

class GenWorldTerrain_Z;

/// What the grid path finder reads of the ground at a world point (x, z): the height, the depth of
/// big-lake water, the ground roughness (0 to 1) and the nearest road surface. The game reads its
/// generated world; tools and tests give grounds of their own. Main thread.
class PathAtvGround {
public:
    /// NearestRoad's answer when no road lies within the limit.
    static constexpr float kNoRoad = 9000.0f;

    virtual ~PathAtvGround() = default;
    virtual float Height(float x, float z) = 0;
    virtual float BigLakeDepth(float x, float z) = 0;
    virtual float Roughness(float x, float z) = 0;
    /// The distance to the nearest road surface within limit, with its road type; kNoRoad or more
    /// (type untouched) when there is none.
    virtual float NearestRoad(float x, float z, float limit, int32_t& type) = 0;
};

/// The ground of a generated world's main context: its terrain altitude, big lakes, ground density
/// and road surfaces. A world that is not live answers level, dry, smooth ground without roads.
class GenWorldPathGround final : public PathAtvGround {
public:
    float Height(float x, float z) override;
    float BigLakeDepth(float x, float z) override;
    float Roughness(float x, float z) override;
    float NearestRoad(float x, float z, float limit, int32_t& type) override;

    GenWorldTerrain_Z* world = nullptr;
};
