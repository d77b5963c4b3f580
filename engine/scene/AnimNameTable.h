#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>

/// A table of channel names by name key, in order of first use: the animation manager's name
/// table, which mesh channels register their names in. Main thread.
class AnimNameTable {
public:
    /// The index of the key, appended when new.
    int32_t IndexOf(NameKey_Z key);
    /// The index of the key, or -1 when absent.
    int32_t Find(NameKey_Z key) const;
    uint32_t GetCount() const { return keys.GetCount(); }

private:
    DynArray_Z<NameKey_Z, 32> keys;
};
