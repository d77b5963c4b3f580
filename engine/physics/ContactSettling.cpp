#include "engine/physics/ContactSolver.h"

#include "engine/physics/GroupContactGenerator.h"
#include "engine/physics/PhysicObj_Z.h"

#include <vector>

namespace {

constexpr int32_t kSettlePasses = 5;
constexpr float kSettleSink = 0.01f;

// One switch for the whole solver: the passes run on the main thread only and never nest.
bool settleModeOn = false;

} // namespace

bool IsSettleMode() { return settleModeOn; }

void SetSettleMode(bool on) { settleModeOn = on; }

void ReduceSoftContacts(PhysicObj_Z* const* bodies, int32_t count, float* matrix)
{
    for (int32_t i = 0; i < count; ++i) {
        PhysicObj_Z& body = *bodies[i];
        if (body.GetContactCount() < 2)
            continue;
        if (body.shareDepth != 0)
            ShareSoftContactDepth(body, matrix);
        else
            DedupeSoftContacts(body);
    }
}

void SettleGroup(PhysicObj_Z* const* bodies, int32_t count, GroupContactGenerator& generator)
{
    bool allSettled = true;
    for (int32_t i = 0; i < count; ++i)
        if (bodies[i]->settled == 0)
            allSettled = false;
    if (allSettled)
        return;
    std::vector<uint8_t> supported(static_cast<size_t>(count), 0);
    for (int32_t pass = 0; pass < kSettlePasses; ++pass) {
        for (int32_t i = 0; i < count; ++i)
            bodies[i]->state.position.y -= kSettleSink;
        generator.PrepareGroupContacts(bodies, count);
        SetSettleMode(true);
        generator.GenerateGroupContacts(bodies, count, false);
        SetSettleMode(false);
        for (int32_t i = 0; i < count; ++i) {
            if (bodies[i]->GetContactCount() > 0)
                supported[static_cast<size_t>(i)] = 1;
            LiftOutOfContacts(*bodies[i]);
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        PhysicObj_Z& body = *bodies[i];
        // A body placed on something is at rest and may sleep at its first test; one that the
        // passes found touching nothing hangs in the air and must first fall: it sleeps only
        // after its two quiet seconds.
        if (supported[static_cast<size_t>(i)] == 0)
            body.sleepTimer = 0.0f;
        body.settled = 1;
        body.state.orientation.Normalize();
        body.WriteNodeFromState();
        body.StorePreviousPosition();
    }
}
