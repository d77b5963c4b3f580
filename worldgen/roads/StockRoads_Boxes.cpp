/*
 * Finds the roads in or across a rectangle and the nearest road crossing of a ray. Each query
 * rounds its rectangle to box units, starts a round of visit marks, walks the grid cells under the
 * rectangle and tests the road boxes found there. The marks are needed because a road can be
 * listed in several cells.
 */
#include "worldgen/roads/StockRoads.h"

#include "engine/maths/Geometry2D.h"
#include "worldgen/roads/RoadVisitMarks.h"

#include <algorithm>
#include <cmath>

namespace {

/// A world coordinate in int16 box units of 2.0: halves away from zero, clamped.
int16_t ToBoxUnits(float v)
{
    // 5.0 becomes 2.5 and rounds to 3, while -5.0 gives -3.
    const float half = std::round(v * 0.5f);
    // Written negated so that NaN also takes this branch and does not reach the integer cast,
    // which is undefined for it.
    if (!(half >= -32768.0f))
        return -32768;
    return static_cast<int16_t>(std::min(half, 32767.0f));
}

} // namespace

int32_t StockRoads::QuantisedCells(const Vec2f& minCorner, const Vec2f& maxCorner, int16_t box[4],
                                   StockRect& rect) const
{
    box[0] = ToBoxUnits(minCorner.x);
    box[1] = ToBoxUnits(minCorner.y);
    box[2] = ToBoxUnits(maxCorner.x);
    box[3] = ToBoxUnits(maxCorner.y);
    // The cells are chosen from the rounded box, not from the raw corners, so the cell walk and
    // the callers' box tests use the same rectangle. The returned item count is what the callers
    // pass to BeginRound.
    BeginRect(rect, 2.0f * box[0], 2.0f * box[1], 2.0f * box[2], 2.0f * box[3]);
    return GetNbItems();
}

int32_t StockRoads::RoadsInsideBox(const Vec2f& minCorner, const Vec2f& maxCorner, int32_t* out,
                                   int32_t capacity) const
{
    int16_t box[4];
    StockRect rect;
    RoadVisitMarks& marks = RoadVisitMarks::BeginRound(QuantisedCells(minCorner, maxCorner, box, rect));
    int32_t found = 0;
    uint32_t count = 0;
    while (const int32_t* cell = NextRectCell(rect, count)) {
        for (uint32_t k = 0; k < count && found < capacity; ++k) {
            const RoadRecord& r = Road(cell[k]);
            if (r.HasFlags(roadflags::kHidden) || !marks.Mark(cell[k]))
                continue;
            // Equal edges count as inside. Both sides are in units of 2.0, so the answer is as
            // coarse as the rounding.
            if (r.minX >= box[0] && r.minZ >= box[1] && r.maxX <= box[2] && r.maxZ <= box[3])
                out[found++] = cell[k];
        }
    }
    return found;
}

int32_t StockRoads::RoadsTouchingBox(const Vec2f& minCorner, const Vec2f& maxCorner, uint32_t flagMask, int32_t* out,
                                     int32_t capacity) const
{
    int16_t box[4];
    StockRect rect;
    RoadVisitMarks& marks = RoadVisitMarks::BeginRound(QuantisedCells(minCorner, maxCorner, box, rect));
    // flagMask is given as a plain byte, so kHidden is shifted down to join it and the result
    // shifted back into place. The 0xFF mask keeps higher bits of flagMask from reaching the rest
    // of the word.
    const uint32_t refused = ((flagMask | (roadflags::kHidden >> roadflags::kFlagByteShift)) & 0xFFu)
                             << roadflags::kFlagByteShift;
    int32_t found = 0;
    uint32_t count = 0;
    while (const int32_t* cell = NextRectCell(rect, count)) {
        for (uint32_t k = 0; k < count && found < capacity; ++k) {
            const RoadRecord& r = Road(cell[k]);
            if (r.HasFlags(refused) || !marks.Mark(cell[k]))
                continue;
            if (r.minX <= box[2] && r.maxX >= box[0] && r.minZ <= box[3] && r.maxZ >= box[1])
                out[found++] = cell[k];
        }
    }
    return found;
}

float StockRoads::RayCastRoads(const Vec2f& start, const Vec2f& direction, float length, RoadPosition& out) const
{
    Vec2f dir = direction;
    // A unit direction makes length a distance in world units; a near-zero direction is left as it
    // is to avoid dividing by zero.
    if (dir.LengthSq() > 1e-6f)
        dir = dir / dir.Length();
    const Vec2f end = start + dir * length;
    Vec2f lo(std::min(start.x, end.x), std::min(start.y, end.y));
    Vec2f hi(std::max(start.x, end.x), std::max(start.y, end.y));
    // A ray along an axis has a flat rectangle, which the strict box test below could not match.
    // At x = 10 it is widened to 9 .. 11, which rounds to box units 5 .. 6.
    if (hi.x - lo.x < 1.0f) {
        lo.x -= 1.0f;
        hi.x += 1.0f;
    }
    if (hi.y - lo.y < 1.0f) {
        lo.y -= 1.0f;
        hi.y += 1.0f;
    }
    int16_t box[4];
    StockRect rect;
    RoadVisitMarks& marks = RoadVisitMarks::BeginRound(QuantisedCells(lo, hi, box, rect));
    out = RoadPosition{};
    float best = -1.0f;
    uint32_t count = 0;
    while (const int32_t* cell = NextRectCell(rect, count)) {
        for (uint32_t k = 0; k < count; ++k) {
            const int32_t road = cell[k];
            const RoadRecord& r = Road(road);
            if (r.HasFlags(roadflags::kHidden) || !marks.Mark(road))
                continue;
            if (!(r.minX < box[2] && r.maxX > box[0] && r.minZ < box[3] && r.maxZ > box[1]))
                continue;
            Vec2f a = GetPoint(road, 0);
            for (int32_t s = 0; s + 1 < r.Count(); ++s) {
                const Vec2f b = GetPoint(road, s + 1);
                // Only segments whose ends lie on both sides of the ray's line (or on it) can cross it.
                const float sideA = Vec2f::Cross(dir, a - start);
                const float sideB = Vec2f::Cross(dir, b - start);
                Vec2f crossing;
                if (sideA * sideB <= 0.0f && IntersectSegments2D(crossing, start, end, a, b)) {
                    const float d = (crossing - start).LengthSq();
                    // Squared distances suffice for comparison, and the first of two equal
                    // crossings is kept.
                    if (best < 0.0f || d < best) {
                        best = d;
                        out = RoadPosition{road, s, crossing};
                    }
                }
                a = b;
            }
        }
    }
    return best;
}
