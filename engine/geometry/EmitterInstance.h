#pragma once

#include "engine/maths/Sphere.h"

#include <cstdint>

class ParticlesManager_Z;

/// A bounding sphere around a run of at most 16 live particles, for culling and collision
/// queries; a first index of -1 ends an instance's group list.
struct ParticleGroup {
    Sphere sphere;
    int16_t first;
    uint16_t count;
};

static_assert(sizeof(ParticleGroup) == 20);

/// The run-time side of one emitter on one node: its reservation in the particle pool and the
/// groups of its live particles. Held by the node's ParticlesData_Z; main thread.
struct EmitterInstance {
    static constexpr int kMaxGroups = 8;

    /// Releases the reservation and requests a new one of elementCount elements; none when
    /// there is no manager.
    void Refresh(ParticlesManager_Z* manager);
    /// Stores the count and refreshes.
    void SetCount(uint16_t count, ParticlesManager_Z* manager);
    /// Gives the reservation back and forgets it.
    void ReleaseReservation(ParticlesManager_Z* manager);
    /// Ends the group list at its head.
    void ClearGroups() { groups[0].first = -1; }

    int32_t reservation = -1;
    ParticleGroup groups[kMaxGroups] = {};
    uint16_t elementCount = 0;
};

static_assert(sizeof(EmitterInstance) == 168);
