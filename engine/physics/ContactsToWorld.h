#pragma once

#include "engine/maths/Mat4x4.h"

#include <cstdint>

class Node_Z;
struct Contact;
struct ContactList;

/// Where a shape's contacts were made: the world matrix of its node and the node's handle value,
/// which each converted contact keeps in its extra word 1.
struct ContactFrame {
    Mat4x4 world = Mat4x4::Identity();
    uint32_t nodeHandle = 0;

    static ContactFrame Of(const Node_Z& node);
};

/// Takes count contacts from first into the world: the point by the world matrix, the normal
/// turned by it and renormalised when its squared length is off 1 by more than 0.0001, the
/// value times the matrix's scale, the node's handle stored.
void ContactsToWorld(const ContactFrame& frame, ContactList& list, int32_t first, int32_t count);
void ContactsToWorld(const Node_Z& node, ContactList& list, int32_t first, int32_t count);

/// Ends a sphere query that appended to the list from count c0 on: a list already full at c0
/// only rewrote record 255, which alone is converted (true); otherwise the new records are
/// converted and the answer is whether there were any. With lastBefore (a copy of record 255
/// taken before the query of a full list), a record 255 that the query left as it was is not
/// converted a second time and the answer is false.
bool FinishContacts(int32_t c0, ContactList& list, const ContactFrame& frame, const Contact* lastBefore = nullptr);
