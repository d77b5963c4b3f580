#pragma once

#include "engine/collision/OrientedBox.h"
#include "engine/collision/ShortTriangle.h"
#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"
#include "engine/maths/Vec4f.h"

#include <cstdint>

struct ContactList;

/// The kind a contact or hit carries: the shape's collision type mask and which list it came
/// from (0x80 boxes, 0x100 spheres, 0 triangles).
struct ContactKind {
    uint32_t mask = 0;
    uint32_t list = 0;
};

// The contact generators shared by the meshes', surfaces' and level-of-detail objects' sphere
// queries. Each takes the query sphere {centre C, radius r}, appends at most one record (point,
// value = distance from the point to C, negative when C is inside the shape, normal pointing
// towards C, the kind in material words 1 and 2) and answers whether it did. A full list
// rewrites its last record.

/// Against a stored sphere; coincident centres give the normal (0, 0, 1).
bool AddSphereSphereContact(ContactList& list, const Sphere& query, const Sphere& stored, ContactKind kind);
/// Against an oriented box. A centre outside pushes out of the nearest point; a centre inside
/// takes the nearest face (a coordinate of exactly 0 gives a zero sign on that axis).
bool AddBoxSphereContact(ContactList& list, const Sphere& query, const OrientedBox& box, ContactKind kind);
/// Against the front of the triangle a, b, c (normal (b - a) × (c - a)): the centre's projection
/// when it lies inside, else the nearest point of the nearest edge within r.
bool AddSphereTriangleContact(ContactList& list, const Sphere& query, const Vec3f& a, const Vec3f& b, const Vec3f& c,
                              ContactKind kind);
/// Against a cylinder with flat caps: axis from origin along the unit direction for length,
/// radius rho.
bool AddCylinderSphereContact(ContactList& list, const Sphere& query, const Vec3f& origin, const Vec3f& direction,
                              float length, float rho, ContactKind kind);
/// AddSphereTriangleContact on three points packed in 1/1024 units.
bool AddPackedTriangleContact(ContactList& list, const Sphere& query, const ShortTriangle& triangle, ContactKind kind);

/// The nearest touch of a moving sphere (a Segment with its radius) on a tessellated patch of
/// (n + 1)² grid points (row-major, w overwritten with 1 for points within reach of the sweep, 0
/// otherwise) and n² cells of two triangles (p00 p10 p11 and p00 p11 p01). The sweep is tested
/// against the marked points, the row, column and diagonal edges between marked points, and
/// every triangle facing against it. The best touch so far is (parameter, point, normal); true
/// when a test improved it.
struct GridSweepTouch {
    float parameter = 1e10f;
    Vec3f point;                ///< the sphere's centre at the touch
    Vec3f normal;
};
bool SweepSphereGrid(const Segment& sweep, Vec4f* grid, int32_t n, GridSweepTouch& touch);
