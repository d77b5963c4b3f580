/*
 * Converts between Euler angles, engine matrices and quaternions for the axis conventions packed
 * in an order word. AxesOf unpacks that word into axis indices and flags, and both directions
 * index their matrix or quaternion through them, so the same few formulas serve every convention.
 * EulerFromQuat goes through a matrix; EulerToQuat works directly on half angles.
 */
#include "engine/maths/EulerAngles.h"

#include "engine/maths/ScalarMath.h"

namespace {

// Sixteen times the float epsilon: below it the matrix's second angle is taken as 0 or pi.
constexpr float kEulerEpsilon = 1.9073472e-6f;
// The fourth entries keep lookups in range: axis bits of 3 count as x, and index 2 + 1 wraps round
// to y.
constexpr int kEulerSafe[4] = {0, 1, 2, 0};
constexpr int kEulerNext[4] = {1, 2, 0, 1};

struct EulerAxes {
    int i = 0;
    int j = 0;
    int k = 0;
    bool odd = false;
    bool repeated = false;
    bool rotating = false;
};

EulerAxes AxesOf(uint32_t order)
{
    EulerAxes a;
    a.rotating = (order & 1u) != 0;
    a.repeated = (order & 2u) != 0;
    a.odd = (order & 4u) != 0;
    const int n = a.odd ? 1 : 0;
    a.i = kEulerSafe[(order >> 3) & 3u];
    // Inner axis x gives j = y, k = z when even and j = z, k = y when odd.
    a.j = kEulerNext[a.i + n];
    a.k = kEulerNext[a.i + 1 - n];
    return a;
}

} // namespace

int32_t EulerFromMatrix(uint32_t order, EulerAngles& angles, const Mat4x4& matrix)
{
    // The conversion is written for matrices that transform column vectors; the engine's
    // matrices transform row vectors, so they are read transposed. Read as stored, the angles
    // would be those of the inverse rotation and would not come back through EulerToQuat.
    const auto M = [&matrix](int r, int c) { return matrix.m[c][r]; };
    const EulerAxes a = AxesOf(order);
    const int i = a.i, j = a.j, k = a.k;
    if (a.repeated) {
        const float sy = SqrtF(M(i, j) * M(i, j) + M(i, k) * M(i, k));
        if (sy > kEulerEpsilon) {
            angles.x = ATan2F(M(i, j), M(i, k));
            angles.y = ATan2F(sy, M(i, i));
            angles.z = ATan2F(M(j, i), -M(k, i));
        } else {
            // The first and third axes line up here and only their combined turn is defined, so it
            // goes into x and z stays 0.
            angles.x = ATan2F(-M(j, k), M(j, j));
            angles.y = ATan2F(sy, M(i, i));
            angles.z = 0.0f;
        }
    } else {
        const float cy = SqrtF(M(i, i) * M(i, i) + M(j, i) * M(j, i));
        if (cy > kEulerEpsilon) {
            angles.x = ATan2F(M(k, j), M(k, k));
            angles.y = ATan2F(-M(k, i), cy);
            angles.z = ATan2F(M(j, i), M(i, i));
        } else {
            angles.x = ATan2F(-M(j, k), M(j, j));
            angles.y = ATan2F(-M(k, i), cy);
            angles.z = 0.0f;
        }
    }
    if (a.odd) {
        angles.x = -angles.x;
        angles.y = -angles.y;
        angles.z = -angles.z;
    }
    // A rotating frame lists the same turns in reverse, so first and third swap. In the aligned
    // case this moves the zero into x.
    if (a.rotating) {
        const float t = angles.x;
        angles.x = angles.z;
        angles.z = t;
    }
    angles.order = order;
    return 1;
}

EulerAngles EulerFromQuat(const Quat& quat, uint32_t order)
{
    Mat4x4 matrix = Mat4x4::Identity();
    matrix.FromQuat(quat);
    EulerAngles angles;
    EulerFromMatrix(order, angles, matrix);
    return angles;
}

void EulerToQuat(uint32_t order, const EulerAngles& angles, Quat& quat)
{
    // The convention is taken from the order argument; angles.order is not read.
    const EulerAxes a = AxesOf(order);
    float x = angles.x;
    float y = angles.y;
    float z = angles.z;
    if (a.rotating) {
        const float t = x;
        x = z;
        z = t;
    }
    if (a.odd)
        y = -y;
    const float ti = x * 0.5f, tj = y * 0.5f, th = z * 0.5f;
    const float ci = CosF(ti), cj = CosF(tj), ch = CosF(th);
    const float si = SinF(ti), sj = SinF(tj), sh = SinF(th);
    const float cc = ci * ch, cs = ci * sh, sc = si * ch, ss = si * sh;
    float v[3];
    float w;
    if (a.repeated) {
        v[a.i] = cj * (cs + sc);
        v[a.j] = sj * (cc + ss);
        v[a.k] = sj * (cs - sc);
        w = cj * (cc - ss);
    } else {
        v[a.i] = cj * sc - sj * cs;
        v[a.j] = cj * ss + sj * cc;
        v[a.k] = cj * cs - sj * sc;
        w = cj * cc + sj * ss;
    }
    // Completes the parity change begun by negating y.
    if (a.odd)
        v[a.j] = -v[a.j];
    quat = Quat(v[0], v[1], v[2], w);
}
