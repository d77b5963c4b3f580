#pragma once

#include "engine/geometry/MeshDamageData.h"
#include "engine/geometry/MeshSilhouetteData.h"
#include "engine/geometry/PointsDatas_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/scene/HandleList.h"

#include <cstdint>

class Material_Z;
class Mesh_Z;
class VertexBuffer_Z;

/// The per-object data of a mesh: its silhouette lists (read from its payload), the objects whose
/// data it uses (its material list), the per-pass words of its materials and the damage
/// deformation tables of its instances. Owned by the class manager; main thread.
class MeshData_Z : public PointsDatas_Z {
public:
    /// Reads the data flag word and the silhouette lists. False, logged and unchanged when the
    /// bytes run short or an index names no element.
    bool Load(ByteReader& cursor) override;
    /// The silhouette lists become copies of the source's, facing values 0.
    void CopyArrays(const MeshData_Z& source);
    /// The silhouette edges seen along direction, appended to out up to capacity entries.
    void FindSilhouetteEdges(const Vec3f& direction, DynArray_Z<uint32_t, 8>& out, uint32_t capacity);

    /// Asks each object of the material list for its data; answers as the base.
    BaseObject_Z* RequestStream(float priority) override;
    /// 1 combined with the state of each object of the material list (the base state for an
    /// empty list).
    uint32_t GetStreamState() override;
    /// A new "MeshData_Z" under this name carrying this data's base values and instance data.
    void Clone(Handle_Z& out, Handle_Z owner) override;

    /// The last material of the mesh's material list with that name key; its word of the pass
    /// record is stored at the material's index of the material table (grown with zeros).
    /// Null when none matches.
    Material_Z* FindMaterial(const Mesh_Z& mesh, NameKey_Z key, uint32_t passWord);
    /// Always false for mesh data.
    virtual bool QueryC() const;

    MeshSilhouetteData silhouette;
    HandleList materials;
    DynArray_Z<uint32_t, 8> materialTable;
    /// Per material of the mesh's list, the material this instance draws in its place (null
    /// where none): a vehicle's own light and livery materials.
    HandleList boundMaterials;
    MeshDamageData damage;
    /// The instance's own morph target (drawn at full weight; null: none) and the weight of the
    /// mesh's first morph target otherwise.
    VertexBuffer_Z* morphBuffer = nullptr;
    float morphWeight = 0.0f;
};
