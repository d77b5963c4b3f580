#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/world/Occluder_Z.h"

#include <cstdint>
#include <vector>

/// A ground of nx × nz square polygons of one size with shared edges: every edge between two
/// cells is a portal both ways unless made a wall; edges on the border are neither. Corner heights
/// are the tops of the walls. Fills an occluder directly, as its loader would. Polygon (cx, cz)
/// is number cz × nx + cx and is walked (cx, cz) → (cx, cz + 1) → (cx + 1, cz + 1) → (cx + 1, cz),
/// its inside on the negative side of each edge.
class OccluderGrid {
public:
    enum Side { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };
    static constexpr uint8_t kPortal = 1;
    static constexpr uint8_t kWall = 2;

    OccluderGrid(float originX, float originZ, float cellSize, int32_t cellsX, int32_t cellsZ)
        : x0(originX), z0(originZ), size(cellSize), nx(cellsX), nz(cellsZ),
          heights(static_cast<size_t>((cellsX + 1) * (cellsZ + 1)), 0.0f),
          kinds(static_cast<size_t>(cellsX * cellsZ), {0, 0, 0, 0}),
          flags(static_cast<size_t>(cellsX * cellsZ), 0)
    {
        for (int32_t cz = 0; cz < nz; ++cz)
            for (int32_t cx = 0; cx < nx; ++cx)
                for (int side = 0; side < 4; ++side)
                    Kinds(cx, cz)[side] = HasNeighbour(cx, cz, side) ? kPortal : 0;
    }

    int32_t Polygon(int32_t cx, int32_t cz) const { return cz * nx + cx; }
    /// The kinds of the edge on that side, for this cell and its neighbour alike.
    void SetEdge(int32_t cx, int32_t cz, int side, uint8_t kind)
    {
        Kinds(cx, cz)[side] = kind;
        if (HasNeighbour(cx, cz, side)) {
            int32_t ox = cx;
            int32_t oz = cz;
            Step(ox, oz, side);
            Kinds(ox, oz)[(side + 2) % 4] = kind;
        }
    }
    /// Only this cell's side of the edge.
    void SetOwnEdge(int32_t cx, int32_t cz, int side, uint8_t kind) { Kinds(cx, cz)[side] = kind; }
    void SetFlags(int32_t cx, int32_t cz, uint16_t value) { flags[static_cast<size_t>(Polygon(cx, cz))] = value; }
    void SetAllHeights(float y) { heights.assign(heights.size(), y); }
    void SetHeight(int32_t ix, int32_t iz, float y) { heights[static_cast<size_t>(iz * (nx + 1) + ix)] = y; }

    void Fill(Occluder_Z& zone) const
    {
        for (int32_t iz = 0; iz <= nz; ++iz)
            for (int32_t ix = 0; ix <= nx; ++ix)
                zone.points.Add(Vec3f(x0 + size * static_cast<float>(ix), heights[static_cast<size_t>(iz * (nx + 1) + ix)],
                                      z0 + size * static_cast<float>(iz)));
        // Horizontal edges first, then vertical ones.
        for (int32_t iz = 0; iz <= nz; ++iz)
            for (int32_t ix = 0; ix < nx; ++ix)
                zone.edges.Add(ZoneEdge{Point(ix, iz), Point(ix + 1, iz)});
        for (int32_t iz = 0; iz < nz; ++iz)
            for (int32_t ix = 0; ix <= nx; ++ix)
                zone.edges.Add(ZoneEdge{Point(ix, iz), Point(ix, iz + 1)});
        for (int32_t cz = 0; cz < nz; ++cz)
            for (int32_t cx = 0; cx < nx; ++cx)
                AddPolygon(zone, cx, cz);
        zone.grid.minX = x0;
        zone.grid.minZ = z0;
        zone.grid.maxX = x0 + size * static_cast<float>(nx);
        zone.grid.maxZ = z0 + size * static_cast<float>(nz);
        zone.grid.invExtentX = 1.0f / (zone.grid.maxX - zone.grid.minX);
        zone.grid.invExtentZ = 1.0f / (zone.grid.maxZ - zone.grid.minZ);
        zone.grid.width = nx;
        zone.grid.height = nz;
        zone.grid.highestPolygon = nx * nz - 1;
        // Each lookup cell lists its polygon and the neighbours around it, so that a point on a
        // shared edge finds the polygon that the even-odd rule gives it.
        for (int32_t cz = 0; cz < nz; ++cz)
            for (int32_t cx = 0; cx < nx; ++cx) {
                const auto first = static_cast<uint16_t>(zone.grid.cellList.GetCount());
                uint16_t count = 0;
                for (int32_t oz = cz - 1; oz <= cz + 1; ++oz)
                    for (int32_t ox = cx - 1; ox <= cx + 1; ++ox)
                        if (ox >= 0 && oz >= 0 && ox < nx && oz < nz) {
                            zone.grid.cellList.Add(static_cast<uint16_t>(Polygon(ox, oz)));
                            ++count;
                        }
                zone.grid.cells.Add(ZoneGrid::Cell{count, first});
            }
        zone.SizeWorkSets();
    }

private:
    using SideKinds = std::vector<uint8_t>;

