/*
 * Builds zone contents from polygon outlines and writes them as a binary payload. BuildZone turns
 * the outlines into points, edges and polygons, then lays a grid over them that lists, for each
 * cell, the polygons near it. AddCameraRecords may follow to attach camera records; it sizes its
 * table by the polygons, so they must exist first. Grid cells and camera slices share one scheme,
 * a count and a first position in a flat index list. WriteZonePayload then stores everything in a
 * fixed order.
 */
#include "tools/payloads/ZonePayload.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/io/StoredMaths.h"

#include <algorithm>

namespace {

// The unread blocks are copied as raw bytes, which keeps the fields behind them at their stored
// offsets.
void WriteRecord(ByteWriter& w, const CameraZoneRecord& c)
{
    w.WriteF32(c.yaw);
    w.WriteF32(c.fieldOfView);
    w.WriteF32(c.height);
    w.WriteBytes(c.unread12, sizeof(c.unread12));
    w.WriteF32(c.distance);
    w.WriteBytes(c.unread24, sizeof(c.unread24));
    w.WriteF32(c.lensA);
    w.WriteF32(c.lensB);
    w.WriteBytes(c.unread36, sizeof(c.unread36));
    w.WriteU16(c.flags);
    w.WriteU16(c.railEdge);
    w.WriteU16(c.anchorPoint);
    w.WriteBytes(c.unread58, sizeof(c.unread58));
    w.WriteF32(c.railLength);
    w.WriteF32(c.railDirection.x);
    w.WriteF32(c.railDirection.y);
    w.WriteF32(c.railDirection.z);
}

void WriteCount(ByteWriter& w, size_t count)
{
    w.WriteU32(static_cast<uint32_t>(count));
}

// Flattens the lists of the cells into one. The start is taken before the cell's indices are
// appended: lists {0, 1} and {1} give the cells (2, 0) and (1, 2) over the flat list 0, 1, 1.
void AddToGrid(ZoneContent& zone, const std::vector<std::vector<uint16_t>>& perCell)
{
    for (const std::vector<uint16_t>& cell : perCell) {
        zone.cells.push_back({static_cast<uint16_t>(cell.size()), static_cast<uint16_t>(zone.cellList.size())});
        zone.cellList.insert(zone.cellList.end(), cell.begin(), cell.end());
    }
}

} // namespace

// Each corner makes a point and an edge of its own, so neighbouring polygons share neither. cellsX
// and cellsZ must be at least 1, since the extent is divided by them. Positions and indices are
// kept in 16 bits, which limits the size of a zone.
ZoneContent BuildZone(const std::vector<ZoneShape>& shapes, int32_t cellsX, int32_t cellsZ)
{
    ZoneContent zone;
    float lo[2] = {1e30f, 1e30f};
    float hi[2] = {-1e30f, -1e30f};
    for (const ZoneShape& shape : shapes) {
        ZonePolygon polygon{};
        polygon.height = shape.height;
        polygon.edgeCount = static_cast<int16_t>(shape.corners.size());
        polygon.firstEdge = static_cast<uint16_t>(zone.edgeIndices.size());
        polygon.firstPortal = static_cast<uint16_t>(zone.portals.size());
        // Sets one bit for each edge: four corners give 15. Sixteen corners fill the field.
        polygon.orientation = static_cast<uint16_t>((1u << shape.corners.size()) - 1);
        const auto firstPoint = static_cast<uint16_t>(zone.points.size());
        const auto n = static_cast<uint16_t>(shape.corners.size());
        for (uint16_t k = 0; k < n; ++k) {
            const Vec3f& p = shape.corners[k];
            zone.points.push_back(p);
            lo[0] = std::min(lo[0], p.x);
            lo[1] = std::min(lo[1], p.z);
            hi[0] = std::max(hi[0], p.x);
            hi[1] = std::max(hi[1], p.z);
            zone.edgeIndices.push_back(static_cast<uint16_t>(zone.edges.size()));
            // The remainder closes the outline: with firstPoint 4 and four corners, the edges are
            // 4-5, 5-6, 6-7 and 7-4.
            zone.edges.push_back({static_cast<uint16_t>(firstPoint + k), static_cast<uint16_t>(firstPoint + (k + 1) % n)});
        }
        zone.polygons.push_back(polygon);
    }
    zone.gridMin[0] = lo[0];
    zone.gridMin[1] = lo[1];
    // A little margin keeps the far edges inside the last cells.
    zone.gridMax[0] = hi[0] + 1e-3f;
    zone.gridMax[1] = hi[1] + 1e-3f;
    zone.gridWidth = cellsX;
    zone.gridHeight = cellsZ;
    // With no shapes this is -1.
    zone.highestPolygon = static_cast<int32_t>(shapes.size()) - 1;

    const float cellW = (zone.gridMax[0] - zone.gridMin[0]) / static_cast<float>(cellsX);
    const float cellD = (zone.gridMax[1] - zone.gridMin[1]) / static_cast<float>(cellsZ);
    std::vector<std::vector<uint16_t>> perCell(static_cast<size_t>(cellsX) * static_cast<size_t>(cellsZ));
    for (size_t i = 0; i < shapes.size(); ++i) {
        // The extent starts inverted, so a shape without corners overlaps no cell and is listed
        // nowhere.
        float plo[2] = {1e30f, 1e30f};
        float phi[2] = {-1e30f, -1e30f};
        for (const Vec3f& p : shapes[i].corners) {
            plo[0] = std::min(plo[0], p.x);
            plo[1] = std::min(plo[1], p.z);
            phi[0] = std::max(phi[0], p.x);
            phi[1] = std::max(phi[1], p.z);
        }
        for (int32_t cz = 0; cz < cellsZ; ++cz)
            for (int32_t cx = 0; cx < cellsX; ++cx) {
                const float x0 = zone.gridMin[0] + cellW * static_cast<float>(cx);
                const float z0 = zone.gridMin[1] + cellD * static_cast<float>(cz);
                // Compares bounding rectangles, borders included, so a cell may list a polygon
                // that does not reach into it. For squares over x 0 to 10 and 10 to 20 in two
                // columns, the margin puts the border at 10.0005: the first square falls in column
                // 0 only, the second in both.
                if (phi[0] >= x0 && plo[0] <= x0 + cellW && phi[1] >= z0 && plo[1] <= z0 + cellD)
                    perCell[static_cast<size_t>(cz * cellsX + cx)].push_back(static_cast<uint16_t>(i));
            }
    }
    // Cells are in row order, z outside and x inside, and each lists its polygons in ascending
    // order because the shapes were the outer loop.
    AddToGrid(zone, perCell);
    return zone;
}

