#include "engine/scene/AnimNameTable.h"

int32_t AnimNameTable::IndexOf(NameKey_Z key)
{
    const int32_t found = Find(key);
    return found >= 0 ? found : static_cast<int32_t>(keys.Add(key));
}

int32_t AnimNameTable::Find(NameKey_Z key) const
{
    for (uint32_t i = 0; i < keys.GetCount(); ++i)
        if (keys[i] == key)
            return static_cast<int32_t>(i);
    return -1;
}
