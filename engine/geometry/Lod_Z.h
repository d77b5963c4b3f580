#pragma once

#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/Sphere.h"
#include "engine/scene/NodeObject_Z.h"

#include <vector>

/// A level-of-detail mesh (object type 5). This form holds what the movers ask of it: its
/// list of named spheres ("DURL", "DUR_ADD", "COLLECT", "STRENGTH"...) in the mesh's space.
/// Its levels and their loading belong to the graphics resources. Owned by the class manager;
/// main thread.
class Lod_Z : public NodeObject_Z {
public:
    struct NamedSphere {
        Sphere sphere;
        NameKey_Z key = 0;
    };

    Lod_Z();
    /// The first sphere of that name key.
    bool FindNamedSphere(uint32_t key, Sphere& out) const override;

    std::vector<NamedSphere> namedSpheres;
};
