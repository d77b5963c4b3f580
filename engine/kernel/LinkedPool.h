#pragma once

#include <cstdint>
#include <utility>
#include <vector>

/// A pooled list of records numbered from 1 (0 = none) with Index-wide links: a free list, the
/// next never-used index, a used list (new records at the head, the oldest at the tail) and its
/// count. The storage grows to capacity x 5/4 + 1 (2 at first), never past kMaxIndex records.
/// Unlike SlotPool it moves its records properly, so they may own objects. One thread at a time.
template <class T, class Index, uint32_t kMaxIndex>
class LinkedPool {
public:
    /// Takes a record (free list first, else the next unused index, growing the storage), resets
    /// it and links it at the head. 0 when kMaxIndex records are in use.
    Index Take()
    {
        uint32_t index = freeHead;
        if (index != 0) {
            freeHead = links[index - 1].next;
        } else {
            if (nextUnused >= capacity && !Grow())
                return 0;
            index = nextUnused++;
        }
        records[index - 1] = T{};
        Link& link = links[index - 1];
        link.previous = 0;
        link.next = head;
        if (head != 0)
            links[head - 1].previous = static_cast<Index>(index);
        else
            tail = static_cast<Index>(index);
        head = static_cast<Index>(index);
        ++count;
        return static_cast<Index>(index);
    }

    /// Unlinks a used record, pushes it on the free list and resets it (what it owned is released).
    void Free(Index index)
    {
        Link& link = links[index - 1];
        if (link.previous != 0)
            links[link.previous - 1].next = link.next;
        else
            head = link.next;
        if (link.next != 0)
            links[link.next - 1].previous = link.previous;
        else
            tail = link.previous;
        link.previous = 0;
        link.next = freeHead;
        freeHead = index;
        records[index - 1] = T{};
        --count;
    }

    /// Empties the list: every record reset, next unused back to 1. releaseStorage frees it too.
    void Clear(bool releaseStorage)
    {
        for (T& record : records)
            record = T{};
        freeHead = head = tail = 0;
        nextUnused = 1;
        count = 0;
        if (releaseStorage) {
            std::vector<T>().swap(records);
            std::vector<Link>().swap(links);
            capacity = 0;
        }
    }

    /// Cuts an empty list's storage down to newCapacity when it is larger.
    void ShrinkEmpty(uint32_t newCapacity)
    {
        if (count != 0 || capacity <= newCapacity)
            return;
        Clear(false);
        capacity = newCapacity;
        const uint32_t held = newCapacity > 0 ? newCapacity - 1 : 0;
        records.resize(held);
        records.shrink_to_fit();
        links.resize(held);
        links.shrink_to_fit();
    }

    T& operator[](Index index) { return records[index - 1]; }
    const T& operator[](Index index) const { return records[index - 1]; }
    /// True for an index of the used list.
    bool IsUsed(Index index) const
    {
        return index != 0 && index < nextUnused && (links[index - 1].previous != 0 || head == index);
    }
    Index Head() const { return head; }
    Index Tail() const { return tail; }
    /// The next older record (towards the tail), the next newer (towards the head).
    Index Older(Index index) const { return links[index - 1].next; }
    Index Newer(Index index) const { return links[index - 1].previous; }
    uint32_t Count() const { return count; }
    uint32_t Capacity() const { return capacity; }
    /// The index the next Take hands out (0 when none is left).
    uint32_t NextIndex() const
    {
        if (freeHead != 0)
            return freeHead;
        return nextUnused < kMaxIndex + 1 ? nextUnused : 0;
    }

private:
    struct Link {
        Index next = 0;
        Index previous = 0;
    };

    // Index 0 means none, so the storage holds capacity - 1 records.
    bool Grow()
    {
        uint64_t grown = static_cast<uint64_t>(capacity) * 5 / 4 + 1;
        if (grown < 2)
            grown = 2;
        if (grown > uint64_t(kMaxIndex) + 1)
            grown = uint64_t(kMaxIndex) + 1;
        if (grown <= capacity)
            return false;
        capacity = static_cast<uint32_t>(grown);
        records.resize(capacity - 1);
        links.resize(capacity - 1);
        return true;
    }

    Index freeHead = 0;
    uint32_t nextUnused = 1;
    Index head = 0;
    Index tail = 0;
    uint32_t count = 0;
    uint32_t capacity = 0;
    std::vector<T> records;
    std::vector<Link> links;
};