    std::vector<uint8_t>& Kinds(int32_t cx, int32_t cz) { return kinds[static_cast<size_t>(Polygon(cx, cz))]; }
    const std::vector<uint8_t>& Kinds(int32_t cx, int32_t cz) const { return kinds[static_cast<size_t>(Polygon(cx, cz))]; }
    uint16_t Point(int32_t ix, int32_t iz) const { return static_cast<uint16_t>(iz * (nx + 1) + ix); }
    uint16_t HorizontalEdge(int32_t ix, int32_t iz) const { return static_cast<uint16_t>(iz * nx + ix); }
    uint16_t VerticalEdge(int32_t ix, int32_t iz) const
    {
        return static_cast<uint16_t>(nx * (nz + 1) + iz * (nx + 1) + ix);
    }
    static void Step(int32_t& cx, int32_t& cz, int side)
    {
        cx += side == kLeft ? -1 : (side == kRight ? 1 : 0);
        cz += side == kBottom ? -1 : (side == kTop ? 1 : 0);
    }
    bool HasNeighbour(int32_t cx, int32_t cz, int side) const
    {
        Step(cx, cz, side);
        return cx >= 0 && cz >= 0 && cx < nx && cz < nz;
    }

    void AddPolygon(Occluder_Z& zone, int32_t cx, int32_t cz) const
    {
        ZonePolygon polygon{};
        polygon.height = 0.0f;
        polygon.edgeCount = 4;
        polygon.firstEdge = static_cast<uint16_t>(zone.edgeIndices.GetCount());
        polygon.firstPortal = static_cast<uint16_t>(zone.portals.GetCount());
        polygon.orientation = 0x3;
        polygon.flags = flags[static_cast<size_t>(Polygon(cx, cz))];
        const uint16_t sideEdges[4] = {VerticalEdge(cx, cz), HorizontalEdge(cx, cz + 1), VerticalEdge(cx + 1, cz),
                                       HorizontalEdge(cx, cz)};
        const float fx = x0 + size * static_cast<float>(cx);
        const float fz = z0 + size * static_cast<float>(cz);
        const float middles[4][2] = {{fx, fz + size * 0.5f},
                                     {fx + size * 0.5f, fz + size},
                                     {fx + size, fz + size * 0.5f},
                                     {fx + size * 0.5f, fz}};
        for (int side = 0; side < 4; ++side) {
            zone.edgeIndices.Add(sideEdges[side]);
            const uint8_t kind = Kinds(cx, cz)[static_cast<size_t>(side)];
            polygon.edgeKinds = static_cast<uint16_t>(polygon.edgeKinds | (kind << (2 * side)));
            if (kind & kPortal) {
                int32_t ox = cx;
                int32_t oz = cz;
                Step(ox, oz, side);
                zone.portals.Add(ZonePortal{middles[side][0], middles[side][1], static_cast<uint16_t>(Polygon(ox, oz)), {0, 0}});
            }
        }
        zone.polygons.Add(polygon);
    }

    float x0;
    float z0;
    float size;
    int32_t nx;
    int32_t nz;
    std::vector<float> heights;
    std::vector<SideKinds> kinds;
    std::vector<uint16_t> flags;
};
