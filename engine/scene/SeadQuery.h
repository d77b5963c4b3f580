#pragma once

#include "engine/maths/Segment.h"

#include <cstdint>

class Node_Z;
class Object_Z;
class ObjectDatas_Z;
class SeadHandle_Z;

/// One node collected by a spatial-grid query.
struct SeadResult {
    int32_t overlap;            ///< 1 when the node's circle meets the circle around the query rectangle
    ObjectDatas_Z* datas;       ///< the node's data object (the "cell data" that point tests receive)
    Node_Z* node;
    Object_Z* object;           ///< the node's attached object
};

/// A spatial-grid query in progress: its rectangle in the X–Z plane, the node flag masks, the
/// mark bit it sets in every collected node so that no node is returned twice, and the
/// caller's result buffer. Built on the caller's stack; ends with ClearSeadQueryMarks.
struct SeadQuery {
    float rect[4] = {};         ///< minX, minZ, maxX, maxZ
    uint32_t required = 0;      ///< node flag bits that must all be set
    uint32_t excluded = 0;      ///< node flag bits of which none may be set
    uint32_t markBit = 0;       ///< 0: no marking
    int32_t count = 0;
    int32_t capacity = 0;
    SeadResult* results = nullptr;
    SeadResult* next = nullptr;
    int32_t rectValid = 0;

    SeadQuery() = default;
    SeadQuery(SeadResult* buffer, int32_t bufferCapacity, uint32_t requiredBits, uint32_t excludedBits, uint32_t mark)
        : required(requiredBits), excluded(excludedBits), markBit(mark), capacity(bufferCapacity),
          results(buffer), next(buffer)
    {
    }
};

/// Stores the rectangle and marks it set.
void SetSeadQueryRect(SeadQuery& query, float minX, float minZ, float maxX, float maxZ);

/// Widens the rectangle to take in the box and gathers from the grid when a side moved or the
/// rectangle was not yet set, with the query's own masks. Returns the count.
int32_t GrowSeadQueryRect(SeadHandle_Z& grid, SeadQuery& query, float minX, float minZ, float maxX, float maxZ);

/// Sets or widens the rectangle to take in the segment's box (origin to origin + direction ·
/// length, x and z) and always gathers. Returns the count.
int32_t GrowSeadQueryBySegment(SeadHandle_Z& grid, SeadQuery& query, const Segment& segment);

/// Appends one node as a collected result (overlap 1) when there is room, marking it.
void PushSeadQueryNode(SeadQuery& query, Node_Z& node);
/// The same, leaving the overlap word of the new result as it was in the buffer.
void PushSeadQueryNodeKeepOverlap(SeadQuery& query, Node_Z& node);

/// Clears the query's mark bit in every collected node and sets the count to 0. next is left
/// as it is: a caller that reuses the record sets it back to results.
void ClearSeadQueryMarks(SeadQuery& query);
