#pragma once

#include <cstdint>

struct ParticleElement;

/// A particle system's share of the pool: its own list of live elements and of free elements
/// taken from the pool. 24 bytes in the stored layout; the element pointer is native here.
struct ParticleReservation {
    enum State : int32_t {
        kReserved = 0,      ///< holds its elements, live
        kReleased = 1,      ///< unused record, reused by the next request
        kRequested = 2,     ///< waiting for elements; freeCount holds the requested count
    };

    ParticleElement* elements;      ///< the pool's array, set by ParticlesManager_Z::Get
    int32_t state;
    int16_t liveFirst;
    int16_t liveLast;
    uint16_t liveCount;
    int16_t freeFirst;
    int16_t freeLast;
    uint16_t freeCount;             ///< or the requested count in state kRequested
    float lastUse;                  ///< the manager's clock when last fetched
};
