#include "engine/physics/ContactSolver.h"

#include "engine/physics/GroupContactGenerator.h"
#include "engine/physics/PhysicIntegrator.h"
#include "engine/physics/PhysicObj_Z.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A flat floor at y = 0 under spherical bodies: one upward contact per body as deep as it sinks.
class FloorContacts : public GroupContactGenerator {
public:
    void PrepareGroupContacts(PhysicObj_Z* const*, int32_t) override { ++prepared; }
    void GenerateGroupContacts(PhysicObj_Z* const* bodies, int32_t count, bool reduce) override
    {
        ++generated;
        reduced += reduce ? 1 : 0;
        // Latches, so a single call made in settle mode is remembered after the mode is switched
        // off again.
        settleModeSeen = settleModeSeen || IsSettleMode();
        for (int32_t i = 0; i < count; ++i) {
            PhysicObj_Z& b = *bodies[i];
            // Contacts of the previous pass would otherwise pile up beside the new ones.
            b.ClearContactRecords();
            // A body at y = 0.47 with radius 0.5 is 0.03 deep; at exactly 0.5 the depth is 0 and
            // no contact is made.
            const float depth = radius - b.state.position.y;
            if (depth <= 0.0f)
                continue;
            // The scratch record is null only when the body's records are full, which cannot
            // happen right after clearing them.
            PhysContact& c = *b.GetScratchContact();
            // The scratch record may still hold values from earlier use, so it is reset before the
            // needed fields are set.
            c = PhysContact();
            c.point = Vec4f(b.state.position.x, 0.0f, b.state.position.z, 1.0f);
            c.normal = Vec4f(0.0f, 1.0f, 0.0f, 0.0f);
            c.depth = depth;
            b.CommitContactRecord(c, nullptr, 0);
        }
    }
    float radius = 0.5f;
    int prepared = 0;
    int generated = 0;
    int reduced = 0;
    bool settleModeSeen = false;
};

void ReadySettlingBody(PhysicObj_Z& body, float y)
{
    body.Init();
    body.FirstSetup();
    body.state.position = Vec4f(0.0f, y, 0.0f, 0.0f);
    body.ClearContactRecords();
}

} // namespace

TEST(ContactSettling, ABodyRestingThreeHundredthsDeepRisesOutOfTheGroundAndIsSettled)
{
    PhysicObj_Z body;
    ReadySettlingBody(body, 0.47f);
    PhysicObj_Z* bodies[] = {&body};
    FloorContacts floor;
    SettleGroup(bodies, 1, floor);
    // The first pass sinks the body to 0.46, finds it 0.04 deep and lifts it to 0.5. The later
    // passes sink it to 0.49 and lift it back, so it ends on the surface because lifting comes
    // last.
    EXPECT_NEAR(body.state.position.y, 0.5f, 1e-5f);
    EXPECT_EQ(body.settled, 1);
    EXPECT_EQ(floor.generated, 5);
    EXPECT_EQ(floor.prepared, 5);
    // Settling asks for unreduced contacts, whereas the integrator asks for reduced ones in every
    // substep.
    EXPECT_EQ(floor.reduced, 0);
    EXPECT_TRUE(floor.settleModeSeen);
    EXPECT_FALSE(IsSettleMode());
    // The sleep reference is the position after the passes, not the 0.47 the body was placed at.
    EXPECT_NEAR(body.sleepReference.y, 0.5f, 1e-5f);
}

TEST(ContactSettling, ASettledGroupIsLeftAloneAndADeepBodyRisesAtMostFiveHundredthsAPass)
{
    PhysicObj_Z body;
    ReadySettlingBody(body, 0.0f);
    PhysicObj_Z* bodies[] = {&body};
    FloorContacts floor;
    SettleGroup(bodies, 1, floor);
    // Five passes each sink 0.01 and lift 0.05.
    EXPECT_NEAR(body.state.position.y, 0.2f, 1e-5f);
    // The settled flag makes the second call return without generating anything, even though the
    // body is still 0.3 deep.
    SettleGroup(bodies, 1, floor);
    EXPECT_NEAR(body.state.position.y, 0.2f, 1e-5f);
    EXPECT_EQ(floor.generated, 5);
}

TEST(ContactSettling, ABodyPlacedOnTheGroundMaySleepAtOnceAndOneHeldInTheAirMustFirstFall)
{
    // A body placed at rest keeps the long quiet time it starts with; one that the passes found
    // touching nothing restarts it, so its first sleep test lets it fall.
    PhysicObj_Z grounded;
    PhysicObj_Z held;
    // At 0.5 the body only just reaches the floor, but each pass sinks it by 0.01 first, so it
    // does find a contact and keeps its timer.
    ReadySettlingBody(grounded, 0.5f);
    ReadySettlingBody(held, 2.5f);
    PhysicObj_Z* bodies[] = {&grounded, &held};
    FloorContacts floor;
    SettleGroup(bodies, 2, floor);
    EXPECT_EQ(grounded.sleepTimer, 1000.0f);
    EXPECT_EQ(held.sleepTimer, 0.0f);
    // Without a contact nothing lifts the body, so five passes lower it by 5 * 0.01.
    EXPECT_NEAR(held.state.position.y, 2.45f, 1e-5f);
    EXPECT_FALSE(held.CanSleep(1.0f / 60.0f));
}

