/*
 * Moves contacts from a node's local space into world space, in place, and stamps each with the
 * node's handle. FinishContacts picks out the contacts added since c0 and passes them to
 * ContactsToWorld, which must see each contact only once.
 */
#include "engine/physics/ContactsToWorld.h"

#include "engine/collision/ContactList.h"
#include "engine/scene/Node_Z.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kUnitTolerance = 0.0001f;

} // namespace

ContactFrame ContactFrame::Of(const Node_Z& node)
{
    return ContactFrame{node.GetWorldMatrix(), node.GetHandle().Value()};
}

void ContactsToWorld(const ContactFrame& frame, ContactList& list, int32_t first, int32_t count)
{
    // One scale, taken from row 0, serves for depths in all directions: a matrix scaled by 2 turns
    // depth 0.1 into 0.2.
    const float scale = frame.world.Row(0).Length();
    for (int32_t i = first; i < first + count && i < ContactList::kCapacity; ++i) {
        Contact& c = list.contacts[i];
        c.position = Mat4x4::TransformPoint(c.position, frame.world);
        Vec3f n = Mat4x4::RotateVector(c.normal, frame.world);
        const float lengthSq = n.LengthSq();
        if (std::fabs(lengthSq - 1.0f) > kUnitTolerance && lengthSq > 0.0f)
            n /= std::sqrt(lengthSq);
        c.normal = n;
        c.depth *= scale;
        c.extra[1] = frame.nodeHandle;
    }
}

void ContactsToWorld(const Node_Z& node, ContactList& list, int32_t first, int32_t count)
{
    ContactsToWorld(ContactFrame::Of(node), list, first, count);
}

bool FinishContacts(int32_t c0, ContactList& list, const ContactFrame& frame, const Contact* lastBefore)
{
    // With the list already full, its count cannot show a new contact, so the last slot is
    // compared with the copy taken before.
    if (c0 >= ContactList::kCapacity) {
        if (lastBefore != nullptr &&
            std::memcmp(lastBefore, &list.contacts[ContactList::kCapacity - 1], sizeof(Contact)) == 0)
            return false;
        ContactsToWorld(frame, list, ContactList::kCapacity - 1, 1);
        return true;
    }
    if (list.count == c0)
        return false;
    ContactsToWorld(frame, list, c0, list.count - c0);
    return true;
}
