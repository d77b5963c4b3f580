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

    // The collision queries (Surface_Z_Collide.cpp). Masks: a patch takes part when its material's
    // collision mask shares a bit with the include mask's low word and none with the exclude
    // mask's; include low 0x200 tests the wires, include high 0x20 the path curves (contacts),
    // include high 0x20000 stops at the first accepted hit or contact, exclude high 0x1 skips the
    // patches, and exclude low 0x200 with exclude high 0x1 asks for nothing.
    /// The segment cast: the nearest patch or wire hit goes into the caller's record when that
    /// holds none or a farther one (kind the material's mask or 0x200 for a wire, element the
    /// patch or wire number); true when this surface recorded a hit.
    bool Collide(const ObjectTestArgs& args) override;
    /// The sphere's contacts with the wires (horizontal tests, value 1e10), the patches and the
    /// path curves (kind their contact kind with bit 0, the curve number in extra word 2), taken
    /// into the world; true when contacts were added.
    bool CollideBox(const ObjectTestArgs& args) override;
    /// The moving sphere (a Segment with its radius) against the wires and the patches, recorded
    /// as the cast records.
    bool CollideQueryA(const ObjectTestArgs& args) override;
    /// The patches' world triangles that reach into the sphere, rebuilt per patch only when the
    /// node matrix's hash changes; each carries the material's mask.
    int32_t CollectTriangles(const Mat4x4& world, const Sphere& within, uint64_t include, uint64_t exclude,
                             uint32_t owner, int32_t limit, std::vector<EnvironmentTriangle>& out) const override;
    /// The point of the path curves nearest to the segment within reach of it (world space).
    bool FindNearestCurvePoint(Node_Z& node, ObjectDatas_Z* datas, const Segment& segment,
                               CurvePointResult& out) override;
    /// Path curve k through the matrix, measured as a polyline of the collision subdivision's
    /// chords: the length from its start to the parameter t, with the curve's point at t in out
    /// (end B when t reaches the end). 0 and out untouched for an unknown curve.
    float CurveLengthAt(const Mat4x4& matrix, uint32_t curve, float t, Vec3f& out) const;
    /// The parameter at which path curve k has the length s, with the point there; 1 and end B
    /// beyond its length. 0 and out untouched for an unknown curve.
    float CurveParamAtLength(const Mat4x4& matrix, uint32_t curve, float s, Vec3f& out) const;
    /// The point carried by the face's collision triangles of a moving (scrolling) material: the
    /// direction the face's texture runs along; false when it has none.
    bool GetPatchCorners(uint32_t face, Vec3f& out) const;
    /// Replaces the cell grid (the grid builder's; null for none).
    void SetCellGrid(std::unique_ptr<SurfaceCellGrid> grid) { cellGrid = std::move(grid); }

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
    /// Calls visit(patch) for each candidate patch of the grid's last query (every patch
    /// without a grid), until it answers false.
    template <class Visit>
    void ForEachCandidate(bool gridQueried, Visit&& visit) const;
    int32_t CollectPatchTriangles(uint16_t patch, const Mat4x4& world, const Sphere& within, uint32_t owner,
                                  int32_t limit, std::vector<EnvironmentTriangle>& out) const;

    std::unique_ptr<SurfaceCellGrid> cellGrid;
    uint16_t unusedBackReference = kNotCached;
};
