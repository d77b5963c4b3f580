/*
 * Keeps the newest hub at count - 1; when the array is full, its entries move down one place and
 * entry 0 drops out.
 */
#include "game/career/RecentHubHistory.h"

void RecentHubHistory::PushRecentEntry(int32_t key)
{
    if (count > 0 && entries[count - 1].key == key) {
        entries[count - 1].flag = 1;
        return;
    }
    if (count == kCapacity) {
        for (int32_t i = 1; i < kCapacity; ++i)
            entries[i - 1] = entries[i];
        --count;
    }
    entries[count++] = Entry{key, 1};
}

void RecentHubHistory::ClearNewestFlag()
{
    if (count > 0)
        entries[count - 1].flag = 0;
}
