#pragma once

#include "engine/render/DrawState.h"

#include <cstdint>
#include <memory>

/// One viewport's draw records of one frame bank, in recording order. Emptied, never freed, at
/// every frame opening; a full list grows by kGrowth records, so a frame of the same size as the
/// last one allocates nothing.
class DrawRecordList {
public:
    static constexpr int32_t kGrowth = 2048;

    /// Copies the record to the end; its index.
    int32_t Append(const DrawRecord& record)
    {
        if (freeSlots == 0)
            Grow();
        records[count] = record;
        --freeSlots;
        return count++;
    }

    /// Gives the used records back as free slots.
    void Empty()
    {
        freeSlots += count;
        count = 0;
    }

    int32_t Count() const { return count; }
    int32_t FreeSlots() const { return freeSlots; }
    /// How many times the list took a larger array from the heap.
    uint32_t Growths() const { return growths; }
    DrawRecord& operator[](int32_t index) { return records[index]; }
    const DrawRecord& operator[](int32_t index) const { return records[index]; }

private:
    void Grow()
    {
        auto grown = std::make_unique<DrawRecord[]>(static_cast<size_t>(count) + kGrowth);
        for (int32_t i = 0; i < count; ++i)
            grown[i] = records[i];
        records = std::move(grown);
        freeSlots = kGrowth;
        ++growths;
    }

    int32_t freeSlots = 0;
    int32_t count = 0;
    uint32_t growths = 0;
    std::unique_ptr<DrawRecord[]> records;
};
