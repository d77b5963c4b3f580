#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

// The registries of live items that item classes keep: entries in order of registration, each
// once; removing one shifts the later ones down, and the storage goes when the last one leaves.
// Main thread.

template <class T, uint32_t Step>
void RegisterItem(DynArray_Z<T*, Step>& list, T* entry)
{
    for (T* present : list)
        if (present == entry)
            return;
    list.Add(entry);
}

template <class T, uint32_t Step>
void UnregisterItem(DynArray_Z<T*, Step>& list, const T* entry)
{
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        if (list[i] == entry) {
            list.RemoveAt(i);
            break;
        }
    if (list.GetCount() == 0)
        list.Free();
}
