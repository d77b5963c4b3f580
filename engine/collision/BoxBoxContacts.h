#pragma once

#include "engine/collision/OrientedBox.h"
#include "engine/maths/Vec4f.h"

#include <cstdint>

/// The box-box contact workspace: the two boxes in, the normal, points and depths out. One is
/// held by the physics world; its point and depth arrays come from the world's frame scratch
/// (room for 256 each).
struct BoxBoxWorkspace {
    Vec4f normal;                          ///< out: unit, from box 1 towards box 2
    const OrientedBoxFrame* box1 = nullptr;
    const OrientedBoxFrame* box2 = nullptr;
    Vec4f* points = nullptr;               ///< out: contact points, w 0
    float* depths = nullptr;               ///< out: one depth per point
    uint8_t testOnly = 0;                  ///< in: only say whether the boxes touch
};

/// Contacts between two oriented boxes by separating axes (the three face axes of each box and
/// the nine edge pairs, in that order), then either the closest approach of the two touching
/// edges (one contact) or the incident face clipped against the reference face (up to 8). An
/// axis separates only past 0.001, so boxes that nearly touch still answer, with edge contacts
/// of small negative depth. Edge axes must beat a face by the factor 1.05. Answers the number of
/// contacts; in test mode 1 or 0 and nothing written.
int32_t CollideBoxBox(BoxBoxWorkspace& work);

/// Clips a quadrilateral (four x, y pairs in the reference face's plane) against the rectangle
/// of half sizes half[0] × half[1] about the origin, x sides then y sides, −h before +h. Writes
/// the kept and crossing points as x, y pairs to out and answers their count, at most 8: the
/// clipping stops as soon as 8 are collected.
int32_t ClipQuadToRect(const float half[2], const float quad[8], float out[16]);

/// Parameters of the closest points of the lines pa + alpha ua and pb + beta ub (unit
/// directions); both 0 for lines within 1 − (ua · ub)² ≤ 0.0001 of parallel.
void ClosestApproachOfLines(const Vec3f& pa, const Vec3f& ua, const Vec3f& pb, const Vec3f& ub, float& alpha,
                            float& beta);

/// Chooses m of the n points of a contact polygon (x, y pairs): i0 and those whose angles about
/// the centroid lie nearest to m evenly spaced angles from it. Writes their indices to out.
void CullContactPoints(int32_t n, const float* points, int32_t m, int32_t i0, int32_t* out);
