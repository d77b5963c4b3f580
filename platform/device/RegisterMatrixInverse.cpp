/*
 * Inverts 4 × 4 matrices through their cofactors. InvertRegisterMatrix copies four registers into
 * a matrix, passes it to InvertGeneral and writes the rows back. InvertGeneral gets the 2 × 2
 * minors from MinorsOf and uses them for both the determinant and the sixteen entries. The
 * arithmetic runs in double and is narrowed to float at the end.
 */
#include "platform/device/RegisterMatrixInverse.h"

#include <cmath>

namespace {

// The 2 × 2 minors of rows 0-1 and rows 2-3, from which the cofactors of a 4 × 4 matrix follow.
struct MinorPairs {
    double s[6];
    double c[6];
};

// Both arrays use the column pairs 01, 02, 03, 12, 13, 23 in that order, so s[i] and c[5 - i]
// cover complementary columns. One factor is widened before each product, which keeps the product
// itself in double.
MinorPairs MinorsOf(const float (&a)[4][4])
{
    MinorPairs p{};
    p.s[0] = double{a[0][0]} * a[1][1] - double{a[1][0]} * a[0][1];
    p.s[1] = double{a[0][0]} * a[1][2] - double{a[1][0]} * a[0][2];
    p.s[2] = double{a[0][0]} * a[1][3] - double{a[1][0]} * a[0][3];
    p.s[3] = double{a[0][1]} * a[1][2] - double{a[1][1]} * a[0][2];
    p.s[4] = double{a[0][1]} * a[1][3] - double{a[1][1]} * a[0][3];
    p.s[5] = double{a[0][2]} * a[1][3] - double{a[1][2]} * a[0][3];
    p.c[5] = double{a[2][2]} * a[3][3] - double{a[3][2]} * a[2][3];
    p.c[4] = double{a[2][1]} * a[3][3] - double{a[3][1]} * a[2][3];
    p.c[3] = double{a[2][1]} * a[3][2] - double{a[3][1]} * a[2][2];
    p.c[2] = double{a[2][0]} * a[3][3] - double{a[3][0]} * a[2][3];
    p.c[1] = double{a[2][0]} * a[3][2] - double{a[3][0]} * a[2][2];
    p.c[0] = double{a[2][0]} * a[3][1] - double{a[3][0]} * a[2][1];
    return p;
}

} // namespace

Mat4x4 InvertGeneral(const Mat4x4& m)
{
    const auto& a = m.m;
    const MinorPairs p = MinorsOf(a);
    const double* s = p.s;
    const double* c = p.c;
    // Expansion along the first two rows. For a diagonal matrix of 2s, s[0] and c[5] are 4 and the
    // other minors 0, so the determinant is 16 and r[0][0] is 2 * 4 / 16 = 0.5.
    const double det = s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    // Only an exact zero counts as singular; a tiny determinant is still inverted. Infinite or NaN
    // input also ends here.
    if (det == 0.0 || !std::isfinite(det))
        return Mat4x4::Identity();
    const double k = 1.0 / det;
    double r[4][4];
    // The cofactors are placed already transposed: r[0][1] is built from row 0 of the input, not
    // row 1.
    r[0][0] = (a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3]) * k;
    r[0][1] = (-a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3]) * k;
    r[0][2] = (a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3]) * k;
    r[0][3] = (-a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3]) * k;
    r[1][0] = (-a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1]) * k;
    r[1][1] = (a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1]) * k;
    r[1][2] = (-a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1]) * k;
    r[1][3] = (a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1]) * k;
    r[2][0] = (a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0]) * k;
    r[2][1] = (-a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0]) * k;
    r[2][2] = (a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0]) * k;
    r[2][3] = (-a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0]) * k;
    r[3][0] = (-a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0]) * k;
    r[3][1] = (a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0]) * k;
    r[3][2] = (-a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0]) * k;
    r[3][3] = (a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0]) * k;
    Mat4x4 out;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out.m[row][column] = static_cast<float>(r[row][column]);
    return out;
}

// No transposition is needed, since the inverse of a transpose is the transpose of the inverse.
// The input is copied before anything is written, so out may be the same array as reg.
void InvertRegisterMatrix(const Float4* reg, Float4* out)
{
    Mat4x4 rows;
    for (int i = 0; i < 4; ++i) {
        rows.m[i][0] = reg[i].x;
        rows.m[i][1] = reg[i].y;
        rows.m[i][2] = reg[i].z;
        rows.m[i][3] = reg[i].w;
    }
    const Mat4x4 inverse = InvertGeneral(rows);
    for (int i = 0; i < 4; ++i)
        out[i] = {inverse.m[i][0], inverse.m[i][1], inverse.m[i][2], inverse.m[i][3]};
}
