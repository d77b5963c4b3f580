#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec3f.h"

/// Mass, centre of mass and inertia tensor of a body or of one of its shapes, combined with the
/// usual rigid-body formulas. The tensor is the 3×3 part of inertia (the rest is the identity's).
struct MassRecord {
    Vec3f centre;
    Mat4x4 inertia = Mat4x4::Identity();
    float mass = 0.0f;

    /// An empty record: no mass, no inertia.
    static MassRecord Empty();
    /// A solid box of total mass m with sides a, b and c, centred on the origin.
    static MassRecord Box(float m, float a, float b, float c);
    /// A solid sphere of mass m and radius r, centred on the origin.
    static MassRecord Sphere(float m, float r);

    /// Scales the inertia to a new total mass.
    void Adjust(float newMass);
    /// Moves the body by t (parallel-axis shift of the inertia about the origin).
    void Translate(const Vec3f& t);
    /// Turns the body by the rotation R (row vectors): inertia Rᵀ I R in this convention.
    void Rotate(const Mat4x4& rotation);
    /// Adds another body: mass-weighted centre, summed inertia and mass.
    void Add(const MassRecord& other);
};
