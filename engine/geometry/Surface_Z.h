#pragma once

#include "engine/geometry/Points_Z.h"
#include "engine/geometry/SurfaceRecords.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"
#include "engine/physics/CollisionCacheSlots.h"

#include <cstdint>
#include <memory>

struct PatchControlNet;

/// A curved-surface resource: a Points_Z whose faces are bicubic Bezier patches bounded by
/// shared edges, with per-corner normals, colours and texture coordinates, wire and path
/// curves, condition lists, a sphere tree over the wires and an optional cell grid. The
/// collision surface cache holds tessellated faces of it in slots. Owned by the class manager;
/// main thread; object space.
class Surface_Z : public Points_Z, public CollisionCacheOwner {
public:
    static constexpr uint32_t kFlagSurface = 0x800000;
    static constexpr uint32_t kFlagBuilt = 0x02000000;

    Surface_Z();
    /// Detaches the faces still held by the collision cache.
    ~Surface_Z() override;

    /// Reads the surface payload (points, curves, faces, edges, corner attributes, condition
    /// words, curve tree, optional cell grid). Counts are checked against what is left and
    /// every index that the surface follows against its list. False, logged and unchanged on
    /// any failure.
    bool Load(ByteReader& cursor) override;
    /// The data key and every face's material reference become handles.
    void LinkHandles() override;
    /// Each face takes the material that its material animation targets (or that its reference
    /// names directly); none when the chain does not resolve.
    void PostLink() override;
    /// Frees every array and the grid, detaches the faces held by the collision cache and
    /// clears the built flag.
    void Minimize() override;
    /// Marks the surface, then the material reference of every face.
    bool Mark() override;
    /// The number of corner normals.
    uint32_t GetElementCount() const override;

    uint16_t& CacheBackReference(uint16_t subEntry) override;
    /// The point of the face's cached patch grid at (u, v); false without the grid cache.
    bool GetPatchPoint(int32_t face, float u, float v, Vec3f& out) override;

    /// The surface's holds are its wire curves: the one whose edge passes nearest the hit
    /// point (through the node's matrix) answers, with its length as a1, the length from its
    /// first end to the curve parameter t as a2, and its two ends as the candidates; no flags.
    /// A surface without wires answers as an object without holds.
    void GetHoldInfo(const Mat4x4& world, float t, const Vec3f& hitPoint, HoldInfo& out) override;

    /// Path curve i (the element records); null outside the list.
    const SurfaceCurve* GetEdge(uint32_t i) const;
    const DynArray_Z<SurfaceEdge, 8>& GetCornerTable() const { return corners; }
    uint32_t GetCornerCount() const { return corners.GetCount(); }
    const SurfaceCellGrid* GetCellGrid() const { return cellGrid.get(); }

    /// The 16 control points of a face: the rows and columns along its four edges, the inner
    /// points by the zero-twist rule, every w 1.
    void GetPatchControlNet(const SurfaceFace& face, PatchControlNet& out) const;
    /// The start point of a face's edge k (its corner k).
    Vec3f CornerPoint(const SurfaceFace& face, int k) const;

    /// For a flat face, the surface direction along which the mapped texture's first coordinate
    /// grows; false when the face has no material to map with or its texture is degenerate.
    static bool GetTextureDirection(const SurfaceFace& face, const Surface_Z& surface, Vec3f& out);

    DynArray_Z<SurfaceCurve, 8> wireCurves;
    DynArray_Z<SurfaceCurve, 8> pathCurves;
    DynArray_Z<SurfaceFace, 8> faces;
    DynArray_Z<SurfaceEdge, 8> corners;
    DynArray_Z<Vec3f, 8> normals;
    DynArray_Z<Vec3f, 8> colours;
    DynArray_Z<Vec2f, 8> texCoords;
    DynArray_Z<uint16_t, 32> conditions;
    DynArray_Z<CurveTreeNode, 8> curveTree;

private:
    struct Payload;

    void DetachFromCache();
    void FreeArrays();

    std::unique_ptr<SurfaceCellGrid> cellGrid;
    uint16_t unusedBackReference = kNotCached;
};
