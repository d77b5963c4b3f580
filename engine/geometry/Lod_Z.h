#pragma once

#include "engine/geometry/MeshRecords.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Sphere.h"
#include "engine/scene/HandleList.h"
#include "engine/scene/NodeObject_Z.h"

/// A level-of-detail mesh (object type 5): a list of level objects, finest first, with its own
/// collision spheres and boxes. A sphere's id is the name key of its name, which is how the movers
/// find their probe spheres ("DURL", "DUR_ADD", "COLLECT", "STRENGTH"). Choosing and drawing a
/// level belong to the graphics resources. Owned by the class manager; main thread.
class Lod_Z : public NodeObject_Z {
public:
    static constexpr uint32_t kFlagLod = 0x40;

    Lod_Z();
    /// Reads the chunk after the key part: spheres, boxes, the three factors, level keys, extra
    /// key, the two table words and the attached key. False, logged and unchanged when the bytes
    /// run short or a table is present (tables are not read yet).
    bool Load(ByteReader& cursor) override;
    /// Level, extra and attached name keys become handles (null when unknown).
    void LinkHandles() override;
    /// Empties spheres, boxes and levels; factors back to 0, 0 and 1; no extra or attached object.
    void Minimize() override;
    /// The object, then its levels, extra and attached objects not yet marked.
    bool Mark() override;
    /// The first sphere whose id is that name key.
    bool FindNamedSphere(uint32_t key, Sphere& out) const override;
    bool NextCollisionSphere(uint32_t& cursor, uint32_t include, uint32_t exclude, Sphere& out) const override;
    bool NextCollisionBox(uint32_t& cursor, uint32_t include, uint32_t exclude, OrientedBox& out) const override;

    DynArray_Z<CollisionSphere, 8> spheres;
    DynArray_Z<CollisionBox, 8> boxes;
    float nearFade = 0.0f;
    float cullFactor = 0.0f;
    float levelDistance = 1.0f;
    HandleList levels;
    Handle_Z extra;
    Handle_Z attached;
};
