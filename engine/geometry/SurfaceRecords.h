#pragma once

#include "engine/geometry/CellGrid.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Sphere.h"

#include <cstdint>

class Material_Z;

/// An edge of the surface's patches (its corner record): a cubic Bezier curve through four of
/// the surface's points, from end A over the control next to A and the control next to B to end
/// B. The face flags choose which end starts the edge.
struct SurfaceEdge {
    uint16_t endA;
    uint16_t endB;
    uint16_t controlA;
    uint16_t controlB;
};

static_assert(sizeof(SurfaceEdge) == 8);

/// A face of a surface: one bicubic Bezier patch bounded by four edges. Stored as 176 bytes;
/// the material is a native field here, filled by the post-link pass.
struct SurfaceFace {
    static constexpr uint16_t kTriangle = 0x1;     ///< stored as a triangle; still drawn with four edges
    static constexpr uint16_t kNotCached = 0xFFFF;
    static constexpr size_t kStoredBytes = 176;

    /// Bit 1 + k: edge k starts at its end B.
    bool Reversed(int edge) const { return (flags >> (1 + edge) & 1) != 0; }

    uint16_t flags = 0;
    uint16_t conditionList = 0;             ///< index in the condition words; 0 for none
    uint16_t edges[4] = {};                 ///< corner records of corners 0 to 3
    uint32_t storedWord12 = 0;              ///< the stored word of the material slot, kept as read
    Sphere sphere;
    float normalCone[8] = {};
    /// Three rows {axis x, y, z, centre coordinate}, then the half extents and one float.
    float box[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    uint8_t reserved[8] = {};
    uint16_t colours[4] = {};
    uint16_t normals[4] = {};
    uint16_t texCoords[4] = {};
    uint16_t texCoords2[4] = {};
    uint16_t cacheSlot = kNotCached;        ///< the collision surface cache's slot, or kNotCached
    uint16_t reserved2 = 0;
    Handle_Z materialReference;             ///< a material animation; its name key until linked
    Material_Z* material = nullptr;         ///< draws and collides the face; its texture transform maps the texture
};

/// A curve of a surface (a wire or a path), shaped by one edge. 32 bytes stored, of which one
/// word is carried unread.
struct SurfaceCurve {
    Sphere sphere;
    uint32_t flags;
    uint32_t contactKind;
    uint32_t carried;
    uint32_t edge;
};

static_assert(sizeof(SurfaceCurve) == 32);

/// A node of the sphere tree over the wire curves.
struct CurveTreeNode {
    Sphere sphere;
    uint32_t flags;
    int16_t first;
    int16_t second;
    uint32_t carried[2];
};

static_assert(sizeof(CurveTreeNode) == 32);
