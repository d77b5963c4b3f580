#pragma once

#include <cstdint>

/// The segment (keys i - 1 and i) whose times hold t, searched forward from the cursor; the key
/// count n when none from the cursor on does, so that a time before the cursor's segment runs to
/// the end. Equal key times make a segment that no time selects.
template <class Key, class TimeOf>
uint32_t KeyTrack_FindSegment(const Key* keys, uint32_t n, uint32_t cursor, float t, TimeOf timeOf)
{
    if (n <= 1)
        return n;
    uint32_t i = cursor < 1 ? 1 : (cursor > n ? n : cursor);
    while (i < n && !(timeOf(keys[i - 1]) <= t && t < timeOf(keys[i])))
        ++i;
    return i;
}
