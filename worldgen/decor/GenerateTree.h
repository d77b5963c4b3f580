#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct DecorMeshGroup;
struct TreeDescription;

/// What one tree generation is given, and the colour factors it writes back. Positions in world
/// units; u the level of detail from 0 (least) to 1 (full).
struct TreeGenParams {
    Vec3f position;
    Vec3f direction{0.0f, 1.0f, 0.0f};
    /// Planar kinds keep their spine directions in the plane of this normal.
    Vec3f planeNormal{0.0f, 0.0f, 1.0f};
    float seed = 0.0f;
    float scale = 1.0f;
    float lod = 1.0f;
    int32_t maxSides = 7;
    float brightness = 1.0f;
    float shade = 1.0f;
    float baseDarkening = 0.0f;
    /// Whether the generation-limit messages and the branch cap line go to the log (the limit
    /// messages go into the report either way).
    bool logMessages = true;
    /// Written by the generator: (1 - draw * variation) * brightness for the six variations.
    float colourFactors[6] = {};
};

/// What a generation did: the branches it made, and its message when it met a generation past
/// the limit (also logged).
struct TreeGenReport {
    uint32_t branches = 0;
    bool stopped = false;
    std::string message;
};

/// The most branches one tree may make; the generator makes no more (one ">?" line says so).
constexpr uint32_t kTreeMostBranches = 4096;
/// The branch stack's room: children that find it full are not made.
constexpr uint32_t kTreeStackBranches = 128;

/// Tube sides at level of detail u for a maximum of maxSides: 3 below 0.6, then growing to the
/// maximum at 1.
int32_t TreeTubeSides(float u, int32_t maxSides);

/// Appends one tree of the description to the group pool: tubes for branches, cards or ribbons
/// for leaves, each into the group that its kind's 1-based material index names (an index that
/// names no group of the pool adds nothing). The same description and parameters always give the
/// same geometry. Any thread, one pool per thread.
TreeGenReport GenerateTree(const TreeDescription& description, TreeGenParams& params,
                           std::vector<std::unique_ptr<DecorMeshGroup>>& pool);
