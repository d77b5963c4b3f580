#pragma once

#include <cstdint>

/// The 25 x 25 sample points of a landscape cell, in the order the landscape samples them: in
/// 2 x 2 blocks, the blocks along a row of blocks first, then the next row of blocks; inside a
/// block its first row left to right, then its second, so every block opens with its even point.
/// Point (column, row) lies at corner A plus index steps, the last column and row exactly on
/// corner C, each coordinate then rounded to the whole unit floor(v + 0.5). Plain value.
class CellGridIterator {
public:
    static constexpr int kSide = 25;
    static constexpr int kPoints = kSide * kSide;

    /// A cell of size s at centre (x, z): corner A = (x + s/2, z + s/2), corner C = (x - s/2, z - s/2).
    CellGridIterator(float x, float z, float size);

    /// The current point; valid until Next returns false.
    int Column() const { return column; }
    int Row() const { return row; }
    /// Row-major index (row x 25 + column).
    int Index() const { return row * kSide + column; }
    float X() const { return PointX(column); }
    float Z() const { return PointZ(row); }
    /// Whether the current point opens its block (even column and row).
    bool OpensBlock() const { return (column & 1) == 0 && (row & 1) == 0; }
    /// Moves to the next point; false after the last one.
    bool Next();

    /// The rounded coordinate of column i (row j) of the grid.
    float PointX(int i) const;
    float PointZ(int j) const;
    float Step() const { return step; }

private:
    float cornerAx;
    float cornerAz;
    float cornerCx;
    float cornerCz;
    float step;
    int blockColumn = 0;
    int blockRow = 0;
    int inner = 0;
    int column = 0;
    int row = 0;
};

/// How much the ground bulges at a point from its four neighbours one step s away: with n the
/// unit normal from the neighbours' differences and F = n.y (h - their mean) / s, the factor
/// 1 + 1.5 F (4 - 6 |F| + F^2 (4 - |F|)); 1 on a plane, above 1 on a crest, below 1 in a hollow.
float ConvexityFactor(float h, float minusX, float plusX, float minusZ, float plusZ, float s);
