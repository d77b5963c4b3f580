/*
 * Sorts first because std::unique drops only neighbouring repeats: 7, 3, 7 becomes 3, 7 and the
 * answer is 2.
 */
#include "worldgen/terrain/SortUnique.h"

#include <algorithm>

int32_t SortUnique(int32_t count, uint32_t* ids)
{
    if (count <= 0)
        return 0;
    std::sort(ids, ids + count);
    return static_cast<int32_t>(std::unique(ids, ids + count) - ids);
}
