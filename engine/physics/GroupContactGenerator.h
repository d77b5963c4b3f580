#pragma once

#include <cstdint>

class PhysicObj_Z;

/// What fills the contact lists of a contact group: the physics world gathers the environment
/// around the group and runs the broad and narrow phases. The integrator asks it once per substep
/// and the settling passes once per pass; main thread.
class GroupContactGenerator {
public:
    virtual ~GroupContactGenerator() = default;
    /// Environment and candidate lists of the group's bodies.
    virtual void PrepareGroupContacts(PhysicObj_Z* const* bodies, int32_t count) = 0;
    /// Fills every body's contact list from its candidates; with reduce, redundant soft contacts
    /// are reduced afterwards.
    virtual void GenerateGroupContacts(PhysicObj_Z* const* bodies, int32_t count, bool reduce) = 0;
};
