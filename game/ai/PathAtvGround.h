#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

class GenWorldTerrain_Z;
class NodeWorld;

/// What the grid path finder reads of the ground at a world point (x, z): the height, the top of
/// the world's collision objects standing on it, the depth of big-lake water, the ground roughness
/// (0 to 1) and the nearest road surface. The game reads its generated world; tools and tests give
/// grounds of their own. Main thread.
class PathAtvGround {
public:
    /// NearestRoad's answer when no road lies within the limit.
    static constexpr float kNoRoad = 9000.0f;
    /// ObjectTopBelow's answer when the ray meets no object.
    static constexpr float kNoObject = -1e30f;

    virtual ~PathAtvGround() = default;
    virtual float Height(float x, float z) = 0;
    virtual float BigLakeDepth(float x, float z) = 0;
    virtual float Roughness(float x, float z) = 0;
    /// The distance to the nearest road surface within limit, with its road type; kNoRoad or more
    /// (type untouched) when there is none.
    virtual float NearestRoad(float x, float z, float limit, int32_t& type) = 0;
    /// The height where a ray straight down from (x, top, z) over length first meets one of the
    /// world's collision objects; kNoObject when it meets none (a ground without objects).
    virtual float ObjectTopBelow(float x, float z, float top, float length);
};

/// The ground of a generated world's main context: its terrain altitude, big lakes, ground density
/// and road surfaces, and the collision objects of the game's world. A world that is not live
/// answers level, dry, smooth ground without roads; without a collision grid no ray meets anything.
class GenWorldPathGround final : public PathAtvGround {
public:
    float Height(float x, float z) override;
    float BigLakeDepth(float x, float z) override;
    float Roughness(float x, float z) override;
    float NearestRoad(float x, float z, float limit, int32_t& type) override;
    float ObjectTopBelow(float x, float z, float top, float length) override;

    GenWorldTerrain_Z* world = nullptr;
    /// The world whose collision grid the rays test.
    NodeWorld* objects = nullptr;
    /// The generated world's root of its decor and placed objects, which the rays pass through:
    /// the world's thread adds them to the grid at times that depend on the machine's speed, and
    /// the paths may not depend on that. The vehicles, which move, are passed through too.
    Handle_Z placedRoot;
};
