#pragma once

#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/collision/OrientedBox.h"

#include <cstdint>

class BoneNode_Z;

/// A collision sphere or named point hung on a bone, in the bone's space. The stored form
/// carries the bone's name key where this one holds the bone (SkelLoad_Z).
struct BoneSphere_Z {
    Vec3f centre;
    float radius = 0.0f;
    uint32_t mask = 0;        ///< type and layer bits tested by the collision queries
    NameKey_Z nameKey = 0;    ///< 0 or a marker name such as "SHADOW"
    BoneNode_Z* bone = nullptr;
};

/// A collision box hung on a bone, in the bone's space.
struct BoneBox_Z {
    OrientedBox box;
    uint32_t mask = 0;
    NameKey_Z nameKey = 0;
    BoneNode_Z* bone = nullptr;
};

/// A skin's morph weight by morph name.
struct MorphWeight {
    NameKey_Z nameKey = 0;
    float weight = 0.0f;
};
