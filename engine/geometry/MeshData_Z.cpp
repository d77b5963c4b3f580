/*
 * Loads, copies and streams the per-object data of a mesh and records the pass words of its
 * materials. Load and Clone fill the object, while the two stream methods pass requests and states
 * between the material list and the base class. Clone deep-copies the arrays, so the tables of the
 * copy can change without touching the source.
 */
#include "engine/geometry/MeshData_Z.h"

#include "engine/geometry/Mesh_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/CopyHandleList.h"
#include "engine/scene/Material_Z.h"

#include <cstring>
#include <utility>

namespace {

// Copies the elements as raw bytes, so T must be a plain record that owns nothing. An empty source
// empties the target and skips memcpy, whose pointers must be valid even for zero bytes.
template <class T, uint32_t Step>
void CopyArray(DynArray_Z<T, Step>& target, const DynArray_Z<T, Step>& source)
{
    target.SetCount(source.GetCount(), false);
    if (source.GetCount() > 0)
        std::memcpy(static_cast<void*>(target.GetArray()), source.GetArray(), source.GetCount() * sizeof(T));
}

// Each level is copied field by field, because its offsets are an array that needs CopyArray. The
// resize also drops levels the target had beyond the source's.
void CopyDamage(MeshDamageData& target, const MeshDamageData& source)
{
    target.records.resize(source.records.size());
    for (size_t i = 0; i < source.records.size(); ++i) {
        target.records[i].key = source.records[i].key;
        target.records[i].vertexFormat = source.records[i].vertexFormat;
        target.records[i].vertexCount = source.records[i].vertexCount;
        CopyArray(target.records[i].offsets, source.records[i].offsets);
    }
    CopyArray(target.tree, source.tree);
    CopyArray(target.positions, source.positions);
    CopyArray(target.vertexSlots, source.vertexSlots);
    CopyArray(target.slots, source.slots);
}

} // namespace

bool MeshData_Z::Load(ByteReader& cursor)
{
    const uint32_t word = cursor.ReadU32();
    // The lists are read into a local and moved in only after everything succeeded, which keeps
    // the old flags and lists on failure.
    MeshSilhouetteData read;
    if (cursor.Failed() || !read.Read(cursor)) {
        LogF(kLogChannel, 0, ">? mesh data %08X: a silhouette list runs past the bytes or names no element (byte %zu)",
             GetNameKey(), cursor.Position());
        return false;
    }
    SetFlags(word);
    silhouette = std::move(read);
    return true;
}

void MeshData_Z::CopyArrays(const MeshData_Z& source)
{
    silhouette.CopyFrom(source.silhouette);
}

void MeshData_Z::FindSilhouetteEdges(const Vec3f& direction, DynArray_Z<uint32_t, 8>& out, uint32_t capacity)
{
    silhouette.FindEdges(direction, out, capacity);
}

BaseObject_Z* MeshData_Z::RequestStream(float priority)
{
    // The answers of the materials are ignored; handles that resolve to nothing are passed over.
    for (const Handle_Z handle : materials)
        if (BaseObject_Z* object = handle.Get())
            object->RequestStream(priority);
    return PointsDatas_Z::RequestStream(priority);
}

uint32_t MeshData_Z::GetStreamState()
{
    if (materials.GetCount() == 0)
        return PointsDatas_Z::GetStreamState();
    // States are merged with OR, so one material's bits show in the result whatever the others
    // report. A null handle adds nothing, but a handle that is set and no longer resolves adds
    // kStreamStale.
    uint32_t state = kStreamReady;
    for (const Handle_Z handle : materials) {
        if (handle.IsNull())
            continue;
        BaseObject_Z* object = handle.Get();
        state |= object ? object->GetStreamState() : kStreamStale;
    }
    return state;
}

void MeshData_Z::Clone(Handle_Z& out, Handle_Z owner)
{
    ClassManager_Z* classes = gData.classManager;
    if (!classes)
        return;
    out = classes->NewObject(NameKeyOf("MeshData_Z"), GetNameKey());
    auto* copy = dynamic_cast<MeshData_Z*>(out.Get());
    if (!copy)
        return;
    // The new object must already be in out here, as the base copy is handed that handle.
    ObjectDatas_Z::Clone(out, owner);
    copy->CopyArrays(*this);
    copy->counters[0] = counters[0];
    copy->counters[1] = counters[1];
    CopyHandleList(copy->materials, materials);
    CopyHandleList(copy->boundMaterials, boundMaterials);
    CopyArray(copy->materialTable, materialTable);
    CopyDamage(copy->damage, damage);
}

Material_Z* MeshData_Z::FindMaterial(const Mesh_Z& mesh, NameKey_Z key, uint32_t passWord)
{
    // Counting down makes the last match win, and the test before the decrement lets the unsigned
    // index stop at 0.
    for (uint32_t i = mesh.materials.GetCount(); i-- > 0;) {
        auto* material = dynamic_cast<Material_Z*>(mesh.materials[i].Get());
        if (!material || material->GetNameKey() != key)
            continue;
        // A match at index 4 with a table of 2 entries grows it to 5. Without a match the table is
        // not touched.
        if (materialTable.GetCount() <= i)
            materialTable.SetCount(i + 1, false, 0u);
        materialTable[i] = passWord;
        return material;
    }
    return nullptr;
}

bool MeshData_Z::QueryC() const
{
    return false;
}
