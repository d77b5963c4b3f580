#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Sphere.h"
#include "engine/collision/PhysContact.h"
#include "engine/collision/RayHit.h"
#include "engine/maths/Vec4f.h"

#include <cstdint>

/// A triangle with everything the sphere contact needs worked out once: its plane, centroid
/// and bounding radius, the Gram terms of its two edges with their reciprocals, three in-plane
/// edge normals and a disabled byte. 71 words; the generated world and the triangle caches
/// build them ahead of the contact stage. Plain value; world or object space as its vertices.
struct ColTriangle {
    Vec4f planeNormal;          ///< unit normal in x, y, z; w as the robust normalisation left it
    float planeOffset = 0.0f;   ///< n · v0
    float boundingRadius = 0.0f; ///< largest distance from the centroid to a vertex
    float determinant = 0.0f;   ///< |a c - b²|
    float inverseDeterminant = 0.0f;
    float thirdEdge = 0.0f;     ///< a - 2b + c = |e2 - e1|²
    float inverseThirdEdge = 0.0f;
    uint8_t disabled = 0;       ///< 1 when the normal could not be normalised (collinear vertices)
    uint8_t padding[3] = {};
    Vec4f surfaceVelocity;      ///< velocity of the surface it belongs to, copied into contacts
    Vec4f centroid;
    Vec4f v[3];
    Vec4f e1;                   ///< v1 - v0
    Vec4f e2;                   ///< v2 - v0
    Vec4f e3;                   ///< v2 - v1
    Vec4f rawNormal;            ///< e1 × e2, w 1
    Vec4f backNormal;           ///< -unit normal, w 0
    Vec4f edgeNormal1;          ///< normalise(n × e1), w 0
    Vec4f edgeNormal3;          ///< normalise(n × e3), w -(edgeNormal3 · e1)
    Vec4f edgeNormal2;          ///< normalise(e2 × n), w 0
    float a = 0.0f;             ///< e1 · e1
    float b = 0.0f;             ///< e1 · e2
    float c = 0.0f;             ///< e2 · e2
    float inverseA = 0.0f;      ///< each reciprocal 0 unless its term is above 0
    float inverseB = 0.0f;
    float inverseC = 0.0f;
    float twiceArea = 0.0f;     ///< |e1 × e2|
    float inverseTwiceArea = 0.0f;
};

static_assert(sizeof(ColTriangle) == 71 * 4, "a collision triangle is 71 words");

/// Works out every derived field from the three vertices.
void SetupColTriangle(ColTriangle& triangle);
void SetColTriangleVertices(ColTriangle& triangle, const Vec4f& v0, const Vec4f& v1, const Vec4f& v2);
/// Moves the vertices as points by the matrix, then sets the triangle up again.
void TransformColTriangle(ColTriangle& triangle, const Mat4x4& matrix);
void CopyTransformedColTriangle(ColTriangle& out, const ColTriangle& source, const Mat4x4& matrix);
void GetColTriangleVertices(const ColTriangle& triangle, Vec4f out[3]);
void GetColTriangleVertices(const ColTriangle& triangle, const Mat4x4& matrix, Vec4f out[3]);
void CopyColTriangle(ColTriangle& out, const ColTriangle& source);

/// Whether the sphere reaches the triangle (closest point by the seven-region method). With
/// testOnly that is the answer; otherwise a contact at least as deep as the one the record
/// holds is written: depth r - distance, the normal from the triangle towards the centre and
/// the sphere's point deepest in the triangle. A centre lying on the triangle has no normal:
/// false, with only the depth written.
bool SphereTriangleContact(const ColTriangle& triangle, const Sphere& sphere, PhysContact& contact, bool testOnly);

/// SphereTriangleContact behind the cheap rejections: the plane farther than r either side,
/// the bounding spheres apart, or the triangle disabled.
bool CollideSphereTriangle(const Sphere& sphere, const ColTriangle& triangle, PhysContact& contact, bool testOnly);

/// The resting-sphere contact as a hit: accepted when its depth makes r - depth no farther than
/// the stored distance, which becomes r - depth, with the contact's point and normal.
bool SphereTriangleHit(const ColTriangle& triangle, const Sphere& sphere, RayHit& hit);