TEST(ContactSettling, WhileSettlingAContactBetweenBodiesIsMirroredIntoTheOther)
{
    PhysicObj_Z a;
    PhysicObj_Z b;
    ReadySettlingBody(a, 1.0f);
    ReadySettlingBody(b, 0.0f);
    for (const bool settling : {false, true}) {
        a.ClearContactRecords();
        b.ClearContactRecords();
        PhysContact c;
        c.point = Vec4f(0.0f, 0.5f, 0.0f, 1.0f);
        // A w of 1 goes in so that the 0 expected in the mirrored contact shows it is cleared,
        // neither copied nor negated.
        c.normal = Vec4f(0.0f, 1.0f, 0.0f, 1.0f);
        c.depth = 0.02f;
        // The mode is global, so it is switched off right after the commit, before a failing
        // assertion can leave the test and carry it into the next one.
        SetSettleMode(settling);
        a.CommitContactRecord(c, &b, 0);
        SetSettleMode(false);
        ASSERT_EQ(a.GetContactCount(), 1);
        ASSERT_EQ(b.GetContactCount(), settling ? 1 : 0);
        if (settling) {
            // The mirrored record belongs to b: body and other are swapped and the normal is
            // turned round, while the depth stays the same.
            const PhysContact& m = b.GetContacts()[0];
            EXPECT_EQ(m.normal.y, -1.0f);
            EXPECT_EQ(m.normal.w, 0.0f);
            EXPECT_EQ(m.body, &b);
            EXPECT_EQ(m.other, &a);
            EXPECT_EQ(m.depth, 0.02f);
        }
    }
}

TEST(ContactSettling, TheIntegratorGeneratesAndReducesContactsEverySubstep)
{
    PhysicObj_Z body;
    ReadySettlingBody(body, 0.45f);
    body.gravity = Vec3f();
    ContactProbe probe;
    probe.active = 1;
    // The sums start nonzero so that the zeros checked at the end show that stepping clears them.
    probe.ratioNumeratorSum = probe.ratioDenominatorSum = 3.0f;
    probe.slidingSum = Vec4f(1.0f, 1.0f, 1.0f, 1.0f);
    body.probes.push_back(probe);
    PhysicObj_Z* bodies[] = {&body};
    FloorContacts floor;
    // A step of 0.03 in substeps of 0.01 gives three substeps, and the return value is their
    // number.
    EXPECT_EQ(IntegrateBodies(bodies, 1, 0.03f, 0.01f, &floor), 3);
    EXPECT_EQ(floor.generated, 3);
    EXPECT_EQ(floor.reduced, 3);
    EXPECT_EQ(body.GetContactCount(), 1);
    EXPECT_EQ(body.probes[0].ratioNumeratorSum, 0.0f);
    EXPECT_EQ(body.probes[0].slidingSum.x, 0.0f);
}

TEST(ContactSettling, ReductionSharesOrDedupesByTheBodysFlag)
{
    // Scratch space for comparing contacts in pairs: a body holds at most 256, hence 256 * 256
    // values.
    std::vector<float> matrix(256 * 256);
    for (const uint8_t share : {uint8_t{0}, uint8_t{1}}) {
        PhysicObj_Z body;
        ReadySettlingBody(body, 0.0f);
        body.shareDepth = share;
        for (int i = 0; i < 2; ++i) {
            // Both contacts are identical, so they fully overlap and either kind of reduction must
            // act on them.
            PhysContact& c = *body.GetScratchContact();
            c.point = Vec4f(0.0f, 0.0f, 0.0f, 1.0f);
            c.normal = Vec4f(0.0f, 1.0f, 0.0f, 0.0f);
            c.depth = 0.1f;
            c.material.spring = 0.5f;
            body.NewContactRecord();
        }
        PhysicObj_Z* bodies[] = {&body};
        ReduceSoftContacts(bodies, 1, matrix.data());
        const float total = body.GetContacts()[0].depth + body.GetContacts()[1].depth;
        // Sharing halves both; deduping keeps one at full depth.
        EXPECT_NEAR(total, 0.1f, 1e-6f);
        // The total is 0.1 either way, as 0.05 + 0.05 or as 0.1 + 0, so only comparing the two
        // depths tells sharing from deduping.
        EXPECT_EQ(body.GetContacts()[0].depth == body.GetContacts()[1].depth, share != 0);
    }
}

TEST(ContactSettling, TouchingABodyRestartsTheContactTimerAndARecentContactClearsAfterOneSecond)
{
    PhysicObj_Z body;
    ReadySettlingBody(body, 0.0f);
    body.recentContact = 1;
    body.touchedBody = 1;
    body.contactTimer = 0.7f;
    body.FinishStep(0.6f);
    // The touch wins over the elapsed time: the timer goes to 0 instead of 0.7 + 0.6. The touched
    // flag is used up by the same call.
    EXPECT_EQ(body.contactTimer, 0.0f);
    EXPECT_EQ(body.touchedBody, 0);
    body.FinishStep(0.6f);
    EXPECT_EQ(body.recentContact, 1);
    // The timer reads 0.6 after the second step and 1.2 after this one, which is the first time it
    // passes one second.
    body.FinishStep(0.6f);
    EXPECT_EQ(body.recentContact, 0);

    PhysicObj_Z fragile;
    ReadySettlingBody(fragile, 0.0f);
    fragile.destroyOnTouch = 1;
    // The flag alone does nothing; the body is destroyed only by a step that also finds it
    // touched.
    fragile.FinishStep(0.1f);
    EXPECT_EQ(fragile.destroyed, 0);
    fragile.touchedBody = 1;
    fragile.FinishStep(0.1f);
    EXPECT_EQ(fragile.destroyed, 1);
}
