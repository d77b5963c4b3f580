#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/maths/Vec4f.h"

#include <cstdint>
#include <functional>

struct Contact;
struct ContactList;
struct RayHit;
struct Segment;
struct Sphere;

// Queries over a patch tessellation of n cells a side, laid out as SurfacePatchGrid.h draws it:
// (n + 1)² points, row j by column i, then per cell its centre with its radius and the two
// triangle normals. Curved-surface patches and height-field cells share them. Main thread.

/// The nearest front hit of the segment on the tessellation, nearer than best; true when it
/// wrote best.
bool RayHitPatchGrid(const Segment& s, const Vec4f* grid, int32_t n, RayHit& best);

/// The sphere's contacts with the tessellation: the projection of its centre onto each triangle
/// it lies over, else (for a centre in front) the nearest point of the edge it lies outside of;
/// the value is the signed distance, the normal the triangle's, the kind in material word 1.
/// Stops when stop answers true. Answers the count appended.
int32_t SphereContactsPatchGrid(const Sphere& sphere, const Vec4f* grid, int32_t n, ContactList& list, uint32_t kind,
                                const std::function<bool()>& stop);

/// Appends one contact record (point, value, normal, kind in material word 1, element in extra
/// word 2) and answers it.
Contact& AddGridContact(ContactList& list, const Vec3f& point, float value, const Vec3f& normal, uint32_t kind,
                        uint32_t element);
