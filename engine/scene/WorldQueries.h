#pragma once

#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec2f.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/SeadQuery.h"

#include <cstdint>

class NodeWorld;

/// The world's spatial queries: each gathers candidates from the world's collision grid into a
/// query record on the stack, keeps the queryable nodes (0x8000000) of the right world, and hands
/// each to its object's own test with the caller's hit report and four values passed through
/// (values[0] is the test flag word). Main thread.

/// Test flag bits (values[0]).
constexpr uint32_t kSeadMergeContacts = 0x10000;   ///< box tests: merge the contacts into a few pushes
constexpr uint32_t kSeadFirstHit = 0x20000;        ///< stop at the first hit

/// Query record sizes and masks.
constexpr int32_t kSeadQueryCapacity = 1024;
constexpr uint32_t kSeadQueryMarkBit = 2;
constexpr uint32_t kSeadCategoryMask = 0x8000000;

/// Node flag bits a query of the world of that index leaves out: 0x40000, and for a world above
/// 0 its own bit 0x100000 << (index - 1).
uint32_t SeadWorldMask(int16_t worldIndex);

/// Queries in progress anywhere (their records hold marks in the nodes).
int32_t SeadQueriesInProgress();

/// Segment query along the grid cells of the segment: Collide on each candidate. Answers the hit byte.
uint8_t Sead_CallHits(NodeWorld& world, const Segment& segment, SeadHitReport& report, const uint32_t (&values)[4]);
uint8_t Sead_RayCast(NodeWorld& world, const Segment& segment, SeadHitReport& report, const uint32_t (&values)[4]);
/// Whether a query asks a candidate node's object; the caller's context rides along.
using SeadNodeFilter = bool (*)(const Node_Z& node, const void* context);
/// Sead_RayCast asking only the candidates that keep accepts (all of them when keep is null).
uint8_t Sead_RayCastKeeping(NodeWorld& world, const Segment& segment, SeadHitReport& report,
                            const uint32_t (&values)[4], SeadNodeFilter keep, const void* context);
/// The cell of the sphere's centre: CollideSphere (the sphere with the downward direction).
uint8_t Sead_QueryPoint(NodeWorld& world, const Sphere& sphere, SeadHitReport& report, const uint32_t (&values)[4]);
/// Centre ± radius: CollideBox into report.contacts, merged when kSeadMergeContacts is set.
uint8_t Sead_QueryBox(NodeWorld& world, const Sphere& sphere, SeadHitReport& report, const uint32_t (&values)[4]);
/// The swept sphere's box: CollideQueryA on every candidate.
uint8_t Sead_QuerySwept(NodeWorld& world, const Segment& swept, SeadHitReport& report, const uint32_t (&values)[4]);
/// The same with CollideQueryB; true when any test hit.
bool Sead_QuerySweptAny(NodeWorld& world, const Segment& swept, SeadHitReport& report, const uint32_t (&values)[4]);
/// Centre ± radius: TestPoint with the node and its data.
uint8_t Sead_QueryOverlap(NodeWorld& world, const Sphere& sphere, SeadHitReport& report, const uint32_t (&values)[4]);
/// The sphere swept by direction × distance: the sum of CollideQueryF counts, stopping at maximum.
int32_t Sead_QueryCount(NodeWorld& world, const Sphere& sphere, const Vec3f& direction, float distance, int32_t maximum,
                        SeadHitReport& report, const uint32_t (&values)[4]);
/// Gathers only, into the caller's record (built for this world), along the segment from a to b
/// in the collision grid and in the generated terrain's and decor grids when the world has them.
/// The caller ends the record with ClearSeadQueryMarks.
int32_t Sead_QuerySegment(NodeWorld& world, const Vec2f& a, const Vec2f& b, SeadQuery& query);
/// A query record for a world over the caller's buffer.
SeadQuery MakeSeadQuery(int16_t worldIndex, SeadResult* buffer, int32_t capacity);
