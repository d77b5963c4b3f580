/*
 * Refills one handle list from another.
 */
#include "engine/scene/CopyHandleList.h"

#include <algorithm>

void CopyHandleList(HandleList& target, const HandleList& source)
{
    // Without this check, copying a list onto itself would free the source before it is read.
    if (&target == &source)
        return;
    target.Free();
    target.Realloc(std::min(source.GetCount(), HandleList::kMaxSpare));
    for (const Handle_Z handle : source)
        target.Add(handle);
}
