/*
 * Solves polynomials by reducing the degree: the quartic goes through a cubic and then two
 * quadratics, or through a cubic alone when zero is a root of its shifted form. Each solver
 * divides by the leading coefficient first. The cubic and quartic then shift x to remove the
 * second-highest term, and undo that shift on all roots just before returning.
 */
#include "engine/collision/PolynomialRoots.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kRootZero = 1e-9;

bool NearRootZero(double x)
{
    return x > -kRootZero && x < kRootZero;
}

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken out and
// put back.
double CubeRoot(double x)
{
    if (x > 0.0)
        return std::pow(x, 1.0 / 3.0);
    if (x < 0.0)
        return -std::pow(-x, 1.0 / 3.0);
    return 0.0;
}

} // namespace

// For x² - 3x + 2, p = -1.5, q = 2 and d = 0.25, which gives the roots 2 and 1.
int SolveQuadratic(const double c[3], double roots[2])
{
    // x² + 2p x + q = 0.
    const double p = c[1] / (2.0 * c[2]);
    const double q = c[0] / c[2];
    const double d = p * p - q;
    if (NearRootZero(d)) {
        roots[0] = -p;
        return 1;
    }
    if (d < 0.0)
        return 0;
    const double sqrtD = std::sqrt(d);
    roots[0] = sqrtD - p;
    roots[1] = -sqrtD - p;
    return 2;
}

int SolveCubic(const double c[4], double roots[3])
{
    // x³ + A x² + B x + C = 0; x = y - A/3 leaves y³ + 3p y + 2q = 0.
    const double A = c[2] / c[3];
    const double B = c[1] / c[3];
    const double C = c[0] / c[3];
    const double squareA = A * A;
    const double p = (-squareA / 3.0 + B) / 3.0;
    const double q = (2.0 / 27.0 * A * squareA - A * B / 3.0 + C) / 2.0;
    const double cubeP = p * p * p;
    const double d = q * q + cubeP;
    int count = 0;
    if (NearRootZero(d)) {
        if (NearRootZero(q)) {
            roots[0] = 0.0;
            count = 1;
        } else {
            // One single and one double root: y³ - 3y - 2 has p = q = -1, so u = 1 and the roots
            // are 2 and -1.
            const double u = CubeRoot(-q);
            roots[0] = 2.0 * u;
            roots[1] = -u;
            count = 2;
        }
    } else if (d < 0.0) {
        // Three real roots, from the trigonometric form.
        const double phi = std::acos(-q / std::sqrt(-cubeP)) / 3.0;
        const double t = 2.0 * std::sqrt(-p);
        roots[0] = t * std::cos(phi);
        roots[1] = -t * std::cos(phi + std::numbers::pi / 3.0);
        roots[2] = -t * std::cos(phi - std::numbers::pi / 3.0);
        count = 3;
    } else {
        const double sqrtD = std::sqrt(d);
        roots[0] = CubeRoot(sqrtD - q) - CubeRoot(sqrtD + q);
        count = 1;
    }
    for (int i = 0; i < count; ++i)
        roots[i] -= A / 3.0;
    return count;
}

int SolveQuartic(const double c[5], double roots[4])
{
    // x⁴ + A x³ + B x² + C x + D = 0; x = y - A/4 leaves y⁴ + p y² + q y + r = 0.
    const double A = c[3] / c[4];
    const double B = c[2] / c[4];
    const double C = c[1] / c[4];
    const double D = c[0] / c[4];
    const double squareA = A * A;
    const double p = -3.0 / 8.0 * squareA + B;
    const double q = squareA * A / 8.0 - A * B / 2.0 + C;
    const double r = -3.0 / 256.0 * squareA * squareA + squareA * B / 16.0 - A * C / 4.0 + D;
    int count = 0;
    if (NearRootZero(r)) {
        // y (y³ + p y + q) = 0.
        const double cubic[4] = {q, p, 0.0, 1.0};
        count = SolveCubic(cubic, roots);
        roots[count++] = 0.0;
    } else {
        // One real root z of the resolvent cubic splits the quartic into two quadratics.
        const double resolvent[4] = {r * p / 2.0 - q * q / 8.0, -r, -p / 2.0, 1.0};
        double cubicRoots[3];
        SolveCubic(resolvent, cubicRoots);
        const double z = cubicRoots[0];
        // u and v become the square roots of z² - r and 2z - p, the terms that complete the two
        // squares. For x⁴ - 5x² + 4, z = 2 gives u = 0 and v = 3, so the factors are y² + 3y + 2
        // and y² - 3y + 2.
        double u = z * z - r;
        double v = 2.0 * z - p;
        if (NearRootZero(u))
            u = 0.0;
        else if (u > 0.0)
            u = std::sqrt(u);
        else
            return 0;
        if (NearRootZero(v))
            v = 0.0;
        else if (v > 0.0)
            v = std::sqrt(v);
        else
            return 0;
        // Multiplying the factors gives a y term of 2uv, which must equal q; as u and v are not
        // negative, the sign of q is carried by swapping the sign of v.
        const double first[3] = {z - u, q < 0.0 ? -v : v, 1.0};
        count = SolveQuadratic(first, roots);
        const double second[3] = {z + u, q < 0.0 ? v : -v, 1.0};
        count += SolveQuadratic(second, roots + count);
    }
    for (int i = 0; i < count; ++i)
        roots[i] -= A / 4.0;
    return count;
}
