#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

class VertexBuffer_Z;

/// A range of a geometry page: start vertex, vertex count (the geometry and its two join copies)
/// and the geometry id of the ribbon-trail record it holds.
struct FxGeometryRange {
    int32_t start = 0;
    int32_t count = 0;
    int32_t id = 0;
};

/// A page of persistent wheel-track geometry: 2048 vertices of 56 bytes, its ranges kept sorted by
/// start. Pages live as long as the effects manager.
struct FxGeometryPage {
    static constexpr int32_t kCapacity = 2048;
    static constexpr uint32_t kBytes = 114688;

    VertexBuffer_Z* buffer = nullptr;
    DynArray_Z<FxGeometryRange, 8> ranges;
    int32_t capacity = kCapacity;
};
