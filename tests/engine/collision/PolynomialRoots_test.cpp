/*
 * Checks the quadratic, cubic and quartic solvers on polynomials with known real roots.
 * Coefficients run from the constant term upwards, and each solver fills the caller's buffer and
 * returns how many roots it wrote. That count then bounds the copy which is sorted and compared.
 */
#include "engine/collision/PolynomialRoots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<double> Sorted(const double* roots, int count)
{
    std::vector<double> sorted(roots, roots + count);
    // Sorting keeps the tests independent of the order in which a solver writes its roots.
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void ExpectRoots(const std::vector<double>& actual, const std::vector<double>& expected)
{
    // A wrong count must end the helper here, or the loop could index past the end of actual.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-7);
}

} // namespace

TEST(PolynomialRoots, QuadraticCubicAndQuarticRoots)
{
    // Four slots hold the most roots a quartic can have; the buffer is reused because Sorted
    // copies the results out.
    double roots[4];
    const double twoRoots[3] = {2, -3, 1};                  // (x - 1)(x - 2)
    ExpectRoots(Sorted(roots, SolveQuadratic(twoRoots, roots)), {1, 2});
    // A repeated root is expected once, so the count is 1, not 2.
    const double doubleRoot[3] = {1, -2, 1};                // (x - 1)²
    ExpectRoots(Sorted(roots, SolveQuadratic(doubleRoot, roots)), {1});
    const double none[3] = {1, 0, 1};
    EXPECT_EQ(SolveQuadratic(none, roots), 0);

    const double threeRoots[4] = {-6, 11, -6, 1};           // (x - 1)(x - 2)(x - 3)
    ExpectRoots(Sorted(roots, SolveCubic(threeRoots, roots)), {1, 2, 3});
    const double oneRoot[4] = {-2, 0, 0, 2};                // 2x³ - 2
    ExpectRoots(Sorted(roots, SolveCubic(oneRoot, roots)), {1});
    const double singleAndDouble[4] = {-4, -7, -2, 1};      // (x + 1)²(x - 4)
    ExpectRoots(Sorted(roots, SolveCubic(singleAndDouble, roots)), {-1, 4});

    const double fourRoots[5] = {24, -50, 35, -10, 1};      // (x - 1)(x - 2)(x - 3)(x - 4)
    ExpectRoots(Sorted(roots, SolveQuartic(fourRoots, roots)), {1, 2, 3, 4});
    const double withZero[5] = {0, -6, 11, -6, 1};          // x (x - 1)(x - 2)(x - 3)
    ExpectRoots(Sorted(roots, SolveQuartic(withZero, roots)), {0, 1, 2, 3});
    const double twoReal[5] = {-4, 0, 3, 0, 1};             // (x² - 1)(x² + 4)
    ExpectRoots(Sorted(roots, SolveQuartic(twoReal, roots)), {-1, 1});
    const double noReal[5] = {4, 0, 5, 0, 1};               // (x² + 1)(x² + 4)
    EXPECT_EQ(SolveQuartic(noReal, roots), 0);
}
