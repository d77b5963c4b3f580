#pragma once

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/DynArray_Z.h"

/// The base of everything a big file can carry. Adds two operations to those of BaseObject_Z.
/// Owned by the class manager; main thread.
class ResourceObject_Z : public BaseObject_Z {
public:
    /// No effect; no class overrides it.
    virtual void SpareHook(uint32_t argument);
    /// No effect here; meshes replace their own handle list with a copy of the given one.
    virtual void SetHandleList(const DynArray_Z<Handle_Z, 32>& handles);
};
