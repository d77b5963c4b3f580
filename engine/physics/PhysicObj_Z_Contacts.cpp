/*
 * Keeps a body's contact list and fills in speeds and an impulse estimate for its contacts. The
 * last element of contactRecords is a scratch slot that does not count as a contact: a collision
 * test writes into GetScratchContact, CommitContactRecord judges and completes the record, and
 * NewContactRecord keeps it by appending a fresh slot behind it. Appending can move the storage,
 * so record pointers must not be held across a commit. The remaining methods refresh world
 * inertia, limit speeds and give the target's key.
 */
#include "engine/maths/ScalarMath.h"
#include "engine/physics/ContactSolver.h"
#include "engine/physics/PhysicObj_Z.h"

#include <cmath>

namespace {

constexpr float kLeastContactDepth = 1e-6f;

Vec3f ContactXyz(const Vec4f& v) { return v.Xyz(); }

// While settling, the other body sees the contact too, facing the other way, so that both are
// lifted out of each other.
void MirrorIntoOther(const PhysContact& record, PhysicObj_Z& body, PhysicObj_Z& other)
{
    PhysContact* scratch = other.GetScratchContact();
    if (scratch == nullptr)
        return;
    *scratch = record;
    scratch->normal = Vec4f(-record.normal.Xyz(), 0.0f);
    scratch->body = &other;
    scratch->other = &body;
    // Kept directly rather than through CommitContactRecord, which would mirror the contact back
    // again while settling.
    other.NewContactRecord();
}

} // namespace

PhysContact* PhysicObj_Z::GetScratchContact()
{
    if (contactRecords.empty())
        contactRecords.emplace_back();
    if (GetContactCount() >= kMaxContactRecords)
        return nullptr;
    return &contactRecords.back();
}

PhysContact* PhysicObj_Z::NewContactRecord()
{
    if (GetScratchContact() == nullptr)
        return nullptr;
    // Lists grow by 8 records at a time and keep their storage between substeps.
    if (contactRecords.size() == contactRecords.capacity())
        contactRecords.reserve(contactRecords.size() + 8);
    contactRecords.emplace_back();
    // After the append the kept contact is second to last, with the new scratch slot behind it.
    return &contactRecords[contactRecords.size() - 2];
}

void PhysicObj_Z::ClearContactRecords()
{
    contactRecords.clear();
    contactRecords.emplace_back();
}

void PhysicObj_Z::ReleaseContactRecords()
{
    // Swapping with an empty vector gives the storage back; clear(), as in ClearContactRecords,
    // keeps the capacity.
    std::vector<PhysContact>().swap(contactRecords);
    std::vector<ContactImpulseMemory>().swap(impulseMemory);
}

int32_t PhysicObj_Z::GetContactCount() const
{
    return contactRecords.empty() ? 0 : static_cast<int32_t>(contactRecords.size()) - 1;
}

void PhysicObj_Z::EstimateContactImpulse(PhysContact& record, const Vec3f& point) const
{
    // The same contact of the last step: same other body, within 0.1.
    constexpr float kSamePlaceSq = 0.01f;
    // With normalSpeed 2 and inverse mass 0.5 against the world, j starts at 4, and a matching
    // memory of 3 makes it 7. If neither side can be moved the sum is 0 and j starts at 0.
    const float inverse = inverseMass + (record.other != nullptr ? record.other->inverseMass : 0.0f);
    float j = inverse > 0.0f ? record.normalSpeed / inverse : 0.0f;
    for (const ContactImpulseMemory& m : impulseMemory)
        if (m.other == record.other && (m.point - point).LengthSq() < kSamePlaceSq) {
            j += m.normalImpulse;
            break;
        }
    record.signedNormalImpulse = j;
    record.impulse = record.normal * j;
    // The normal's w can be 1, as for generated ground, and must not carry over into the impulse.
    record.impulse.w = 0.0f;
    record.impulseMagnitude = std::fabs(j);
}

