/*
 * Builds, copies and hands over a graph level whose vertices and edges sit in arrays of fixed
 * room. Links are raw pointers into those arrays, so the arrays never grow in place, and a copy
 * has to translate every link by index. AllocateArrays comes before AddVertex, and the vertices
 * before the edges that join them. The shared flag decides whether Release frees the arrays or
 * merely forgets them.
 */
#include "engine/world/GraphLevel_Z.h"

#include "engine/maths/CRandom.h"

#include <algorithm>
#include <functional>

namespace {

// The limit is tested before an edge slot is taken, so a refused edge leaves both the edge array
// and the vertices' link lists untouched.
bool HoldsMostLinks(const GraphVertex_Z& v)
{
    return v.LinkCount() >= GraphVertex_Z::kMaxLinks;
}

} // namespace

GraphLevel_Z::~GraphLevel_Z()
{
    Release();
}

void GraphLevel_Z::Release()
{
    // The grid goes first, while shared still tells ReleaseCellGrid whether it may delete; the
    // flag is cleared only at the end.
    if (!shared) {
        ReleaseCellGrid();
        delete[] vertices;
        delete[] edges;
    }
    grid = nullptr;
    vertices = nullptr;
    edges = nullptr;
    vertexCount = edgeCount = vertexRoom = edgeRoom = 0;
    shared = false;
}

void GraphLevel_Z::AllocateArrays(uint32_t vertexRoomWanted, uint32_t edgeRoomWanted)
{
    Release();
    // A room of 0 leaves the array null, which AddVertex and AddEdge refuse. The counts stay 0
    // after Release until elements are added.
    vertices = vertexRoomWanted > 0 ? new GraphVertex_Z[vertexRoomWanted] : nullptr;
    edges = edgeRoomWanted > 0 ? new GraphEdge[edgeRoomWanted] : nullptr;
    vertexRoom = vertexRoomWanted;
    edgeRoom = edgeRoomWanted;
    // Release leaves these fields alone, and lastSearchStart would otherwise point into the freed
    // vertices.
    gridSize = 0;
    gridBytes = 0;
    lastSearchStart = nullptr;
    lastSearchReverse = false;
}

GraphVertex_Z* GraphLevel_Z::AddVertex(const Vec3f& position)
{
    if (vertices == nullptr || vertexCount >= vertexRoom)
        return nullptr;
    // The address stays valid until the arrays are released, because a full array refuses new
    // vertices instead of moving the old ones.
    GraphVertex_Z& vertex = vertices[vertexCount];
    vertex.position = position;
    vertex.flags = 0;
    vertex.initialFlags = 0;
    vertex.number = static_cast<uint16_t>(vertexCount);
    ++vertexCount;
    return &vertex;
}

bool GraphLevel_Z::AddEdge(GraphVertex_Z* a, GraphVertex_Z* b, bool twoWay)
{
    // Without a free slot the edge would land past the array, and a vertex of 255 links cannot
    // list one more: both are refused like a joined pair.
    if (a == nullptr || b == nullptr || edges == nullptr || edgeCount >= edgeRoom || FindEdge(a, b) != nullptr ||
        HoldsMostLinks(*a) || (twoWay && HoldsMostLinks(*b)))
        return false;
    GraphEdge& edge = edges[edgeCount++];
    edge.first = a;
    edge.second = b;
    edge.value = 0;
    edge.flags = (edge.flags & ~GraphEdge::kTwoWay) | (twoWay ? GraphEdge::kTwoWay : 0u);
    GraphVertex_AddLink(&edge, *a);
    if (twoWay)
        GraphVertex_AddLink(&edge, *b);
    return true;
}

bool GraphLevel_Z::AddEdgeByIndex(uint32_t a, uint32_t b, bool twoWay)
{
    // An index out of range gives a null vertex, which is refused below. The edge still runs from
    // a to b in first and second, though a one-way edge is listed at b.
    GraphVertex_Z* va = GetVertex(a);
    GraphVertex_Z* vb = GetVertex(b);
    if (va == nullptr || vb == nullptr || edges == nullptr || edgeCount >= edgeRoom || FindEdge(va, vb) != nullptr ||
        HoldsMostLinks(*vb) || (twoWay && HoldsMostLinks(*va)))
        return false;
    GraphEdge& edge = edges[edgeCount++];
    edge.first = va;
    edge.second = vb;
    edge.value = 0;
    edge.flags = (edge.flags & ~GraphEdge::kTwoWay) | (twoWay ? GraphEdge::kTwoWay : 0u);
    GraphVertex_AddLink(&edge, *vb);
    if (twoWay)
        GraphVertex_AddLink(&edge, *va);
    return true;
}

void GraphLevel_Z::SetVertexFlags(uint32_t mask)
{
    for (uint32_t i = 0; i < vertexCount; ++i) {
        // Both sets are written so that the change outlives ResetFlags, which copies initialFlags
        // back over flags.
        vertices[i].flags |= mask;
        vertices[i].initialFlags |= mask;
    }
}

void GraphLevel_Z::ClearVertexFlags(uint32_t mask)
{
    for (uint32_t i = 0; i < vertexCount; ++i) {
        vertices[i].flags &= ~mask;
        vertices[i].initialFlags &= ~mask;
    }
}

