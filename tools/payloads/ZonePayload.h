#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/world/CameraZoneRecord.h"
#include "engine/world/CameraZone_Z.h"
#include "engine/world/SplineZone_Z.h"
#include "engine/world/ZoneGrid.h"

#include <cstdint>
#include <vector>

class ByteWriter;

/// Everything a zone stores after its object key part, in stored order. camera adds the camera
/// zone's three arrays.
struct ZoneContent {
    uint32_t header[4] = {};
    std::vector<Vec3f> points;
    std::vector<ZoneEdge> edges;
    std::vector<ZonePolygon> polygons;
    std::vector<uint16_t> edgeIndices;
    std::vector<ZonePortal> portals;
    float gridMin[2] = {};
    float gridMax[2] = {};
    int32_t highestPolygon = 0;
    int32_t gridWidth = 0;
    int32_t gridHeight = 0;
    std::vector<ZoneGrid::Cell> cells;
    std::vector<uint16_t> cellList;
    bool camera = false;
    std::vector<CameraZoneRecord> records;
    std::vector<CameraZone_Z::CameraSlice> slices;
    std::vector<uint16_t> recordIndices;
};

/// One polygon of a zone to build: its corners in walking order and its height.
struct ZoneShape {
    std::vector<Vec3f> corners;
    float height = 0.0f;
};

/// A zone of the given polygons, each with edges of its own walked from point a to point b, and a
/// lookup grid of cellsX × cellsZ cells over their bounding rectangle listing every polygon whose
/// bounding rectangle touches the cell.
ZoneContent BuildZone(const std::vector<ZoneShape>& shapes, int32_t cellsX, int32_t cellsZ);

/// Gives every polygon of a camera zone its camera records (at most four each, in order).
void AddCameraRecords(ZoneContent& zone, const std::vector<std::vector<CameraZoneRecord>>& perPolygon);

/// Writes the zone payload (and the camera arrays when zone.camera is set).
void WriteZonePayload(ByteWriter& w, const ZoneContent& zone);
