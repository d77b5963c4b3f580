#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/render/Vertex2D.h"

#include <cstdint>

class Fonts_Z;
class Renderer_Z;
class Viewport_Z;

/// The draw context of a HUD page or dialog that every 2-D primitive (Graphics2D_G.h) receives:
/// the renderer it draws through, its base depth, its current font and its layer, and two scratch
/// vertex arrays that the polygon primitives reuse from call to call. Owned by its page; main
/// thread; positions in the page's canvas units.
struct DrawList2D {
    /// The ring that the polygon primitives build and clip in place.
    DynArray_Z<Vertex2D, 32> scratchPolygon;
    /// One ear at a time while a polygon is filled.
    DynArray_Z<Vertex2D, 32> scratchTriangles;
    /// The renderer's viewport record the context draws into (its pixel size is read by pages).
    Viewport_Z* viewport = nullptr;
    int32_t reservedCount = 4;
    Renderer_Z* renderer = nullptr;
    /// Every primitive draws at this depth plus its own offset; a smaller depth is nearer.
    float baseDepth = 0.05f;
    const Fonts_Z* font = nullptr;
    /// 1 when the current font was selected as the big font, even when it was not found.
    int32_t bigFont = 0;
    uint16_t layer = 0;
};

/// Sets a fresh context up as a page does at creation: the renderer's first viewport, base depth
/// 0.05, reserved count 4, the big font selected, layer 0.
void InitDrawList2D(DrawList2D& context, Renderer_Z& renderer);
