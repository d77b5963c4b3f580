#pragma once

#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class NodeWorld;
class NodeObject_Z;
class Node_Z;
struct ContactList;
struct MoveHit;

/// The movers' grid tests: each runs one query record (raised nesting counter, marks cleared at
/// the end) and hands the four values (test flags, three category masks) to every collected
/// object's test. Main thread.

/// A ray from `from` straight along to `to`: the nearest hit goes into hit (reset first).
bool CastMoverRay(NodeWorld& world, const Vec3f& from, const Vec3f& to, MoveHit& hit, const uint32_t (&values)[4]);

/// The sphere of radius swept from `from` along the unit direction over length: the nearest
/// contact (its point the sphere's centre at contact) goes into hit (reset first).
bool SweepMoverSphere(NodeWorld& world, const Vec3f& from, const Vec3f& direction, float length, float radius,
                      MoveHit& hit, const uint32_t (&values)[4]);

/// The contacts of one object's sphere test reduced to one push.
struct ContactSummary {
    int32_t count = 0;
    float depth = 0.0f;
    Vec3f normal;
};

/// Combines the deepest contacts (at most 10 rounds) into one unit normal and one depth;
/// count 0 when nothing touches.
void SummarizeSphereContacts(ContactList& contacts, const Sphere& sphere, ContactSummary& out);
