/*
 * Builds mass records for simple solids and combines them into one. Tensors are kept about the
 * origin of the record's frame, not about the centre of mass, which is why Add can sum them
 * directly. Parts therefore have to be brought into the common frame with Rotate and Translate
 * before they are added.
 */
#include "engine/collision/MassRecord.h"

namespace {

Mat4x4 MassDiagonal(float x, float y, float z)
{
    Mat4x4 m = Mat4x4::Identity();
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    return m;
}

} // namespace

MassRecord MassRecord::Empty()
{
    MassRecord r;
    r.inertia = MassDiagonal(0.0f, 0.0f, 0.0f);
    return r;
}

MassRecord MassRecord::Box(float m, float a, float b, float c)
{
    MassRecord r;
    r.mass = m;
    // Mass 12 with sides 1, 2 and 3 gives the diagonal 13, 10, 5.
    r.inertia = MassDiagonal(m * (b * b + c * c) / 12.0f, m * (a * a + c * c) / 12.0f, m * (a * a + b * b) / 12.0f);
    return r;
}

MassRecord MassRecord::Sphere(float m, float radius)
{
    MassRecord r;
    r.mass = m;
    const float i = 0.4f * m * radius * radius;
    r.inertia = MassDiagonal(i, i, i);
    return r;
}

void MassRecord::Adjust(float newMass)
{
    // A massless record has no ratio to scale by, so its inertia stays as it is and only the mass
    // changes.
    if (mass != 0.0f) {
        const float k = newMass / mass;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                inertia.m[i][j] *= k;
    }
    mass = newMass;
}

void MassRecord::Translate(const Vec3f& t)
{
    // Parallel axis about the origin: I' = I + m ((c'·c') E − c' c'ᵀ) − m ((c·c) E − c cᵀ).
    const Vec3f moved = centre + t;
    const float a[3] = {centre.x, centre.y, centre.z};
    const float b[3] = {moved.x, moved.y, moved.z};
    const float aa = Vec3f::Dot(centre, centre);
    const float bb = Vec3f::Dot(moved, moved);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Mass 2 moved from the origin by (3, 0, 0) adds 2 * 9 = 18 to the y and z diagonal
            // terms and nothing to x.
            const float e = i == j ? 1.0f : 0.0f;
            inertia.m[i][j] += mass * ((bb * e - b[i] * b[j]) - (aa * e - a[i] * a[j]));
        }
    centre = moved;
}

void MassRecord::Rotate(const Mat4x4& rotation)
{
    // Each sum reads the whole old tensor, so the result cannot be written in place.
    Mat4x4 turned = Mat4x4::Identity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l)
                    sum += rotation.m[k][i] * inertia.m[k][l] * rotation.m[l][j];
            turned.m[i][j] = sum;
        }
    inertia = turned;
    centre = Mat4x4::RotateVector(centre, rotation);
}

void MassRecord::Add(const MassRecord& other)
{
    const float total = mass + other.mass;
    // Two massless records keep this centre instead of dividing by zero.
    if (total > 0.0f)
        centre = (centre * mass + other.centre * other.mass) * (1.0f / total);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inertia.m[i][j] += other.inertia.m[i][j];
    mass = total;
}
