/*
 * Serialises a surface by walking its arrays in one fixed order, with the cell grid last because
 * it is optional. Each top-level array is led by its 32-bit count, while the arrays inside a face
 * are written bare, their size being part of the layout. The small writers here cover the shapes
 * that recur, and WriteSurfacePayload alone decides the order.
 */
#include "tools/payloads/SurfacePayload.h"

#include "engine/geometry/Surface_Z.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/io/StoredMaths.h"

namespace {

void WriteSphere(ByteWriter& w, const Sphere& s)
{
    for (float value : {s.centre.x, s.centre.y, s.centre.z, s.radius})
        w.WriteF32(value);
}

// Writes no count. For the arrays that can vary in length, the caller has to write it first.
template <class Container>
void WriteU16s(ByteWriter& w, const Container& values)
{
    for (uint16_t value : values)
        w.WriteU16(value);
}

// Writes the members one by one instead of copying the struct, so padding or a new order of
// members in memory does not alter the output.
void WriteFace(ByteWriter& w, const SurfaceFace& f)
{
    w.WriteU16(f.flags);
    w.WriteU16(f.conditionList);
    WriteU16s(w, f.edges);
    w.WriteU32(f.storedWord12);
    WriteSphere(w, f.sphere);
    for (float value : f.normalCone)
        w.WriteF32(value);
    for (float value : f.box)
        w.WriteF32(value);
    w.WriteBytes(f.reserved, sizeof(f.reserved));
    WriteU16s(w, f.colours);
    WriteU16s(w, f.normals);
    WriteU16s(w, f.texCoords);
    WriteU16s(w, f.texCoords2);
    // A constant goes out for each face, whatever the surface in memory holds.
    w.WriteU16(SurfaceFace::kNotCached);
    w.WriteU16(f.reserved2);
    w.WriteU32(f.materialReference.Value());
}

// Each curve takes 32 bytes: four floats for the sphere and four words.
void WriteCurves(ByteWriter& w, const DynArray_Z<SurfaceCurve, 8>& curves)
{
    w.WriteU32(curves.GetCount());
    for (const SurfaceCurve& c : curves) {
        WriteSphere(w, c.sphere);
        w.WriteU32(c.flags);
        w.WriteU32(c.contactKind);
        w.WriteU32(c.carried);
        w.WriteU32(c.edge);
    }
}

void WriteVectors(ByteWriter& w, const DynArray_Z<Vec3f, 8>& vectors)
{
    w.WriteU32(vectors.GetCount());
    for (const Vec3f& v : vectors)
        WriteVec3(w, v);
}

} // namespace

void WriteSurfacePayload(ByteWriter& w, const Surface_Z& s)
{
    WriteVectors(w, s.points);
    w.WriteU32(s.attributes.GetCount());
    for (const PointAttribute& a : s.attributes)
        for (uint32_t word : a.words)
            w.WriteU32(word);
    WriteCurves(w, s.wireCurves);
    WriteCurves(w, s.pathCurves);
    w.WriteU32(s.faces.GetCount());
    for (const SurfaceFace& f : s.faces)
        WriteFace(w, f);
    w.WriteU32(s.corners.GetCount());
    for (const SurfaceEdge& e : s.corners)
        WriteU16s(w, std::initializer_list<uint16_t>{e.endA, e.endB, e.controlA, e.controlB});
    WriteVectors(w, s.normals);
    WriteVectors(w, s.colours);
    w.WriteU32(s.texCoords.GetCount());
    for (const Vec2f& t : s.texCoords) {
        w.WriteF32(t.x);
        w.WriteF32(t.y);
    }
    w.WriteU32(s.conditions.GetCount());
    WriteU16s(w, s.conditions);
    w.WriteU32(s.curveTree.GetCount());
    for (const CurveTreeNode& n : s.curveTree) {
        WriteSphere(w, n.sphere);
        w.WriteU32(n.flags);
        // Narrowed to 16 bits; a value of -1 would be stored as 0xFFFF.
        w.WriteU16(static_cast<uint16_t>(n.first));
        w.WriteU16(static_cast<uint16_t>(n.second));
        w.WriteU32(n.carried[0]);
        w.WriteU32(n.carried[1]);
    }
    const SurfaceCellGrid* grid = s.GetCellGrid();
    // The flag is a single byte, and when it is 0 the payload ends with it.
    w.WriteU8(grid ? 1 : 0);
    if (!grid)
        return;
    w.WriteU32(grid->cells.GetCount());
    for (const SurfaceCellGrid::Cell& cell : grid->cells) {
        // The first index comes before the count here, the reverse of the cells in a zone payload.
        w.WriteU16(cell.first);
        w.WriteU16(cell.count);
    }
    w.WriteU32(grid->faces.GetCount());
    WriteU16s(w, grid->faces);
    w.WriteBytes(grid->parameters, sizeof(grid->parameters));
    w.WriteU32(grid->coveredFaces);
}
