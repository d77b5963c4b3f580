/*
 * Replaces a surface's contents with a stored payload, in whole or not at all. Load reads into a
 * local Payload, whose Read takes the lists in stored order through the small record readers above
 * it. IndicesHold then checks indices across the lists, which is possible only once all of them
 * are in. After both steps succeed, the surface leaves its cache and takes over the lists; a
 * failure before that leaves the surface as it was.
 */
#include "engine/geometry/Surface_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/StoredArray.h"
#include "engine/io/StoredMaths.h"

#include <utility>

namespace {

Sphere ReadSphere(ByteReader& r)
{
    Sphere s;
    s.centre.x = r.ReadF32();
    s.centre.y = r.ReadF32();
    s.centre.z = r.ReadF32();
    s.radius = r.ReadF32();
    return s;
}

// N comes from the array passed in, so a field's declared size decides how many words are taken
// from the stream.
template <size_t N>
void ReadU16s(ByteReader& r, uint16_t (&out)[N])
{
    for (uint16_t& value : out)
        value = r.ReadU16();
}

template <size_t N>
void ReadF32s(ByteReader& r, float (&out)[N])
{
    for (float& value : out)
        value = r.ReadF32();
}

SurfaceFace ReadFace(ByteReader& r)
{
    // Fields are taken in stored order and each read moves the cursor, so even a value that is
    // dropped must be read, or every field after it would shift.
    SurfaceFace f;
    f.flags = r.ReadU16();
    f.conditionList = r.ReadU16();
    ReadU16s(r, f.edges);
    f.storedWord12 = r.ReadU32();
    f.sphere = ReadSphere(r);
    ReadF32s(r, f.normalCone);
    ReadF32s(r, f.box);
    r.ReadBytes(f.reserved, sizeof(f.reserved));
    ReadU16s(r, f.colours);
    ReadU16s(r, f.normals);
    ReadU16s(r, f.texCoords);
    ReadU16s(r, f.texCoords2);
    r.ReadU16();                    // the stored cache slot: no cache holds a face just read
    f.cacheSlot = SurfaceFace::kNotCached;
    f.reserved2 = r.ReadU16();
    f.materialReference = Handle_Z(r.ReadU32());
    return f;
}

SurfaceCurve ReadCurve(ByteReader& r)
{
    SurfaceCurve c;
    c.sphere = ReadSphere(r);
    c.flags = r.ReadU32();
    c.contactKind = r.ReadU32();
    c.carried = r.ReadU32();
    c.edge = r.ReadU32();
    return c;
}

CurveTreeNode ReadTreeNode(ByteReader& r)
{
    CurveTreeNode n;
    n.sphere = ReadSphere(r);
    n.flags = r.ReadU32();
    // Read as unsigned and turned into a signed index: a stored 0xFFFF becomes -1.
    n.first = static_cast<int16_t>(r.ReadU16());
    n.second = static_cast<int16_t>(r.ReadU16());
    n.carried[0] = r.ReadU32();
    n.carried[1] = r.ReadU32();
    return n;
}

} // namespace

/// Everything a surface payload holds, read aside before it replaces the surface's own.
struct Surface_Z::Payload {
    PointList points;
    AttributeList attributes;
    DynArray_Z<SurfaceCurve, 8> wireCurves;
    DynArray_Z<SurfaceCurve, 8> pathCurves;
    DynArray_Z<SurfaceFace, 8> faces;
    DynArray_Z<SurfaceEdge, 8> corners;
    DynArray_Z<Vec3f, 8> normals;
    DynArray_Z<Vec3f, 8> colours;
    DynArray_Z<Vec2f, 8> texCoords;
    DynArray_Z<uint16_t, 32> conditions;
    DynArray_Z<CurveTreeNode, 8> curveTree;
    std::unique_ptr<SurfaceCellGrid> cellGrid;

