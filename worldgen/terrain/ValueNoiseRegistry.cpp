/*
 * Links live generators by slot index rather than by pointer, so the links stay valid when the
 * slot vector reallocates. Add and Remove pass released indices through a free list that reuses
 * the live list's next field. The static calls run these operations on one shared instance under
 * sharedMutex, while the plain members take no lock.
 */
#include "worldgen/terrain/ValueNoiseRegistry.h"

#include "worldgen/terrain/ValueNoise.h"

#include <memory>
#include <mutex>

namespace {

// The process-wide registry; main and generation threads set up and release generators.
std::mutex sharedMutex;
std::unique_ptr<ValueNoiseRegistry> shared;

} // namespace

bool ValueNoiseRegistry::Grow()
{
    if (capacity >= kMaxCapacity)
        return false;
    const uint32_t grown = capacity <= 1 ? 2u : uint32_t{capacity} * 5 / 4 + 1;
    capacity = static_cast<uint16_t>(grown < kMaxCapacity ? grown : kMaxCapacity);
    // Index 0 means none and has no slot, hence one slot fewer than capacity: growth runs 2, 3, 4,
    // 6, 8, and capacity 4 serves indices 1 to 3.
    slots.resize(capacity - 1u);
    return true;
}

uint16_t ValueNoiseRegistry::Add(ValueNoise* generator)
{
    uint16_t index = freeHead;
    if (index != 0) {
        freeHead = SlotAt(index).next;
    } else {
        if (nextFresh >= capacity && !Grow())
            return 0;
        index = nextFresh++;
    }
    // Taken only after Grow, whose resize can move the slots.
    Slot& slot = SlotAt(index);
    slot = {generator, tail, 0};
    if (tail != 0)
        SlotAt(tail).next = index;
    else
        head = index;
    tail = index;
    ++liveCount;
    return index;
}

void ValueNoiseRegistry::Remove(uint16_t index)
{
    Slot& slot = SlotAt(index);
    if (slot.previous != 0)
        SlotAt(slot.previous).next = slot.next;
    else
        head = slot.next;
    if (slot.next != 0)
        SlotAt(slot.next).previous = slot.previous;
    else
        tail = slot.previous;
    // Overwrites both links, so the neighbours must be joined first; the null generator makes At
    // give null for a released index.
    slot = {nullptr, 0, freeHead};
    freeHead = index;
    --liveCount;
}

void ValueNoiseRegistry::ResetAllCaches()
{
    for (uint16_t index = tail; index != 0; index = SlotAt(index).previous)
        SlotAt(index).generator->ResetCache();
}

void ValueNoiseRegistry::Clear() { *this = ValueNoiseRegistry(); }

ValueNoise* ValueNoiseRegistry::At(uint16_t index) const
{
    if (index == 0 || index >= nextFresh)
        return nullptr;
    return slots[index - 1u].generator;
}

uint16_t ValueNoiseRegistry::Join(ValueNoise* generator)
{
    const std::lock_guard lock(sharedMutex);
    if (!shared)
        shared = std::make_unique<ValueNoiseRegistry>();
    return shared->Add(generator);
}

void ValueNoiseRegistry::Leave(uint16_t index)
{
    const std::lock_guard lock(sharedMutex);
    if (!shared)
        return;
    shared->Remove(index);
    // The next Join then starts again at index 1.
    if (shared->LiveCount() == 0)
        shared.reset();
}

void ValueNoiseRegistry::ResetAllSharedCaches()
{
    // Held through every ResetCache call; std::mutex is not recursive, so ResetCache must not join
    // or leave.
    const std::lock_guard lock(sharedMutex);
    if (shared)
        shared->ResetAllCaches();
}

bool ValueNoiseRegistry::SharedExists()
{
    const std::lock_guard lock(sharedMutex);
    return shared != nullptr;
}

uint16_t ValueNoiseRegistry::SharedLiveCount()
{
    const std::lock_guard lock(sharedMutex);
    return shared ? shared->LiveCount() : 0;
}
