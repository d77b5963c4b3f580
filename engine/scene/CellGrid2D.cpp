/*
 * Files ids into a wrapping grid of cells and collects them again by rectangle. Insertion, removal
 * and query walk their cells through the same ForEachCell, so an id has to be removed with the
 * rectangle and frame it was inserted with. Init sets the frame and drops all filed ids; before it
 * there are no cells, and the three calls find nothing to visit.
 */
#include "engine/scene/CellGrid2D.h"

#include "engine/maths/ScalarMath.h"

#include <algorithm>

void CellGrid2D::Init(const Vec2f& gridOrigin, float scaleU, float scaleV, const Vec2f& a, const Vec2f& b,
                      uint8_t cellShift, uint16_t cellMask)
{
    origin = gridOrigin;
    su = scaleU;
    sv = scaleV;
    axisA = a;
    axisB = b;
    shift = cellShift;
    mask = cellMask;
    largestId = 0;
    cells.clear();
    // The highest index is (mask << shift) + mask: mask 63 and shift 6 make 4032 + 63 + 1 = 4096
    // cells.
    cells.resize((static_cast<size_t>(mask) << shift) + mask + 1);
}

int32_t CellGrid2D::CellU(const Vec2f& p) const
{
    return FloorToInt(((p.x - origin.x) * axisA.x + (p.y - origin.y) * axisA.y) * su);
}

int32_t CellGrid2D::CellV(const Vec2f& p) const
{
    return FloorToInt(((p.x - origin.x) * axisB.x + (p.y - origin.y) * axisB.y) * sv);
}

template <class Visit>
void CellGrid2D::ForEachCell(const Vec2f& a, const Vec2f& b, Visit visit) const
{
    if (cells.empty())
        return;
    const int32_t ua = CellU(a);
    const int32_t ub = CellU(b);
    const int32_t va = CellV(a);
    const int32_t vb = CellV(b);
    // Held in 64 bits so that adding a turn to a coordinate near the 32-bit limit cannot overflow.
    // With mask 63, columns 10 to 200 are cut to 10 to 73.
    const int64_t turn = static_cast<int64_t>(mask) + 1;
    const int64_t uLow = std::min(ua, ub);
    const int64_t vLow = std::min(va, vb);
    const int64_t uHigh = std::min<int64_t>(std::max(ua, ub), uLow + turn - 1);
    const int64_t vHigh = std::min<int64_t>(std::max(va, vb), vLow + turn - 1);
    for (int64_t u = uLow; u <= uHigh; ++u)
        for (int64_t v = vLow; v <= vHigh; ++v)
            visit(static_cast<int32_t>(u), static_cast<int32_t>(v));
}

void CellGrid2D::InsertRect(uint16_t id, const Vec2f& a, const Vec2f& b)
{
    largestId = std::max(largestId, id);
    ForEachCell(a, b, [&](int32_t u, int32_t v) {
        Cell& cell = cells[Index(u, v)];
        if (cell.count < Cell::kInline) {
            cell.ids[cell.count] = id;
        } else {
            // The overflow grows one id at a time.
            const uint32_t n = cell.overflow.GetCount();
            // The overflow holds count - kInline ids, so the fifth id of a cell goes to
            // overflow[0].
            cell.overflow.SetCount(n + 1, false);
            cell.overflow[n] = id;
        }
        ++cell.count;
    });
}

void CellGrid2D::RemoveRect(uint16_t id, const Vec2f& a, const Vec2f& b)
{
    ForEachCell(a, b, [&](int32_t u, int32_t v) {
        Cell& cell = cells[Index(u, v)];
        for (int32_t i = 0; i < cell.count;) {
            if (cell.At(i) != id) {
                ++i;
                continue;
            }
            // The index stays put, because the id moved in may be the same one. Removing 5 from
            // [5, 7, 5] gives [5, 7], then [7].
            cell.At(i) = cell.At(cell.count - 1);
            --cell.count;
            if (cell.count >= Cell::kInline)
                cell.overflow.SetCount(static_cast<uint32_t>(cell.count - Cell::kInline), false);
        }
    });
}

int32_t CellGrid2D::QueryRect(const Vec2f& a, const Vec2f& b, uint16_t* out, int32_t capacity) const
{
    int32_t collected = 0;
    ForEachCell(a, b, [&](int32_t u, int32_t v) {
        const Cell& cell = cells[Index(u, v)];
        for (int32_t i = 0; i < cell.count && collected < capacity; ++i)
            out[collected++] = i < Cell::kInline ? cell.ids[i] : cell.overflow[static_cast<uint32_t>(i - Cell::kInline)];
    });
    // std::unique drops only neighbouring equals, so the sort comes first: [7, 3, 7] becomes [3,
    // 7, 7] and 2 is returned.
    std::sort(out, out + collected);
    return static_cast<int32_t>(std::unique(out, out + collected) - out);
}
