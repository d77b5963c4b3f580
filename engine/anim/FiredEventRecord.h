#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

/// One event fired by an animation in a frame: the event's words, the time of its key, the
/// animations of the firing player's three channels (0 when the firer has no channels) and
/// what the event belongs to. Agents read it the next frame by its index.
struct FiredEventRecord {
    int32_t code = 0;
    uint32_t a = 0;
    uint32_t b = 0;
    float c = 0.0f;
    uint32_t d = 0;
    float time = 0.0f;
    uint32_t players[3] = {0, 0, 0};
    Handle_Z skeleton;
    int32_t boneSlot = -1;
    Handle_Z node;
};

/// A fixed block of fired records and the count in use. Appends beyond the block are dropped:
/// its readers never look past its capacity.
class FiredEventList {
public:
    explicit FiredEventList(int32_t capacity) : capacity(capacity), records(new FiredEventRecord[capacity]) {}
    ~FiredEventList() { delete[] records; }
    FiredEventList(const FiredEventList&) = delete;
    FiredEventList& operator=(const FiredEventList&) = delete;

    /// The index of the appended copy, or -1 when the block is full.
    int32_t Append(const FiredEventRecord& record)
    {
        if (count >= capacity)
            return -1;
        records[count] = record;
        return count++;
    }
    const FiredEventRecord& operator[](int32_t index) const { return records[index]; }
    int32_t GetCount() const { return count; }
    int32_t GetCapacity() const { return capacity; }
    void Clear() { count = 0; }

private:
    int32_t capacity;
    FiredEventRecord* records;
    int32_t count = 0;
};
