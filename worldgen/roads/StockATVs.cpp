/*
 * Keeps the parks with their boxes, answers rectangle queries through the inherited grid and turns
 * parks into roads. A track is laid out in the park's own frame, then turned and moved by
 * TransformParkPoints, which also places the box corners, so both follow the same rotation.
 * AddPark only appends: ParksInRect can rely on the grid once bounds and cells are rebuilt, as
 * SetUpDefaultParks and ConvertParksToRoads do.
 */
#include "worldgen/roads/StockATVs.h"

#include "worldgen/roads/ParkOutlines.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t kFigureShape = 1;

// Boxes count in units of 2.0, so -7 becomes floor(-3.5) = -4, a lower edge at -8. The clamp keeps
// the cast within int16.
int16_t ParkBoxUnitsBelow(float v)
{
    return static_cast<int16_t>(std::clamp(std::floor(v * 0.5f), -32768.0f, 32767.0f));
}

int16_t ParkBoxUnitsAbove(float v)
{
    return static_cast<int16_t>(std::clamp(std::ceil(v * 0.5f), -32768.0f, 32767.0f));
}

} // namespace

void TransformParkPoints(Vec2f* points, int32_t n, float angle, float x, float z)
{
    // A positive angle turns +x toward +z: at a quarter turn (1, 0) goes to (0, 1). Vec2f's y
    // holds the world z.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int32_t i = 0; i < n; ++i) {
        // A copy, because both new coordinates need the old x and y.
        const Vec2f p = points[i];
        points[i] = {x + c * p.x - s * p.y, z + c * p.y + s * p.x};
    }
}

void StockATVs::Clear()
{
    parks.clear();
    StockData::Clear();
}

void StockATVs::AddPark(float angle, uint8_t roadType, float x, float z)
{
    AtvPark park;
    park.roadType = roadType;
    park.shape = kFigureShape;
    park.width = kParkWidth;
    park.length = kParkLength;
    park.angle = angle;
    park.x = x;
    park.z = z;
    // Half sides with the margin: 160 across and 210 along, before turning.
    const float hx = kParkWidth / 2.0f + kBoxMargin;
    const float hz = kParkLength / 2.0f + kBoxMargin;
    Vec2f corners[4] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
    TransformParkPoints(corners, 4, angle, x, z);
    Vec2f lo = corners[0];
    Vec2f hi = corners[0];
    for (const Vec2f& corner : corners) {
        lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y)};
        hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y)};
    }
    // Rounded outwards, so that the box holds the whole track and its margin.
    park.box[0] = ParkBoxUnitsBelow(lo.x);
    park.box[1] = ParkBoxUnitsBelow(lo.y);
    park.box[2] = ParkBoxUnitsAbove(hi.x);
    park.box[3] = ParkBoxUnitsAbove(hi.y);
    parks.push_back(park);
}

void StockATVs::SetUpDefaultParks()
{
    Clear();
    AddPark(1.5f, 13, -50661.0f, -30747.0f);
    AddPark(0.785f, 15, -50596.0f, -31986.0f);
    ComputeBounds();
    BuildGrid(true);
}

int32_t StockATVs::ParksInRect(float x0, float z0, float x1, float z1, std::vector<int32_t>& out) const
{
    // Each park is listed once; the parks are not marked, so that queries may run side by side.
    const size_t first = out.size();
    StockRect rect;
    BeginRect(rect, x0, z0, x1, z1);
    uint32_t count = 0;
    for (const int32_t* items = NextRectCell(rect, count); items != nullptr; items = NextRectCell(rect, count)) {
        for (uint32_t k = 0; k < count; ++k) {
            const AtvPark& park = parks[static_cast<size_t>(items[k])];
            const bool overlaps = park.box[0] * 2.0f <= x1 && park.box[2] * 2.0f >= x0 && park.box[1] * 2.0f <= z1 &&
                                  park.box[3] * 2.0f >= z0;
            // A park touching several cells comes up once per cell. The search starts at first, so
            // entries the caller already had in out neither suppress a park nor enter the count.
            if (overlaps && std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), items[k]) == out.end())
                out.push_back(items[k]);
        }
    }
    return static_cast<int32_t>(out.size() - first);
}

int32_t StockATVs::ConvertParksToRoads(StockRoads& roads)
{
    ComputeBounds();
    BuildGrid(true);
    int32_t added = 0;
    for (const AtvPark& park : parks) {
        // A fresh outline per park, so moving its points in place leaves the park record as it
        // was.
        ParkOutline outline = park.shape == kFigureShape ? MakeFigureTrack(park.width, park.length)
                                                         : MakeOvalTrack(park.width, park.length);
        TransformParkPoints(outline.points.data(), static_cast<int32_t>(outline.points.size()), park.angle, park.x,
                            park.z);
        added += AddOutlineRoads(outline.points, outline.splits, park.roadType, roads);
    }
    return added;
}
