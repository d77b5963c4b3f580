/*
 * Tests a point or another rectangle's outline against a rectangle by comparing coordinates; the
 * outline test first reduces corners to side bits.
 */
#include "engine/collision/Rect2D.h"

#include <cstdint>

namespace {

// One bit per side, so the AND of two codes shows a side both points lie beyond: 1 | 4 and 2 | 4
// share 4, both below.
enum : uint32_t { kLeft = 1, kRight = 2, kBelow = 4, kAbove = 8 };

uint32_t OutCode(const Rect2D& rect, float x, float y)
{
    uint32_t code = 0;
    if (x < rect.x0)
        code |= kLeft;
    else if (x > rect.x1)
        code |= kRight;
    if (y < rect.y0)
        code |= kBelow;
    else if (y > rect.y1)
        code |= kAbove;
    return code;
}

} // namespace

bool PointInRect2D(const Rect2D& rect, const Vec2f& point)
{
    return rect.x0 <= point.x && point.x <= rect.x1 && rect.y0 <= point.y && point.y <= rect.y1;
}

bool RectOutlineTouchesRect2D(const Rect2D& a, const Rect2D& b)
{
    // Corners go round the outline, so neighbours in the array, the last wrapping to the first,
    // are the ends of one edge.
    const uint32_t codes[4] = {OutCode(b, a.x0, a.y0), OutCode(b, a.x1, a.y0), OutCode(b, a.x1, a.y1),
                               OutCode(b, a.x0, a.y1)};
    // a's edges are axis-aligned, so end codes that share no side always straddle b.
    for (int edge = 0; edge < 4; ++edge)
        if ((codes[edge] & codes[(edge + 1) % 4]) == 0)
            return true;
    return false;
}
