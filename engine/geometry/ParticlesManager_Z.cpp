/*
 * Shares one growing array of particle elements among the particle systems. Elements are linked by
 * index into the pool's free list or into a reservation's live and free lists, and between calls
 * each is on exactly one of them. Request only records a wish; the first Get takes the elements,
 * reclaiming idle reservations and then growing the array if the pool is short. A reclaimed
 * reservation becomes a request again and is refilled by its next Get. Growing can move the array,
 * so element pointers must be fetched anew through Get or GetDrawable.
 */
#include "engine/geometry/ParticlesManager_Z.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kInitialElements = 2;
// The least surplus added on top of the wanted count when the pool grows, unless the pool's limit
// cuts it.
constexpr int32_t kMinGrowth = 16;

} // namespace

ParticlesManager_Z::ParticlesManager_Z()
{
    elements.SetCount(kInitialElements, false);
    std::memset(static_cast<void*>(elements.GetArray()), 0, kInitialElements * sizeof(ParticleElement));
    // Zero is a valid index, so the cleared links must be set to -1 before the two elements are
    // handed to the pool as chains of one.
    for (uint32_t i = 0; i < kInitialElements; ++i) {
        elements[i].prev = -1;
        elements[i].next = -1;
    }
    ReturnToPool(Chain{0, 0, 1});
    ReturnToPool(Chain{1, 1, 1});
}

ParticlesManager_Z::~ParticlesManager_Z() = default;

// When the clock wraps, the last-use times of reserved records move back by the same period, so
// ages stay right: a record used 3 units ago still reads as 3. Records in the other states need no
// shift, as Get stamps them when they become reserved.
void ParticlesManager_Z::Update(float dt)
{
    clock += dt;
    if (clock < kClockPeriod)
        return;
    clock -= kClockPeriod;
    for (ParticleReservation& record : reservations)
        if (record.state == ParticleReservation::kReserved)
            record.lastUse -= kClockPeriod;
}

// Takes no elements yet. The first released record is reused before the list grows, so an index
// may come back for a new holder after Release and the old holder must forget it. The count is
// kept in 16 bits: 70000 is stored as 65535. A count of zero or less gives -1.
int32_t ParticlesManager_Z::Request(int32_t count)
{
    if (count <= 0)
        return -1;
    uint32_t index = 0;
    while (index < reservations.GetCount() && reservations[index].state != ParticleReservation::kReleased)
        ++index;
    if (index == reservations.GetCount()) {
        // The list grows by 16 records at a time.
        if (reservations.GetSpare() == 0)
            reservations.Realloc(reservations.GetCount() + kReservationStep);
        reservations.AddSlot();
    }
    ParticleReservation& record = reservations[index];
    record = ParticleReservation{nullptr, ParticleReservation::kRequested, -1, -1, 0, -1, -1,
                                 static_cast<uint16_t>(std::min<int32_t>(count, 0xFFFF)), clock};
    return static_cast<int32_t>(index);
}

void ParticlesManager_Z::Release(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= reservations.GetCount())
        return;
    ParticleReservation& record = reservations[static_cast<uint32_t>(index)];
    // Only a reserved record owns elements; in a waiting one freeCount is just the number asked
    // for.
    if (record.state == ParticleReservation::kReserved)
        ReturnElementsOf(record);
    record.state = ParticleReservation::kReleased;
    record.elements = nullptr;
}

// Serves a waiting record on the spot. If the pool cannot supply it, the record stays requested
// and the next call tries again. The array pointer is read after Reserve because growing may move
// the array. Stamping lastUse keeps the record from being reclaimed as idle.
ParticleReservation* ParticlesManager_Z::Get(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= reservations.GetCount())
        return nullptr;
    ParticleReservation& record = reservations[static_cast<uint32_t>(index)];
    if (record.state == ParticleReservation::kReleased)
        return nullptr;
    if (record.state == ParticleReservation::kRequested && !Reserve(record))
        return nullptr;
    record.lastUse = clock;
    record.elements = elements.GetArray();
    return &record;
}

// Unlike Get, this never reserves, so drawing cannot reclaim another system's elements or move the
// array. It does stamp the use, so a system that is drawn does not count as idle.
ParticleReservation* ParticlesManager_Z::GetDrawable(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= reservations.GetCount())
        return nullptr;
    ParticleReservation& record = reservations[static_cast<uint32_t>(index)];
    if (record.state != ParticleReservation::kReserved)
        return nullptr;
    record.lastUse = clock;
    record.elements = elements.GetArray();
    return &record;
}

