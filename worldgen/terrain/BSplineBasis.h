#pragma once

/// The uniform cubic B-spline matrix in power form, row-major: row j holds the factors of t^(3-j),
/// column a the weight of sample a, so column a read as a polynomial is the weight w_a(t):
/// (1-t)^3/6, (3t^3 - 6t^2 + 4)/6, (-3t^3 + 3t^2 + 3t + 1)/6, t^3/6.
inline constexpr float kBSplineBasis[4][4] = {
    {-1.0f / 6.0f, 0.5f, -0.5f, 1.0f / 6.0f},
    {0.5f, -1.0f, 0.5f, 0.0f},
    {-0.5f, 0.0f, 0.5f, 0.0f},
    {1.0f / 6.0f, 2.0f / 3.0f, 1.0f / 6.0f, 0.0f},
};
