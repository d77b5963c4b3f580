/*
 * Looks up a mesh's collision shapes and materials by key, walks its shapes by mask, and estimates
 * how far a sphere reaches into it. Material lookups all go through FindMaterialIndex, so finding
 * and binding agree on which entry a key means.
 */
#include "engine/geometry/Mesh_Z.h"

#include "engine/geometry/MeshData_Z.h"
#include "engine/collision/OrientedBox.h"

bool Mesh_Z::FindNamedSphere(uint32_t key, Sphere& out) const
{
    // The cursor starts at 0, so the search covers the list from its first sphere.
    uint32_t cursor = 0;
    const CollisionSphere* named = FindElementA(cursor, key);
    if (named == nullptr)
        return false;
    out = named->sphere;
    return true;
}

bool Mesh_Z::FindNamedBox(uint32_t key, OrientedBox& out) const
{
    uint32_t cursor = 0;
    const CollisionBox* named = FindElementB(cursor, key);
    if (named == nullptr)
        return false;
    CollisionBoxToOriented(*named, out);
    return true;
}

bool Mesh_Z::NextCollisionSphere(uint32_t& cursor, uint32_t include, uint32_t exclude, Sphere& out) const
{
    return NextCollisionSphereOf(spheres, cursor, include, exclude, out);
}

bool Mesh_Z::NextCollisionBox(uint32_t& cursor, uint32_t include, uint32_t exclude, OrientedBox& out) const
{
    return NextCollisionBoxOf(boxes, cursor, include, exclude, out);
}

float Mesh_Z::MeasureSphereReach(const Sphere& sphere) const
{
    // Measured against the mesh's bounding sphere: the triangles' own test belongs with the
    // mesh's device form, and a damage amount needs no finer answer.
    const Vec3f centre(bounds[0], bounds[1], bounds[2]);
    // Positive when the spheres overlap, negative by the gap when they do not: radii 1 and 3 with
    // centres 3.5 apart give 0.5. The sphere must be in the mesh's own space, like the bounds.
    return sphere.radius + bounds[3] - (sphere.centre - centre).Length();
}

int32_t Mesh_Z::FindMaterialIndex(NameKey_Z key) const
{
    // Runs from the end, so the last of several materials with one key wins. Testing before the
    // decrement keeps the unsigned index from wrapping on an empty list.
    for (uint32_t i = materials.GetCount(); i-- > 0;)
        if (const BaseObject_Z* material = materials[i].Get(); material && material->GetNameKey() == key)
            return static_cast<int32_t>(i);
    return -1;
}

Handle_Z Mesh_Z::FindMaterial(NameKey_Z key) const
{
    const int32_t index = FindMaterialIndex(key);
    return index < 0 ? Handle_Z() : materials[static_cast<uint32_t>(index)];
}

// Stores the replacement in the instance's data under the material's index; the mesh's own list
// stays unchanged for other users.
bool Mesh_Z::BindMaterial(ObjectDatas_Z* datas, NameKey_Z key, Handle_Z replacement)
{
    auto* meshData = dynamic_cast<MeshData_Z*>(datas);
    const int32_t index = FindMaterialIndex(key);
    if (meshData == nullptr || index < 0)
        return false;
    HandleList& bound = meshData->boundMaterials;
    // The list grows only as far as needed: index 3 requires 4 entries.
    if (bound.GetCount() <= static_cast<uint32_t>(index))
        bound.SetCount(static_cast<uint32_t>(index) + 1, false, Handle_Z());
    bound[static_cast<uint32_t>(index)] = replacement;
    return true;
}
