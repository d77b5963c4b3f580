#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

/// A pool of fixed-size slots addressed by 16-bit 1-based indices (0 = none), with its own used
/// list. Every slot type ends with its links, `uint16_t poolNext, poolPrev`; the free list is
/// chained through poolNext. Slots are moved with memory copies when the storage grows, so a slot
/// type holds only plain fields (owned blocks as plain pointers). Indices stay valid across
/// growth; references to slots do not. One thread at a time.
template <class T>
class SlotPool {
    static_assert(std::is_trivially_copyable_v<T>, "SlotPool moves its slots with memory copies");

public:
    static constexpr uint16_t kMaxCapacity = 65531;

    SlotPool() = default;
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;
    ~SlotPool() { std::free(slots); }

    /// Takes a slot (free list first, else the next never-used index, growing the storage) and
    /// pushes it at the front of the used list. The slot is zeroed. 0 when the pool is at its cap.
    uint16_t Take()
    {
        const uint16_t index = TakeUnlinked();
        if (index != 0)
            LinkFront(index);
        return index;
    }

    /// Takes a slot as Take does but leaves it out of the used list; the caller links it.
    uint16_t TakeUnlinked()
    {
        uint16_t index = freeHead;
        if (index != 0) {
            freeHead = At(index).poolNext;
        } else {
            if (nextIndex >= capacity && !Grow())
                return 0;   // at the cap: refusing beats wrapping the 16-bit index
            index = nextIndex++;
        }
        std::memset(static_cast<void*>(&At(index)), 0, sizeof(T));
        ++usedCount;
        return index;
    }

    /// Unlinks a used slot, counts it off and pushes it on the free list.
    void Free(uint16_t index)
    {
        Unlink(index);
        --usedCount;
        At(index).poolNext = freeHead;
        At(index).poolPrev = 0;
        freeHead = index;
    }

    /// Returns every used slot to the free list and empties the used list; next index back to 1.
    /// With freeStorage the storage itself is released and the capacity drops to 0.
    void Clear(bool freeStorage)
    {
        for (uint16_t index = usedHead; index != 0;) {
            const uint16_t next = At(index).poolNext;
            At(index).poolNext = freeHead;
            freeHead = index;
            index = next;
        }
        usedHead = usedTail = usedCount = 0;
        nextIndex = 1;
        freeHead = 0;   // with next index back at 1, every slot counts as never used
        if (freeStorage) {
            std::free(slots);
            slots = nullptr;
            capacity = 0;
        }
    }

    void LinkFront(uint16_t index)
    {
        T& slot = At(index);
        slot.poolPrev = 0;
        slot.poolNext = usedHead;
        if (usedHead != 0)
            At(usedHead).poolPrev = index;
        else
            usedTail = index;
        usedHead = index;
    }

    void LinkBack(uint16_t index)
    {
        T& slot = At(index);
        slot.poolNext = 0;
        slot.poolPrev = usedTail;
        if (usedTail != 0)
            At(usedTail).poolNext = index;
        else
            usedHead = index;
        usedTail = index;
    }

    /// Links index just before the used slot before.
    void LinkBefore(uint16_t index, uint16_t before)
    {
        const uint16_t prev = At(before).poolPrev;
        if (prev == 0) {
            LinkFront(index);
            return;
        }
        T& slot = At(index);
        slot.poolPrev = prev;
        slot.poolNext = before;
        At(prev).poolNext = index;
        At(before).poolPrev = index;
    }

    void Unlink(uint16_t index)
    {
        T& slot = At(index);
        if (slot.poolPrev != 0)
            At(slot.poolPrev).poolNext = slot.poolNext;
        else
            usedHead = slot.poolNext;
        if (slot.poolNext != 0)
            At(slot.poolNext).poolPrev = slot.poolPrev;
        else
            usedTail = slot.poolPrev;
        slot.poolNext = slot.poolPrev = 0;
    }

    /// Cuts an empty pool's storage down to newCapacity (newCapacity - 1 slots) when it is larger;
    /// the free list is emptied with it.
    void ShrinkEmpty(uint16_t newCapacity)
    {
        if (usedCount != 0 || capacity <= newCapacity)
            return;
        Clear(newCapacity == 0);
        if (newCapacity == 0)
            return;
        void* storage = std::realloc(static_cast<void*>(slots), sizeof(T) * (newCapacity - 1u));
        if (!storage)
            return;   // the larger block stays; nothing is lost
        slots = static_cast<T*>(storage);
        capacity = newCapacity;
    }

    /// Makes sure that count more slots can be taken without growing; false at the cap. The capacity
    /// steps as one slot at a time would grow it, but the storage moves once: a large reserve from an
    /// empty pool would otherwise copy its slots some thirty times over.
    bool Reserve(uint32_t count)
    {
        uint32_t freeCount = 0;
        for (uint16_t index = freeHead; index != 0 && freeCount < count; index = At(index).poolNext)
            ++freeCount;
        uint32_t target = capacity;
        bool reached = true;
        while (freeCount + (target > nextIndex ? target - nextIndex : 0u) < count) {
            const uint32_t grown = GrownCapacity(target);
            if (grown <= target) {
                reached = false;   // at the cap: the pool still grows as far as it can
                break;
            }
            target = grown;
        }
        return Resize(target) && reached;
    }

    /// True when index names a slot of the used list (false for 0, never-used and freed slots).
    bool IsLinked(uint16_t index) const
    {
        return index != 0 && index < nextIndex && ((*this)[index].poolPrev != 0 || usedHead == index);
    }

    T& operator[](uint16_t index) { return At(index); }
    const T& operator[](uint16_t index) const { return slots[index - 1]; }
    uint16_t GetHead() const { return usedHead; }
    uint16_t GetTail() const { return usedTail; }
    uint16_t GetUsedCount() const { return usedCount; }
    uint16_t GetCapacity() const { return capacity; }
    uint16_t GetNextIndex() const { return nextIndex; }
    uint16_t Next(uint16_t index) const { return (*this)[index].poolNext; }

private:
    T& At(uint16_t index) { return slots[index - 1]; }

    // The capacity after one growth step from the given one: x 5 / 4 + 1, at least 2 and at most the
    // cap.
    static uint32_t GrownCapacity(uint32_t from)
    {
        uint32_t grown = from * 5 / 4 + 1;
        if (grown < 2)
            grown = 2;
        if (grown > kMaxCapacity)
            grown = kMaxCapacity;
        return grown;
    }

    bool Grow()
    {
        const uint32_t grown = GrownCapacity(capacity);
        return grown > capacity && Resize(grown);
    }

    // Moves the storage to hold newCapacity - 1 slots (index 0 means none) when that is more than it
    // holds.
    bool Resize(uint32_t newCapacity)
    {
        if (newCapacity <= capacity)
            return true;
        void* storage = std::realloc(static_cast<void*>(slots), sizeof(T) * (newCapacity - 1));
        if (!storage)
            return false;
        slots = static_cast<T*>(storage);
        capacity = static_cast<uint16_t>(newCapacity);
        return true;
    }

    uint16_t freeHead = 0;
    uint16_t nextIndex = 1;
    uint16_t usedHead = 0;
    uint16_t usedTail = 0;
    uint16_t usedCount = 0;
    uint16_t capacity = 0;
    T* slots = nullptr;
};
