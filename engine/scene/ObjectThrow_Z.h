#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/Vec3f.h"
#include "engine/scene/ObjectMove_Z.h"

#include <cstdint>

class Node_Z;

/// A mover for thrown objects. This form holds what the vehicle mover's placement reads: the
/// placement and position operations, the second flag word, the object the mover stands on and
/// its target slot; the throw itself belongs to the physics code. Created by the class manager;
/// main thread; world units.
class ObjectThrow_Z : public ObjectMove_Z {
public:
    /// Bit of the second flag word: the mover is placed as a thrown object.
    static constexpr uint32_t kSecondThrown = 0x8;

    /// Places the node: here at p through SetPosition with the mode; fallback, pointer and
    /// value are for the movers that override it.
    virtual void PlaceAt(const Vec3f& p, const Vec3f& fallback, void* pointer, float value, int32_t mode);
    /// Puts the mover's node at the position (the mode is for the movers that override it).
    virtual void SetPosition(const Vec3f& position, int32_t mode);
    /// The handle of target slot index: none here.
    virtual Handle_Z GetTargetHandle(int32_t index);

    /// The object of target slot 0, kept once it resolves (asked again while it does not).
    BaseObject_Z* GetCachedTarget();
    Node_Z* GetNode() const;

    uint32_t secondFlags = 0;
    Handle_Z support;               ///< the object the mover stands on
    float throwFields[6] = {};

private:
    Handle_Z cachedTarget;
};
