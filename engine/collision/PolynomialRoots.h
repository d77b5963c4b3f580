#pragma once

// Closed-form real roots of polynomials of degree 2, 3 and 4 (Cardano for the cubic, Ferrari
// through the resolvent cubic for the quartic), in 64-bit floats. c[i] is the coefficient of
// x^i and the leading one must not be 0. A value strictly between -1e-9 and 1e-9 counts as
// zero (a double or triple root is then reported once). Roots come unsorted: the quartic's in
// the order of its two quadratic factors. Each answers the number of roots written.

int SolveQuadratic(const double c[3], double roots[2]);
int SolveCubic(const double c[4], double roots[3]);
int SolveQuartic(const double c[5], double roots[4]);
