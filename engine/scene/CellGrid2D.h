#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec2f.h"

#include <cstdint>
#include <vector>

/// A grid of cells over a plane that files small ids into the cells covered by rectangles and
/// answers rectangle queries. Cell coordinates wrap (they are masked), so the grid covers any
/// area with its (mask + 1)² cells. The plane's y is the world's z. Main thread.
class CellGrid2D {
public:
    /// One cell: the first four ids inline, the others in the overflow array.
    struct Cell {
        static constexpr int32_t kInline = 4;
        uint16_t ids[kInline] = {};
        int32_t count = 0;
        DynArray_Z<uint16_t> overflow;

        uint16_t& At(int32_t i) { return i < kInline ? ids[i] : overflow[static_cast<uint32_t>(i - kInline)]; }
    };

    /// Sets the frame (origin, scales and axes) and the cells: mask + 1 cells along each axis,
    /// v in the low shift bits of a cell's index (shift must leave room for the mask).
    void Init(const Vec2f& origin, float scaleU, float scaleV, const Vec2f& axisA, const Vec2f& axisB, uint8_t shift,
              uint16_t mask);

    /// Files id in every cell between the cells of the two corners, inclusive; no duplicate check.
    void InsertRect(uint16_t id, const Vec2f& a, const Vec2f& b);
    /// Takes every occurrence of id out of the covered cells, the cell's last id filling its place.
    void RemoveRect(uint16_t id, const Vec2f& a, const Vec2f& b);
    /// The distinct ids of the covered cells, ascending, at most capacity of them collected.
    int32_t QueryRect(const Vec2f& a, const Vec2f& b, uint16_t* out, int32_t capacity) const;

    /// Cell coordinates of a point, before the mask.
    int32_t CellU(const Vec2f& p) const;
    int32_t CellV(const Vec2f& p) const;
    Cell& CellAt(int32_t u, int32_t v) { return cells[Index(u, v)]; }
    const Cell& CellAt(int32_t u, int32_t v) const { return cells[Index(u, v)]; }

    Vec2f origin;
    float su = 1.0f;
    float sv = 1.0f;
    Vec2f axisA{1.0f, 0.0f};
    Vec2f axisB{0.0f, 1.0f};
    uint8_t shift = 0;
    uint16_t mask = 0;
    /// The largest id ever inserted.
    uint16_t largestId = 0;

private:
    size_t Index(int32_t u, int32_t v) const
    {
        return (static_cast<size_t>(static_cast<uint32_t>(u) & mask) << shift) + (static_cast<uint32_t>(v) & mask);
    }
    /// Calls visit for each covered cell once, row by row; a range wider than the grid wraps onto
    /// cells already visited, so it is cut to one turn.
    template <class Visit>
    void ForEachCell(const Vec2f& a, const Vec2f& b, Visit visit) const;

    std::vector<Cell> cells;
};
