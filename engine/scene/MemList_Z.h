#pragma once

#include "engine/kernel/EngineCheck.h"

#include <cstdint>
#include <vector>

/// Storage of records linked into lists by 16-bit indices (1-based, 0 for none): records freed
/// from a list are recycled through the container's free list, so indices stay small and stable
/// while the record lives. T carries its own links as members prev and next (u16). Several lists
/// may share one container; each list is a Chain {first, last}. Main thread.
template <class T>
class MemList_Z {
public:
    struct Chain {
        uint16_t first = 0;
        uint16_t last = 0;
        bool IsEmpty() const { return first == 0; }
    };

    static constexpr uint32_t kMaxRecords = 0xFFFF;

    /// A record holding value, linked nowhere yet.
    uint16_t Alloc(const T& value)
    {
        uint16_t index = freeHead;
        if (index != 0) {
            freeHead = At(index).next;
        } else {
            ENGINE_CHECK(records.size() < kMaxRecords, "MemList_Z past 65,535 records");
            records.push_back(value);
            index = static_cast<uint16_t>(records.size());
        }
        T& record = At(index);
        record = value;
        record.prev = 0;
        record.next = 0;
        return index;
    }

    /// Returns an unlinked record to the free list.
    void Free(uint16_t index)
    {
        At(index).prev = 0;
        At(index).next = freeHead;
        freeHead = index;
    }

    void PushFront(Chain& chain, uint16_t index)
    {
        T& record = At(index);
        record.prev = 0;
        record.next = chain.first;
        if (chain.first != 0)
            At(chain.first).prev = index;
        else
            chain.last = index;
        chain.first = index;
    }

    void PushBack(Chain& chain, uint16_t index)
    {
        T& record = At(index);
        record.next = 0;
        record.prev = chain.last;
        if (chain.last != 0)
            At(chain.last).next = index;
        else
            chain.first = index;
        chain.last = index;
    }

    /// Takes the record out of the chain; it stays allocated.
    void Unlink(Chain& chain, uint16_t index)
    {
        T& record = At(index);
        if (record.prev != 0)
            At(record.prev).next = record.next;
        else
            chain.first = record.next;
        if (record.next != 0)
            At(record.next).prev = record.prev;
        else
            chain.last = record.prev;
        record.prev = 0;
        record.next = 0;
    }

    T& At(uint16_t index) { return records[index - 1u]; }
    const T& At(uint16_t index) const { return records[index - 1u]; }

private:
    std::vector<T> records;
    uint16_t freeHead = 0;
};
