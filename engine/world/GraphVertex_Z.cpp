/*
 * Links edges to a vertex and copies vertices, keeping the edge and neighbour lists the same
 * length and in the same order.
 */
#include "engine/world/GraphVertex_Z.h"

#include "engine/world/GraphEdge.h"

#include <algorithm>

bool GraphVertex_AddLink(GraphEdge* edge, GraphVertex_Z& vertex)
{
    if (edge == nullptr || std::find(vertex.edges.begin(), vertex.edges.end(), edge) != vertex.edges.end())
        return true;
    // Tested after the duplicate check, so a full vertex still accepts an edge it already lists.
    if (vertex.edges.size() >= GraphVertex_Z::kMaxLinks)
        return false;
    // A self-edge lists its vertex as its own neighbour: the first end is the vertex itself.
    vertex.neighbours.push_back(edge->first == &vertex ? edge->second : edge->first);
    vertex.edges.push_back(edge);
    return true;
}

GraphVertex_Z& GraphVertex_Copy(GraphVertex_Z& destination, const GraphVertex_Z& source)
{
    destination.flags = source.flags;
    destination.initialFlags = source.initialFlags;
    destination.number = source.number;
    destination.position = source.position;
    destination.edges = source.edges;
    destination.neighbours = source.neighbours;
    // The search then counts 1 for each of the copy's links.
    destination.weights.clear();
    destination.weights.shrink_to_fit();
    return destination;
}