// Moves the head of the record's free list to the tail of its live list, which keeps the live list
// in the order of taking. It never draws on the pool: a record with no free element gives -1. Only
// the links are written; the element's other fields keep their old contents.
int32_t ParticlesManager_Z::TakeElement(ParticleReservation& record)
{
    const int16_t index = record.freeFirst;
    if (index < 0)
        return -1;
    ParticleElement& element = Element(index);
    record.freeFirst = element.next;
    if (record.freeFirst >= 0)
        Element(record.freeFirst).prev = -1;
    else
        record.freeLast = -1;
    --record.freeCount;

    element.prev = record.liveLast;
    element.next = -1;
    if (record.liveLast >= 0)
        Element(record.liveLast).next = index;
    else
        record.liveFirst = index;
    record.liveLast = index;
    ++record.liveCount;
    return index;
}

// The index must be on this record's live list, which is not checked. With live elements 4, 7, 9,
// killing 7 links 4 to 9 and puts 7 at the head of the free list, where TakeElement finds it next.
// The element's next link then belongs to the free list, so a loop over live elements must read it
// before the call.
void ParticlesManager_Z::KillElement(ParticleReservation& record, int32_t index)
{
    ParticleElement& element = Element(index);
    if (element.prev >= 0)
        Element(element.prev).next = element.next;
    else
        record.liveFirst = element.next;
    if (element.next >= 0)
        Element(element.next).prev = element.prev;
    else
        record.liveLast = element.prev;
    --record.liveCount;

    element.prev = -1;
    element.next = record.freeFirst;
    if (record.freeFirst >= 0)
        Element(record.freeFirst).prev = static_cast<int16_t>(index);
    else
        record.freeLast = static_cast<int16_t>(index);
    record.freeFirst = static_cast<int16_t>(index);
    ++record.freeCount;
}

// Takes whole reservations, idlest first, until at least n elements are back: for n = 100, two of
// 64 are taken and 128 return. Gives -1 when no idle one is left, though what was already
// reclaimed stays in the pool.
int32_t ParticlesManager_Z::Reclaim(int32_t n)
{
    while (n > 0) {
        const int32_t idlest = FindIdlest();
        if (idlest < 0)
            return -1;
        ParticleReservation& record = reservations[static_cast<uint32_t>(idlest)];
        // The total is saved before ReturnElementsOf clears both counts. Stored as the new
        // request, it lets the next Get restore the same size, with no live particles.
        const uint16_t count = static_cast<uint16_t>(record.liveCount + record.freeCount);
        ReturnElementsOf(record);
        record.state = ParticleReservation::kRequested;
        record.freeCount = count;
        record.elements = nullptr;
        n -= count;
    }
    return 0;
}

void ParticlesManager_Z::Trim()
{
    Reclaim(kTrimReclaimCount);
    // Only elements that no reservation holds, those on the pool's free list, can go.
    std::vector<bool> onFreeList(elements.GetCount(), false);
    for (int16_t i = freeFirst; i >= 0; i = Element(i).next)
        onFreeList[static_cast<size_t>(i)] = true;
    uint32_t kept = elements.GetCount();
    // Links and holders name elements by index, so none can be moved and only the end of the array
    // can be cut. With 10 elements of which 5, 8 and 9 are free, 8 are kept and 5 remains on the
    // list. Each must be unlinked while it still exists.
    while (kept > 0 && onFreeList[kept - 1]) {
        --kept;
        UnlinkFromPool(static_cast<int16_t>(kept));
    }
    elements.SetCount(kept, false);
    elements.ShrinkToFit();
    uint32_t count = reservations.GetCount();
    // Released records inside the list stay, since dropping them would shift the indices that
    // holders keep.
    while (count > 0 && reservations[count - 1].state == ParticleReservation::kReleased)
        --count;
    reservations.SetCount(count, false);
}

// Tries the cheapest source first: the pool's free elements, then idle reservations, then growth.
// This record cannot be reclaimed meanwhile, because it is still in state kRequested. On failure
// it is left unchanged, so freeCount still holds the wanted number.
bool ParticlesManager_Z::Reserve(ParticleReservation& record)
{
    const uint16_t wanted = record.freeCount;
    if (freeCount < wanted)
        Reclaim(wanted);
    if (freeCount < wanted && !Grow(wanted))
        return false;
    const Chain chain = TakeFromPool(wanted);
    record.state = ParticleReservation::kReserved;
    record.liveFirst = -1;
    record.liveLast = -1;
    record.liveCount = 0;
    record.freeFirst = chain.first;
    record.freeLast = chain.last;
    record.freeCount = chain.count;
    return true;
}

