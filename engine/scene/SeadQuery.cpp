/*
 * Widens a query's rectangle step by step and keeps its result buffer and the nodes' mark bits in
 * agreement. The rectangle never shrinks while it grows through these functions, so results
 * already held stay inside it and a new gathering only has to add unmarked nodes. Clearing the
 * marks works from the results held, so a node must never be marked without being stored.
 */
#include "engine/scene/SeadQuery.h"

#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadHandle_Z.h"

#include <algorithm>

void SetSeadQueryRect(SeadQuery& query, float minX, float minZ, float maxX, float maxZ)
{
    query.rect[0] = minX;
    query.rect[1] = minZ;
    query.rect[2] = maxX;
    query.rect[3] = maxZ;
    query.rectValid = 1;
}

int32_t GrowSeadQueryRect(SeadHandle_Z& grid, SeadQuery& query, float minX, float minZ, float maxX, float maxZ)
{
    if (query.rectValid == 0) {
        SetSeadQueryRect(query, minX, minZ, maxX, maxZ);
        return grid.Gather(query, query.required, query.excluded);
    }
    // Only the sides that the box passes move: a rectangle of x 0 to 10 with a box of x 2 to 12
    // becomes 0 to 12. If none moves, the count held is returned without a gathering.
    bool moved = false;
    if (minX < query.rect[0]) {
        query.rect[0] = minX;
        moved = true;
    }
    if (minZ < query.rect[1]) {
        query.rect[1] = minZ;
        moved = true;
    }
    if (maxX > query.rect[2]) {
        query.rect[2] = maxX;
        moved = true;
    }
    if (maxZ > query.rect[3]) {
        query.rect[3] = maxZ;
        moved = true;
    }
    return moved ? grid.Gather(query, query.required, query.excluded) : query.count;
}

int32_t GrowSeadQueryBySegment(SeadHandle_Z& grid, SeadQuery& query, const Segment& segment)
{
    const float endX = segment.origin.x + segment.direction.x * segment.length;
    const float endZ = segment.origin.z + segment.direction.z * segment.length;
    // A direction can be negative, so the ends are sorted: origin x 5, direction x -1 and length 3
    // give 2 to 5.
    const float minX = std::min(segment.origin.x, endX);
    const float minZ = std::min(segment.origin.z, endZ);
    const float maxX = std::max(segment.origin.x, endX);
    const float maxZ = std::max(segment.origin.z, endZ);
    if (query.rectValid == 0) {
        SetSeadQueryRect(query, minX, minZ, maxX, maxZ);
    } else {
        query.rect[0] = std::min(query.rect[0], minX);
        query.rect[1] = std::min(query.rect[1], minZ);
        query.rect[2] = std::max(query.rect[2], maxX);
        query.rect[3] = std::max(query.rect[3], maxZ);
    }
    return grid.Gather(query, query.required, query.excluded);
}

void PushSeadQueryNodeKeepOverlap(SeadQuery& query, Node_Z& node)
{
    // Leaves before the mark is set, so a node that finds no room stays unmarked.
    if (query.count >= query.capacity)
        return;
    node.flags |= query.markBit;
    query.next->datas = node.datas;
    query.next->node = &node;
    query.next->object = node.object;
    ++query.next;
    ++query.count;
}

void PushSeadQueryNode(SeadQuery& query, Node_Z& node)
{
    // Checked here as well because overlap is written before the call; in a full buffer next
    // points past the last result.
    if (query.count >= query.capacity)
        return;
    query.next->overlap = 1;
    PushSeadQueryNodeKeepOverlap(query, node);
}

void ClearSeadQueryMarks(SeadQuery& query)
{
    for (int32_t i = 0; i < query.count; ++i)
        if (query.results[i].node != nullptr)
            query.results[i].node->flags &= ~query.markBit;
    query.count = 0;
}
