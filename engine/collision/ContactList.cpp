/*
 * Boils a sphere's contacts down to a few averaged pushes. MergeContacts turns the stored depths
 * into push lengths, silences contacts that face away, repeats MergeRound, which shrinks the
 * depths in place, and turns the results back at the end. in and out must be different lists,
 * since out is emptied first.
 */
#include "engine/collision/ContactList.h"

namespace {

constexpr int kMergeRounds = 10;
constexpr float kMinPush = 0.0001f;
constexpr float kMinWeight = 1e-6f;

// Depths are measured from the sphere's surface during the merge: radius - depth.
void FlipDepths(ContactList& list, float radius)
{
    // The step undoes itself: with radius 2, a stored 1.5 becomes a push of 0.5, then 1.5 again.
    for (int32_t i = 0; i < list.count; ++i)
        list.contacts[i].depth = radius - list.contacts[i].depth;
}

void DropContactsFacingAway(ContactList& list, const Vec3f& centre)
{
    for (int32_t i = 0; i < list.count; ++i) {
        Contact& c = list.contacts[i];
        // A depth of 0 gives the contact no weight but keeps its slot. This must follow
        // FlipDepths: a 0 set earlier would become a push of the whole radius.
        if ((c.material[1] & Contact::kKeepFacing) != 0 && Vec3f::Dot(c.position - centre, c.normal) > 0.0f)
            c.depth = 0.0f;
    }
}

const Contact* Deepest(const ContactList& list)
{
    const Contact* deepest = nullptr;
    for (int32_t i = 0; i < list.count; ++i) {
        const Contact& c = list.contacts[i];
        if (c.depth > 0.0f && (deepest == nullptr || c.depth > deepest->depth))
            deepest = &c;
    }
    return deepest;
}

// One round: every contact loses the part of its depth that the push along u explains and
// contributes that part as weight to one averaged output contact. False when nothing is left.
bool MergeRound(ContactList& in, ContactList& out)
{
    const Contact* deepest = Deepest(in);
    if (deepest == nullptr)
        return false;
    // Taken before the loop, which cuts this contact's depth too.
    Vec3f u = deepest->normal * deepest->depth;
    if (u.Length() < kMinPush)
        return false;
    u.Normalize();

    float weightSum = 0.0f;
    float bestWeight = 0.0f;
    Vec3f positionSum;
    Vec3f normalSum;
    const uint32_t* words = nullptr;
    for (int32_t j = 0; j < in.count; ++j) {
        Contact& c = in.contacts[j];
        // The part of this push along u. A depth of 0.4 at 60 degrees to u gives 0.2 and keeps
        // 0.2; the deepest contact, with a unit normal, drops to 0.
        const float k = Vec3f::Dot(u, c.normal) * c.depth;
        if (k <= 0.0f)
            continue;
        const float depthBefore = c.depth;
        c.depth = depthBefore - k;
        weightSum += k;
        positionSum += c.position * k;
        normalSum += c.normal * (k * depthBefore);
        if (words == nullptr || k > bestWeight) {
            bestWeight = k;
            words = c.material;
        }
    }
    if (weightSum > kMinWeight) {
        Contact& merged = out.contacts[out.AddContact()];
        merged.position = positionSum / weightSum;
        // The averaged vector carries the depth as its length: depths 0.5 and 0.3 on one normal
        // give (0.25 + 0.09) / 0.8 = 0.425.
        Vec3f normal = normalSum / weightSum;
        merged.depth = normal.Length();
        if (merged.depth > 0.0f)
            normal /= merged.depth;
        merged.normal = normal;
        // The heaviest contributor lends its material; a weight sum above 0 means there was one.
        merged.material[0] = words[0];
        merged.material[1] = words[1];
        merged.material[2] = words[2] | Contact::kMerged;
    }
    return true;
}

} // namespace

int32_t ContactList::AddContact()
{
    // count stops at kCapacity, so the index stays within the array.
    const int32_t index = count < kCapacity ? count++ : kCapacity - 1;
    contacts[index].material[0] = 0;
    contacts[index].extra[0] = 0;
    return index;
}

void MergeContacts(const Sphere& sphere, ContactList& in, ContactList& out)
{
    out.ClearContacts();
    FlipDepths(in, sphere.radius);
    DropContactsFacingAway(in, sphere.centre);
    for (int round = 0; round < kMergeRounds; ++round)
        if (!MergeRound(in, out))
            break;
    FlipDepths(out, sphere.radius);
}