// Gives polygon i the records of perPolygon[i]. Lists of two and one records on a fresh zone give
// the slices (2, 0) and (1, 2) and the indices 0, 1, 2. Lists beyond the last polygon are ignored.
void AddCameraRecords(ZoneContent& zone, const std::vector<std::vector<CameraZoneRecord>>& perPolygon)
{
    zone.camera = true;
    // One slice for each polygon, so those without a list keep an empty one.
    zone.slices.assign(zone.polygons.size(), {0, 0});
    for (size_t i = 0; i < perPolygon.size() && i < zone.polygons.size(); ++i) {
        zone.slices[i] = {static_cast<uint16_t>(perPolygon[i].size()), static_cast<uint16_t>(zone.recordIndices.size())};
        for (const CameraZoneRecord& record : perPolygon[i]) {
            zone.recordIndices.push_back(static_cast<uint16_t>(zone.records.size()));
            zone.records.push_back(record);
        }
    }
}

void WriteZonePayload(ByteWriter& w, const ZoneContent& zone)
{
    for (uint32_t word : zone.header)
        w.WriteU32(word);
    WriteCount(w, zone.points.size());
    for (const Vec3f& p : zone.points)
        WriteVec3(w, p);
    WriteCount(w, zone.edges.size());
    for (const ZoneEdge& e : zone.edges) {
        w.WriteU16(e.pointA);
        w.WriteU16(e.pointB);
    }
    WriteCount(w, zone.polygons.size());
    for (const ZonePolygon& p : zone.polygons) {
        w.WriteF32(p.height);
        w.WriteU16(static_cast<uint16_t>(p.edgeCount));
        w.WriteU16(p.firstEdge);
        w.WriteU16(p.firstPortal);
        w.WriteU16(p.orientation);
        w.WriteU16(p.edgeKinds);
        w.WriteU16(p.flags);
    }
    WriteCount(w, zone.edgeIndices.size());
    for (uint16_t index : zone.edgeIndices)
        w.WriteU16(index);
    WriteCount(w, zone.portals.size());
    for (const ZonePortal& p : zone.portals) {
        w.WriteF32(p.x);
        w.WriteF32(p.z);
        w.WriteU16(p.neighbour);
        w.WriteBytes(p.unread, sizeof(p.unread));
    }
    w.WriteF32(zone.gridMin[0]);
    w.WriteF32(zone.gridMin[1]);
    w.WriteF32(zone.gridMax[0]);
    w.WriteF32(zone.gridMax[1]);
    // The inverse extents are derived here, not kept in the zone, so the two ends of each axis
    // must differ. The margin added in BuildZone sees to that even for a flat outline near the
    // origin.
    w.WriteF32(1.0f / (zone.gridMax[0] - zone.gridMin[0]));
    w.WriteF32(1.0f / (zone.gridMax[1] - zone.gridMin[1]));
    w.WriteI32(zone.highestPolygon);
    w.WriteI32(zone.gridWidth);
    w.WriteI32(zone.gridHeight);
    // No count precedes the cells, unlike the other lists, so zone.cells must hold exactly
    // gridWidth * gridHeight entries, as BuildZone makes it.
    for (const ZoneGrid::Cell& cell : zone.cells) {
        w.WriteU16(cell.count);
        w.WriteU16(cell.first);
    }
    WriteCount(w, zone.cellList.size());
    for (uint16_t polygon : zone.cellList)
        w.WriteU16(polygon);
    // A zone without camera records ends here, and no flag is written to say so.
    if (!zone.camera)
        return;
    WriteCount(w, zone.records.size());
    for (const CameraZoneRecord& record : zone.records)
        WriteRecord(w, record);
    WriteCount(w, zone.slices.size());
    for (const CameraZone_Z::CameraSlice& slice : zone.slices) {
        w.WriteU16(slice.count);
        w.WriteU16(slice.first);
    }
    WriteCount(w, zone.recordIndices.size());
    for (uint16_t index : zone.recordIndices)
        w.WriteU16(index);
}