bool ParticlesManager_Z::Grow(int32_t wanted)
{
    const int32_t count = static_cast<int32_t>(elements.GetCount());
    // The pool refuses what would take it past its limit; short of that the step is capped at
    // the limit, so that the last elements below it can still be handed out.
    if (count + (wanted - freeCount) > kMaxElements)
        return false;
    // Adds the wanted count plus an eighth of the pool: with 800 elements, a request for 200 adds
    // 200 + 100 = 300 if the limit allows. Even when cut at the limit, the growth covers the
    // shortfall, as the test above has made sure of that much room.
    const int32_t growth = std::min(wanted + std::max(kMinGrowth, count / 8), kMaxElements - count);
    elements.SetCount(static_cast<uint32_t>(count + growth), false);
    std::memset(static_cast<void*>(elements.GetArray() + count), 0, static_cast<size_t>(growth) * sizeof(ParticleElement));
    // Links the new elements into one run by their neighbours' indices; the two outer links point
    // outside the run and are closed after the loop.
    for (int32_t i = count; i < count + growth; ++i) {
        ParticleElement& element = Element(i);
        element.prev = static_cast<int16_t>(i - 1);
        element.next = static_cast<int16_t>(i + 1);
    }
    Element(count).prev = -1;
    Element(count + growth - 1).next = -1;
    ReturnToPool(Chain{static_cast<int16_t>(count), static_cast<int16_t>(count + growth - 1),
                       static_cast<uint16_t>(growth)});
    return true;
}

// Appends a chain whose inner links are already in place, so the cost does not depend on its
// length. An empty chain, with first at -1, is ignored.
void ParticlesManager_Z::ReturnToPool(Chain chain)
{
    if (chain.first < 0)
        return;
    Element(chain.first).prev = freeLast;
    Element(chain.last).next = -1;
    if (freeLast >= 0)
        Element(freeLast).next = chain.first;
    else
        freeFirst = chain.first;
    freeLast = chain.last;
    freeCount = static_cast<uint16_t>(freeCount + chain.count);
}

// Leaves the record empty but does not change its state; the caller must set that, or the record
// would still count as reserved.
void ParticlesManager_Z::ReturnElementsOf(ParticleReservation& record)
{
    ReturnToPool(Chain{record.liveFirst, record.liveLast, record.liveCount});
    ReturnToPool(Chain{record.freeFirst, record.freeLast, record.freeCount});
    record.liveFirst = record.liveLast = record.freeFirst = record.freeLast = -1;
    record.liveCount = record.freeCount = 0;
}

// Cuts count elements off the head of the free list. The pool must hold that many, as the walk
// does not test for its end; Reserve makes sure of it. From 5, 6, 2, 9 a count of 3 gives the
// chain 5 to 2 and leaves 9 as the head.
ParticlesManager_Z::Chain ParticlesManager_Z::TakeFromPool(uint16_t count)
{
    if (count == 0)
        return Chain{-1, -1, 0};
    Chain chain{freeFirst, freeFirst, count};
    for (uint16_t i = 1; i < count; ++i)
        chain.last = Element(chain.last).next;
    freeFirst = Element(chain.last).next;
    if (freeFirst >= 0)
        Element(freeFirst).prev = -1;
    else
        freeLast = -1;
    Element(chain.last).next = -1;
    freeCount = static_cast<uint16_t>(freeCount - count);
    return chain;
}

// Valid only for an element on the pool's own free list: for one held by a reservation it would
// alter the wrong list ends and count.
void ParticlesManager_Z::UnlinkFromPool(int16_t index)
{
    ParticleElement& element = Element(index);
    if (element.prev >= 0)
        Element(element.prev).next = element.next;
    else
        freeFirst = element.next;
    if (element.next >= 0)
        Element(element.next).prev = element.prev;
    else
        freeLast = element.prev;
    element.prev = element.next = -1;
    --freeCount;
}

int32_t ParticlesManager_Z::FindIdlest() const
{
    int32_t idlest = -1;
    for (uint32_t i = 0; i < reservations.GetCount(); ++i) {
        const ParticleReservation& record = reservations[i];
        // The age must exceed the threshold, not just reach it. With a threshold of 5 and the
        // clock at 20, last uses of 12 and 9 both qualify and the one at 9 is chosen; on a tie the
        // lower index stays.
        if (record.state != ParticleReservation::kReserved || clock - record.lastUse <= reclaimThreshold)
            continue;
        if (idlest < 0 || record.lastUse < reservations[static_cast<uint32_t>(idlest)].lastUse)
            idlest = static_cast<int32_t>(i);
    }
    return idlest;
}
