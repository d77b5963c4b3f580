#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/decor/TreeDescription.h"

#include <cstdint>

struct TreeKind;

/// The tree generator's one random sequence: each draw is r <- frac((r * 8.214545 + seed) *
/// 1.4154547) in single precision, r starting at 0.5. Any thread.
struct TreeRandom {
    float seed = 0.0f;
    float state = 0.5f;
    float Draw();
};

/// The perpendicular pair of direction d: p1 = normalise(0, d.z, -d.y) when |d.y| > 0.99, else
/// normalise(d.z, 0, -d.x); p2 = normalise(p1 x d).
void TreePerpendicularPair(const Vec3f& d, Vec3f& p1, Vec3f& p2);

/// d turned towards the azimuth phi around it, by an amount drawn between the bounds a and b (0:
/// along d, 1: against it); one draw. Unit length (zero for a zero d).
Vec3f TreeDeviate(const Vec3f& d, float phi, float a, float b, TreeRandom& random);

/// v / |v|, or the zero vector for a zero v.
Vec3f TreeNormalised(const Vec3f& v);

/// The spine of one generated branch: up to 12 points (the tip included) with their
/// distance from the start along the spine, position, direction, radius and sway amplitude, in
/// world units. Plain data; any thread.
struct TreeSpine {
    static constexpr int32_t kMostPoints = static_cast<int32_t>(treekind::kMaxPoints);

    int32_t count = 0;
    float length = 0.0f;
    Vec3f direction;                        ///< the branch's direction
    float distance[kMostPoints] = {};
    Vec3f position[kMostPoints];
    /// The direction of the segment that ends at each point; with droop, the drooped segment's.
    Vec3f pointDirection[kMostPoints];
    float radius[kMostPoints] = {};
    float sway[kMostPoints] = {};

    /// Builds the spine of kind for a branch from start along d of length L (algorithm of the
    /// generator: distances, bends, droop, sway and radii, drawing from random in that order).
    void Build(const TreeKind& kind, const Vec3f& start, const Vec3f& d, float L, float swayBase, float radiusScale,
               const Vec3f& planeNormal, TreeRandom& random);

    /// Position, radius and sway amplitude at fraction f of the length: interpolated on the first
    /// segment that holds f * L, the last point's at f = 1, extrapolated along the last segment
    /// past 1. False, the values as they were, when no segment holds it (f below 0).
    bool At(float f, Vec3f& where, float& r, float& s) const;
    /// The direction at fraction f: that of the end point of the segment holding f * L below 1,
    /// the last segment's from 1 on. False, out as it was, when there is none.
    bool DirectionAt(float f, Vec3f& out) const;

    /// Drops the generation record's droppable points for level of detail u below the reduction
    /// range's upper end (all of them at or below its lower end); the points left close up with
    /// their distances, positions, radii, directions and sway amplitudes.
    void Reduce(const TreeKind& record, float u);
    /// With kind's tip flag, a non-zero end radius and no profile: a point 0.01 past the last
    /// along its direction, at distance L with radius 0.001, the former last point moved 0.01 back
    /// in distance. Nothing on a full spine.
    void AddTip(const TreeKind& kind);
};
