#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/world/GraphCell.h"
#include "engine/world/GraphEdge.h"
#include "engine/world/GraphSearchRequest.h"
#include "engine/world/GraphVertex_Z.h"

#include <cstdint>

class ByteReader;
class CRandom;

/// One navigation graph of a Graph_Z: vertices and edges in fixed arrays (their capacities), a
/// square grid of cells listing the vertices near each cell, the level's box, and the start and
/// direction of the last shortest-distance search. A shared level looks at arrays another level
/// owns and never frees them. Owned by its Graph_Z; main thread.
class GraphLevel_Z {
public:
    static constexpr uint32_t kGridSide = 10;          ///< cells a side of a built grid
    static constexpr float kNoDistance = 99999997952.0f;

    GraphLevel_Z() = default;
    virtual ~GraphLevel_Z();
    GraphLevel_Z(const GraphLevel_Z&) = delete;
    GraphLevel_Z& operator=(const GraphLevel_Z&) = delete;

    /// Releases what the level owns and gives it empty arrays with room for the given counts; the
    /// grid, the grid's byte count and the last search are cleared.
    void AllocateArrays(uint32_t vertexRoom, uint32_t edgeRoom);
    /// Reads one level as the graph payload stores it; false with why set (the level is then
    /// left as it was). Counts and indexes are checked against the bytes left and the arrays.
    bool Read(ByteReader& cursor, const char*& why);

    GraphVertex_Z* AddVertex(const Vec3f& position);
    /// False when an end is none, no edge slot is free, the pair is already joined or a vertex it
    /// would be listed at holds 255 links. Listed at a, and at b too when two-way.
    bool AddEdge(GraphVertex_Z* a, GraphVertex_Z* b, bool twoWay);
    /// As AddEdge on the vertices at the indexes, but listed at b (and at a too when two-way).
    bool AddEdgeByIndex(uint32_t a, uint32_t b, bool twoWay);
    void SetVertexFlags(uint32_t mask);
    void ClearVertexFlags(uint32_t mask);
    /// Every link gets forward and reverse weights of 1.0.
    void ResetLinkWeights();
    void ReleaseLinkWeights();
    void BuildCellGrid();
    void ReleaseCellGrid();
    /// Rebuilds the level as a copy of source whose links refer to this level's own elements.
    void CopyFrom(const GraphLevel_Z& source);
    /// Takes source's arrays and grid as they are; source keeps looking at them but frees nothing.
    void TakeOver(GraphLevel_Z& source);
    /// Every vertex's flags back to its initial flags, and the last search forgotten.
    void ResetFlags();

    GraphVertex_Z* GetVertex(uint32_t index) const { return index < vertexCount ? &vertices[index] : nullptr; }
    GraphEdge* GetEdge(uint32_t index) const { return index < edgeCount ? &edges[index] : nullptr; }
    int32_t GetVertexIndex(const GraphVertex_Z* vertex) const;
    int32_t GetEdgeIndex(const GraphEdge* edge) const;
    GraphEdge* FindEdge(const GraphVertex_Z* a, const GraphVertex_Z* b) const;
    uint32_t GetMaxLinkCount() const;
    /// None on an empty level.
    GraphVertex_Z* GetRandomVertex(CRandom& random) const;
    bool IsEmpty() const { return vertexCount == 0; }
    const GraphCell* GetCell(const Vec3f& point) const;
    /// The nearest vertex whose flags share no bit with mask (a cell of one vertex answers it
    /// whatever its flags); the first vertex when none passes, none on an empty level.
    GraphVertex_Z* FindNearestVertex(const Vec3f& point, uint32_t mask) const;

    /// Gives every vertex its distance from the request's start (GraphVertex_Z::kFar when it
    /// cannot be reached or is excluded). Links without weights weigh 1.0.
    void FindShortestDistances(const GraphSearchRequest& request);
    /// The start's search distance after FindShortestDistances; kFar without a start.
    float GetSearchDistance(const GraphSearchRequest& request);

    uint32_t GetVertexCount() const { return vertexCount; }
    uint32_t GetEdgeCount() const { return edgeCount; }
    uint32_t GetVertexRoom() const { return vertexRoom; }
    uint32_t GetEdgeRoom() const { return edgeRoom; }
    uint32_t GetGridSize() const { return gridSize; }
    uint32_t GetGridBytes() const { return gridBytes; }
    const GraphCellGrid* GetGrid() const { return grid; }
    bool IsShared() const { return shared; }
    const GraphVertex_Z* GetLastSearchStart() const { return lastSearchStart; }
    bool GetLastSearchReverse() const { return lastSearchReverse; }

    Vec3f boxMin;
    Vec3f boxMax;

private:
    void Release();
    void AppendToCell(uint32_t row, uint32_t column, GraphVertex_Z* vertex);
    bool ReadVertices(ByteReader& cursor, const char*& why);
    bool ReadEdges(ByteReader& cursor, const char*& why);
    bool ReadGrid(ByteReader& cursor, const char*& why);

    GraphVertex_Z* vertices = nullptr;
    uint32_t vertexCount = 0;
    GraphEdge* edges = nullptr;
    uint32_t edgeCount = 0;
    uint32_t vertexRoom = 0;
    uint32_t edgeRoom = 0;
    GraphCellGrid* grid = nullptr;
    uint32_t gridSize = 0;
    uint32_t gridBytes = 0;
    bool shared = false;
    GraphVertex_Z* lastSearchStart = nullptr;
    bool lastSearchReverse = false;
};
