#pragma once

#include "engine/geometry/ParticleElement.h"
#include "engine/geometry/ParticleReservation.h"
#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

/// The pool of particle elements shared by every particle system. A system requests a
/// reservation of n elements; the pool hands them out when the reservation is first fetched,
/// takes idle reservations back when it runs short, and grows up to 32,000 elements. The kernel
/// creates it in gData.particlesManager at start-up and updates it once per frame after the
/// renderer's draw. Main thread; dt and the clock in seconds.
class ParticlesManager_Z {
public:
    static constexpr int32_t kMaxElements = 32000;
    /// The clock is kept below this many seconds.
    static constexpr float kClockPeriod = 10.0f;
    static constexpr float kDefaultReclaimThreshold = 2.0f;
    static constexpr uint32_t kReservationStep = 16;
    static constexpr int32_t kTrimReclaimCount = 30000;

    /// Two elements linked as the free list.
    ParticlesManager_Z();
    virtual ~ParticlesManager_Z();
    ParticlesManager_Z(const ParticlesManager_Z&) = delete;
    ParticlesManager_Z& operator=(const ParticlesManager_Z&) = delete;

    /// Advances the clock; at 10 s it goes back by 10, and so do the last-use times of the
    /// reserved records, so that idle times stay right.
    virtual void Update(float dt);

    /// A record waiting for count elements: the first released record, else a new one. -1 for
    /// a count of 0 (or less).
    int32_t Request(int32_t count);
    /// A reserved record gives its elements back to the pool; any record becomes released.
    /// Unknown indices and released records change nothing.
    void Release(int32_t index);
    /// The record, its elements reserved first when it waits for them, stamped with the clock;
    /// null for -1, an unknown index, a released record or a reservation the pool cannot serve.
    ParticleReservation* Get(int32_t index);
    /// The record of a particle system that may be drawn: only a reserved one (a released record
    /// or one still waiting for its elements is disabled), stamped with the clock. Reserves
    /// nothing; null otherwise.
    ParticleReservation* GetDrawable(int32_t index);
    /// Moves the head of the record's free list to the end of its live list; -1 when none is free.
    int32_t TakeElement(ParticleReservation& record);
    /// Unlinks a live element from the record's live list and pushes it onto its free list.
    void KillElement(ParticleReservation& record, int32_t index);
    /// Takes elements back from the reservations idle longest (idle past the reclaim threshold)
    /// until n are recovered: 0 when they were, -1 when no idle reservation was left.
    int32_t Reclaim(int32_t n);
    /// Memory minimisation: reclaims, drops the free elements at the end of the array and the
    /// released records at the end of the list, and fits both arrays to their counts.
    void Trim();

    ParticleElement& Element(int32_t index) { return elements[static_cast<uint32_t>(index)]; }
    const ParticleElement& Element(int32_t index) const { return elements[static_cast<uint32_t>(index)]; }
    uint32_t GetElementCount() const { return elements.GetCount(); }
    uint32_t GetReservationCount() const { return reservations.GetCount(); }
    const ParticleReservation& Reservation(int32_t index) const { return reservations[static_cast<uint32_t>(index)]; }
    uint16_t GetFreeCount() const { return freeCount; }
    float GetClock() const { return clock; }
    const char* GetName() const { return name; }

    float reclaimThreshold = kDefaultReclaimThreshold;

private:
    /// A run of linked elements, first to last.
    struct Chain {
        int16_t first;
        int16_t last;
        uint16_t count;
    };

    bool Reserve(ParticleReservation& record);
    bool Grow(int32_t needed);
    void ReturnToPool(Chain chain);
    void ReturnElementsOf(ParticleReservation& record);
    Chain TakeFromPool(uint16_t count);
    void UnlinkFromPool(int16_t index);
    int32_t FindIdlest() const;

    const char* name = "ParticlesManager";
    int16_t freeFirst = -1;
    int16_t freeLast = -1;
    uint16_t freeCount = 0;
    float clock = 0.0f;
    DynArray_Z<ParticleReservation, 8> reservations;
    DynArray_Z<ParticleElement, 8> elements;
};