void GraphLevel_Z::ResetLinkWeights()
{
    // Two weights for each link: a vertex with 3 links gets 6 values of 1.0.
    for (uint32_t i = 0; i < vertexCount; ++i)
        vertices[i].weights.assign(2 * vertices[i].LinkCount(), 1.0f);
}

void GraphLevel_Z::ReleaseLinkWeights()
{
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    for (uint32_t i = 0; i < vertexCount; ++i)
        std::vector<float>().swap(vertices[i].weights);
}

void GraphLevel_Z::ResetFlags()
{
    lastSearchStart = nullptr;
    lastSearchReverse = false;
    for (uint32_t i = 0; i < vertexCount; ++i)
        vertices[i].flags = vertices[i].initialFlags;
}

// Pointers are compared through std::less: they may belong to another level's array.
int32_t GraphLevel_Z::GetVertexIndex(const GraphVertex_Z* vertex) const
{
    const std::less<const GraphVertex_Z*> before;
    // The end is exclusive: with 5 vertices in use, the address of slot 5 already gives -1, even
    // when the array has room for more.
    if (vertices == nullptr || before(vertex, vertices) || !before(vertex, vertices + vertexCount))
        return -1;
    return static_cast<int32_t>(vertex - vertices);
}

int32_t GraphLevel_Z::GetEdgeIndex(const GraphEdge* edge) const
{
    const std::less<const GraphEdge*> before;
    if (edges == nullptr || before(edge, edges) || !before(edge, edges + edgeCount))
        return -1;
    return static_cast<int32_t>(edge - edges);
}

GraphEdge* GraphLevel_Z::FindEdge(const GraphVertex_Z* a, const GraphVertex_Z* b) const
{
    for (uint32_t i = 0; i < edgeCount; ++i) {
        const GraphEdge& e = edges[i];
        if ((e.first == a && e.second == b) || (e.first == b && e.second == a))
            return &edges[i];
    }
    return nullptr;
}

uint32_t GraphLevel_Z::GetMaxLinkCount() const
{
    uint32_t most = 0;
    for (uint32_t i = 0; i < vertexCount; ++i)
        most = std::max(most, vertices[i].LinkCount());
    return most;
}

GraphVertex_Z* GraphLevel_Z::GetRandomVertex(CRandom& random) const
{
    if (vertexCount == 0)
        return nullptr;
    // The unsigned cast comes before the remainder, so a negative number cannot give a negative
    // index. With 4 vertices, 10 picks index 2. The test above also keeps the divisor from being
    // 0.
    return &vertices[static_cast<uint32_t>(random.Next()) % vertexCount];
}

void GraphLevel_Z::CopyFrom(const GraphLevel_Z& source)
{
    // Copying onto itself would free the source's arrays before they are read.
    if (&source == this)
        return;
    AllocateArrays(source.vertexRoom, source.edgeRoom);
    vertexCount = source.vertexRoom;
    edgeCount = source.edgeRoom;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        // The copied links still point into the source, so each is turned into an index there and
        // looked up here. GetEdge and GetVertex check against this level's counts, which therefore
        // have to be set before this loop. An index of -1 becomes the largest unsigned value,
        // which both lookups answer with null.
        GraphVertex_Z& vertex = GraphVertex_Copy(vertices[i], source.vertices[i]);
        // A link that does not lie in the source's own arrays has no counterpart here.
        for (GraphEdge*& edge : vertex.edges)
            edge = GetEdge(static_cast<uint32_t>(source.GetEdgeIndex(edge)));
        for (GraphVertex_Z*& neighbour : vertex.neighbours)
            neighbour = GetVertex(static_cast<uint32_t>(source.GetVertexIndex(neighbour)));
    }
    for (uint32_t i = 0; i < edgeCount; ++i) {
        const GraphEdge& from = source.edges[i];
        edges[i].value = from.value;
        // Only the two-way bit is carried over; the other bits keep the value they have in the new
        // edge.
        edges[i].flags = (edges[i].flags & ~GraphEdge::kTwoWay) | (from.flags & GraphEdge::kTwoWay);
        edges[i].first = GetVertex(static_cast<uint32_t>(source.GetVertexIndex(from.first)));
        edges[i].second = GetVertex(static_cast<uint32_t>(source.GetVertexIndex(from.second)));
    }
    gridSize = source.gridSize;
    gridBytes = source.gridBytes;
    boxMin = source.boxMin;
    boxMax = source.boxMax;
    // The source's cells point at the source's vertices, so the grid is built anew. It needs the
    // box and the vertex positions, hence its place at the end.
    BuildCellGrid();
}

void GraphLevel_Z::TakeOver(GraphLevel_Z& source)
{
    if (&source == this)
        return;
    // This level's own arrays must be released before the pointers to them are overwritten.
    Release();
    vertices = source.vertices;
    vertexCount = source.vertexCount;
    edges = source.edges;
    edgeCount = source.edgeCount;
    vertexRoom = source.vertexRoom;
    edgeRoom = source.edgeRoom;
    grid = source.grid;
    gridSize = source.gridSize;
    gridBytes = source.gridBytes;
    boxMin = source.boxMin;
    boxMax = source.boxMax;
    // A source that only looked at another level's arrays hands them on unowned: they are freed once.
    shared = source.shared;
    // From here source only looks at the arrays, and its pointers hold only as long as this level
    // keeps them.
    source.shared = true;
    lastSearchStart = nullptr;
    lastSearchReverse = false;
}