// Returns the kept record, or null when the contact is too shallow, refused by OnCollide or finds
// the list full. The creation callbacks run before the speeds are worked out and OnCollide after
// them, so a filter can judge by speed. The record may be the scratch slot itself or come from
// another buffer, in which case it is copied in.
PhysContact* PhysicObj_Z::CommitContactRecord(PhysContact& record, PhysicObj_Z* other, uint32_t objectKey)
{
    if (record.depth < kLeastContactDepth)
        return nullptr;
    record.body = this;
    record.other = other;
    record.objectKey = objectKey;
    if (contactNotification != 0) {
        OnContactCreated(record);
        if (other != nullptr)
            other->OnContactCreated(record);
    }
    const Vec3f point = ContactXyz(record.point);
    Vec3f relative = PointVelocity(point) + ContactXyz(record.surfaceVelocity);
    if (other != nullptr)
        relative -= other->PointVelocity(point);
    record.relativeVelocity = Vec4f(relative, 0.0f);
    const float speed = relative.Length();
    // A contact faster than attachmentStrength ends the attachment even if OnCollide then refuses
    // the contact; -1 fails the > 0 test on later contacts.
    if (attachmentStrength > 0.0f && attachmentStrength < speed)
        attachmentStrength = -1.0f;
    // A body falling at 3 onto still ground with an upward normal has k = -3 and normalSpeed 3, so
    // a positive normalSpeed means approaching.
    const float k = Vec3f::Dot(relative, ContactXyz(record.normal));
    record.normalSpeed = -k;
    record.tangentVelocity = record.relativeVelocity - record.normal * k;
    record.tangentSpeed = ContactXyz(record.tangentVelocity).Length();
    EstimateContactImpulse(record, point);
    if (collisionFiltering != 0 && (!OnCollide(other, record) || (other != nullptr && !other->OnCollide(this, record))))
        return nullptr;
    if (contactMemory != 0)
        FindContact(objectKey, point, ContactXyz(record.normal));
    if (ignoreClosing == 0 && (other == nullptr || other->ignoreClosing == 0)) {
        largestClosing = MaxF(largestClosing, k);
        if (other != nullptr)
            other->largestClosing = MaxF(other->largestClosing, k);
    }
    resting = 1;
    if (other != nullptr)
        other->resting = 1;
    if (other != nullptr && IsSettleMode())
        MirrorIntoOther(record, *this, *other);
    if (&record == &contactRecords.back())
        return NewContactRecord();
    PhysContact* scratch = GetScratchContact();
    if (scratch == nullptr)
        return nullptr;
    *scratch = record;
    return NewContactRecord();
}

void PhysicObj_Z::UpdateWorldInertia()
{
    // R I⁻¹ Rᵀ for row vectors: with the rows of M the turned world axes, row i of the world
    // matrix is eᵢ Mᵀ I⁻¹ M (axis i into the body, through the body matrix, back to the world).
    Vec3f turned[3];
    for (int j = 0; j < 3; ++j) {
        Vec3f axis;
        (j == 0 ? axis.x : (j == 1 ? axis.y : axis.z)) = 1.0f;
        turned[j] = Quat::RotateVector(state.orientation, axis);
    }
    const auto toWorld = [&turned](const Vec3f& v) { return turned[0] * v.x + turned[1] * v.y + turned[2] * v.z; };
    for (int i = 0; i < 3; ++i) {
        // World axis i in body coordinates. The inverse of a rotation is its transpose, so
        // component i of the three turned axes is enough. A quarter turn about y makes a diagonal
        // of 1, 2, 3 into 3, 2, 1.
        const Vec3f local(i == 0 ? turned[0].x : (i == 1 ? turned[0].y : turned[0].z),
                          i == 0 ? turned[1].x : (i == 1 ? turned[1].y : turned[1].z),
                          i == 0 ? turned[2].x : (i == 1 ? turned[2].y : turned[2].z));
        worldInverseInertia.SetRow(i, toWorld(Mat4x4::RotateVector(local, inverseInertia)));
        worldInertia.SetRow(i, toWorld(Mat4x4::RotateVector(local, inertia)));
    }
    worldReference = state.position.Xyz() + Quat::RotateVector(state.orientation, referenceOffset);
}

void PhysicObj_Z::ClampSpeeds()
{
    ClampMotionSpeeds(state, speedLimit);
}

uint32_t PhysicObj_Z::TargetKey()
{
    const BaseObject_Z* target = GetCachedTarget();
    // 0 stands for no target.
    return target != nullptr ? target->GetHandle().Value() : 0;
}
