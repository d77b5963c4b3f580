#pragma once

#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// One contact of a box test: 64 bytes. Material word 1 bits 0x400 and 0x800 mark contacts that
/// must not face away from the tested sphere's centre; word 2 gains 0x10000 in merged contacts.
struct Contact {
    static constexpr uint32_t kKeepFacing = 0x400 | 0x800;
    static constexpr uint32_t kMerged = 0x10000;

    Vec3f position;
    float depth = 0.0f;
    Vec3f normal;
    uint32_t material[3] = {};
    uint32_t extra[6] = {};     ///< filled by the objects' tests
};

static_assert(sizeof(Contact) == 64);

/// The contact list of a box query's hit report: at most 256 contacts, then the count.
/// Lives in the caller's hit report, on the stack. Main thread.
struct ContactList {
    static constexpr int32_t kCapacity = 256;

    Contact contacts[kCapacity];
    int32_t count = 0;
    /// The first object (a node handle) whose contacts found the list already full; 0 for none.
    uint32_t overflowOwner = 0;

    /// Index of a new contact: the next free one, or the last one (255) again when the list is
    /// full, so a flood of contacts overwrites only the last. Clears material word 0 and the
    /// first extra word.
    int32_t AddContact();
    void ClearContacts()
    {
        count = 0;
        overflowOwner = 0;
    }
};

/// Reduces the contacts of a sphere's box test to a few push contacts (at most ten rounds):
/// each round takes the deepest remaining contact's push, removes what it explains from every
/// contact that shares its direction and emits their weighted average. out is cleared first;
/// the depths of in are consumed.
void MergeContacts(const Sphere& sphere, ContactList& in, ContactList& out);