    bool Read(ByteReader& r)
    {
        // The chain stops at the first list that fails, so no later list is read from a misplaced
        // cursor. Its order is the stored order and can't be rearranged.
        const bool lists =
            ReadPointLists(r, points, attributes) && ReadStreamArray(r, wireCurves, sizeof(SurfaceCurve), ReadCurve) &&
            ReadStreamArray(r, pathCurves, sizeof(SurfaceCurve), ReadCurve) &&
            ReadStreamArray(r, faces, SurfaceFace::kStoredBytes, ReadFace) &&
            ReadStreamArray(r, corners, sizeof(SurfaceEdge),
                            [](ByteReader& c) {
                                SurfaceEdge e;
                                e.endA = c.ReadU16();
                                e.endB = c.ReadU16();
                                e.controlA = c.ReadU16();
                                e.controlB = c.ReadU16();
                                return e;
                            }) &&
            ReadStreamArray(r, normals, sizeof(Vec3f), ReadVec3) && ReadStreamArray(r, colours, sizeof(Vec3f), ReadVec3) &&
            ReadStreamArray(r, texCoords, sizeof(Vec2f),
                            [](ByteReader& c) {
                                // u is read in a statement of its own because C++ leaves the order
                                // of constructor arguments open; two reads inside the parentheses
                                // could swap u and v.
                                const float u = c.ReadF32();
                                return Vec2f(u, c.ReadF32());
                            }) &&
            ReadStreamArray(r, conditions, 2, [](ByteReader& c) { return c.ReadU16(); }) &&
            ReadStreamArray(r, curveTree, sizeof(CurveTreeNode), ReadTreeNode);
        if (!lists)
            return false;
        // The flag counts only once the reader reports no failure; a short payload ends here
        // instead of passing for one with or without a grid.
        const uint8_t hasGrid = r.ReadU8();
        if (r.Failed())
            return false;
        if (hasGrid != 0) {
            cellGrid = std::make_unique<SurfaceCellGrid>();
            if (!CellGrid_Read(r, *cellGrid))
                return false;
        }
        return true;
    }

    // Checks a face's four corner indices against one list. With a count of 4, index 3 passes and
    // 4 fails; with a count of 0 any index passes.
    static bool CornersHold(const uint16_t (&indices)[4], uint32_t count)
    {
        for (uint16_t i : indices)
            if (count > 0 && i >= count)
                return false;
        return true;
    }

    /// The indices that the surface follows name entries of their lists.
    bool IndicesHold() const
    {
        for (const SurfaceEdge& e : corners)
            for (uint16_t p : {e.endA, e.endB, e.controlA, e.controlB})
                if (p >= points.GetCount())
                    return false;
        // A conditionList of 0 skips the condition check. Otherwise it is the position of a count
        // word, with the list's words behind it: among 10 words, a list at 6 leaves 10 - 6 - 1 =
        // 3, so its count may be at most 3. The position is tested first, which keeps that
        // subtraction from going below zero.
        for (const SurfaceFace& f : faces) {
            for (uint16_t e : f.edges)
                if (e >= corners.GetCount())
                    return false;
            // An empty attribute list leaves its corners at their neutral values.
            if (!CornersHold(f.texCoords, texCoords.GetCount()) || !CornersHold(f.texCoords2, texCoords.GetCount()) ||
                !CornersHold(f.normals, normals.GetCount()) || !CornersHold(f.colours, colours.GetCount()))
                return false;
            // A condition list's count and its bit numbers lie within the words.
            if (f.conditionList != 0 && (f.conditionList >= conditions.GetCount() ||
                                         conditions.GetCount() - f.conditionList - 1 < conditions[f.conditionList]))
                return false;
        }
        for (const auto* curves : {&wireCurves, &pathCurves})
            for (const SurfaceCurve& c : *curves)
                if (c.edge >= corners.GetCount())
                    return false;
        if (cellGrid) {
            for (uint16_t face : cellGrid->faces)
                if (face >= faces.GetCount())
                    return false;
        }
        return true;
    }
};

bool Surface_Z::Load(ByteReader& cursor)
{
    Payload payload;
    if (!payload.Read(cursor)) {
        LogReadFailure("surface payload", cursor);
        return false;
    }
    if (!payload.IndicesHold()) {
        LogF(kLogChannel, 0, ">? surface payload: an index names no entry of its list (read up to byte %zu)",
             cursor.Position());
        return false;
    }
    // Comes after both checks, so a rejected payload does not detach the surface, and before the
    // moves, while the old faces and their cache slots are still in place.
    DetachFromCache();
    points = std::move(payload.points);
    attributes = std::move(payload.attributes);
    wireCurves = std::move(payload.wireCurves);
    pathCurves = std::move(payload.pathCurves);
    faces = std::move(payload.faces);
    corners = std::move(payload.corners);
    normals = std::move(payload.normals);
    colours = std::move(payload.colours);
    texCoords = std::move(payload.texCoords);
    conditions = std::move(payload.conditions);
    curveTree = std::move(payload.curveTree);
    // Frees the previous grid; a payload without one leaves the pointer null.
    cellGrid = std::move(payload.cellGrid);
    return true;
}
