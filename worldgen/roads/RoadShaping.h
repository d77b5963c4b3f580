#pragma once

#include "engine/maths/Vec2f.h"
#include "worldgen/roads/RoadSample.h"

#include <cstdint>

class BuilderRoads;

// The shaping steps that turn a searched cell path (corners 30 units apart) into a road: relax
// it against the cost, thin it out, cut loops, round its corners and snap it to even coordinates.
// Paths are arrays of world points (Vec2f x = world x, y = world z); counts that a step changes
// are passed by reference, and no step writes past the count it was given, except RoundCorners,
// which writes a new path within its output's capacity.

/// The farthest RelaxPath moves a point, or looks at a candidate, from where the point started:
/// each pass smooths it by at most 0.15 and then looks and moves one unit sideways.
inline constexpr float kRelaxReach = 100 * (0.15f + 1.0f);

/// Moves the inner points sideways, one unit per pass, where that lowers the cost of their two
/// edges, after smoothing each a little; at most 100 passes, ending after a pass that moves none.
/// A side that meets the path again within 50 units pushes the point away from it; a candidate
/// on a marked cell, kept out or refused by the cost stays out of reach. The ends stay.
/// It reads the builder's marks only at points within kRelaxReach of where the points started.
void RelaxPath(const BuilderRoads& builder, Vec2f* points, int32_t count, const RoadSampleFunction& sample,
               RoadCostFunction cost);

/// Keeps the first point and each later one that lies at least minSpacing from the last kept one
/// and either turns by more than angleDegrees or lies maxGap or more from it; the last point is
/// appended, or replaces the last kept one when nearer than minSpacing.
void DecimatePath(Vec2f* points, int32_t& count, float minSpacing, float maxGap, float angleDegrees);

/// Cuts out every loop: where a segment crosses a later one, the points between go and the
/// crossing joins the two (points within 2 units of it are dropped).
void RemoveLoops(Vec2f* points, int32_t& count);

/// The path with every segment that turns by more than 5 degrees against a neighbour replaced by
/// a cubic curve, max(4, length / 20) steps long, into output; returns the output count, or -1
/// when it would not fit capacity.
int32_t RoundCorners(const Vec2f* points, int32_t count, Vec2f* output, int32_t capacity);

/// Each coordinate to the nearest even number (halves away from zero above 0, towards it below),
/// held to -65536 .. 65534.
void SnapToEvenCoordinates(Vec2f* points, int32_t count);

/// Sum of the segment lengths; 0 for fewer than 2 points.
float PathLength(const Vec2f* points, int32_t count);

/// Whether the straight line from a to b, sampled every 30 units or less, is never kept out and
/// never turns from a climb steeper than 0.25 to a descent steeper than 0.25 or back.
bool ProbeStraightLine(const Vec2f& a, const BuilderRoads& builder, const Vec2f& b, const RoadSampleFunction& sample);

/// The squared distance from the segment's start to its nearest crossing with the path's points
/// from .. to (clamped to the path), or -1 when that part holds fewer than 2 points or is not crossed.
float DistanceToPathRange(int32_t from, int32_t to, const Vec2f* path, int32_t count, const Vec2f& segmentStart,
                          const Vec2f& segmentEnd);

/// The nearest crossing of the segment with the polyline: squared distance from the segment's
/// start, the crossing and the index of the polyline segment's first point; -1 when none.
float NearestPolylineCrossing(const Vec2f& segmentStart, const Vec2f& segmentEnd, const Vec2f* polyline,
                              int32_t count, Vec2f& crossing, int32_t& segment);
