#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"
#include "worldgen/roads/RaceDesc.h"

#include <cstdint>

class CRandom;
class GenWorldContext;
class GenWorldTerrain_Z;

/// A square area of the world proposed for a baja race, with its score.
struct BajaCandidate {
    float x0 = 0.0f;
    float z0 = 0.0f;
    float x1 = 0.0f;
    float z1 = 0.0f;
    float score = 0.0f;
};

/// What the baja placement reads of the generated world: the decor density, cell noise field and
/// dune depth of the main thread's generation context, and the base fractal field of the world
/// (0 everywhere when there is no generated world). Main thread.
struct BajaTerrain {
    GenWorldContext& context;
    GenWorldTerrain_Z* world = nullptr;

    /// The base fractal height under p; 0 without a generated world.
    float BaseHeight(const Vec3f& p) const;
};

/// The four directions in which baja races run in turn, +z, -x, -z and +x, and which one comes
/// next. One for the program (SharedBajaDirections), so that the cycle continues across calls.
struct BajaDirections {
    int32_t next = 0;

    /// The next direction; the cycle moves on.
    Vec3f Take();
};

BajaDirections& SharedBajaDirections();

/// Scores the 157 areas of the world's grid, each moved by up to 500 units at random.
void ScoreBajaCandidates(BajaTerrain& terrain, CRandom& random, DynArray_Z<BajaCandidate, 8>& candidates);

/// The zig-zag checkpoints of a straight run from start to end, with their orientations, into the
/// two lists (emptied first); none when the run is drawn as a single leg.
void BuildBajaRoute(const Vec3f& start, const Vec3f& end, CRandom& random, DynArray_Z<Vec3f, 32>& points,
                    DynArray_Z<RaceOrientation, 32>& orientations);

/// Appends a baja race for each of the 50 best areas that gets checkpoints (an area without them
/// hands its turn to the next one, never past the candidates) to races. random is the race
/// generator's seeded stand-in for the C library's generator. Returns true.
bool GenerateBajaRaces(RaceDescArray& races, BajaTerrain& terrain, CRandom& random, BajaDirections& directions);
