/*
 * Hands out the stored ids newest first, with 0 meaning that none is left, and drops the oldest
 * when full.
 */
#include "net/ComWorldClt_Z.h"

uint32_t ComWorldClt_Z::NextObjectId()
{
    const uint16_t head = freeIds.Head();
    if (head == 0)
        return 0;
    const uint32_t id = freeIds[head];
    freeIds.Free(head);
    return id;
}

void ComWorldClt_Z::AddFreeObjectId(uint32_t id)
{
    if (freeIds.Count() >= kMaxFreeIds)
        freeIds.Free(freeIds.Tail());
    const uint16_t index = freeIds.Take();
    if (index != 0)
        freeIds[index] = id;
}
