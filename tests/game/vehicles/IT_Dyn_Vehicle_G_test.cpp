/*
 * Feeds hand-made contacts to the collision hook of a vehicle body, then checks what the hook
 * asked of the game and whether it kept the contact solid. A recording service object is installed
 * before each test and taken out afterwards, so the calls made inside OnCollide end up in vectors
 * the test can read. Both sides of a contact are agents of the same class, and their flag words
 * decide whether one acts as a pick-up, a traffic car or a breakable. The last test uses no
 * contact and checks the state in which ResetMover and Restart leave the body.
 */
#include "game/vehicles/IT_Dyn_Vehicle_G.h"

#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/MVehicle_G.h"
#include "tests/game/vehicles/QuietVehicleServices.h"
#include "tests/game/vehicles/VehicleItemFixture.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

/// What the vehicles' contact hook asks of the game: the pick-ups taken (with their credit) and
/// the breakables broken, with the broken state the test sets.
class ContactServices : public QuietVehicleServices {
public:
    void TakePickup(ABC_Agent* agent, bool credit) override { pickups.push_back({agent, credit}); }
    // Gives the same answer for whichever agent is asked about. BreakDecorItem only records the
    // call, so a test that wants the decor broken afterwards must set the flag itself.
    bool IsBroken(ABC_Agent*) override { return broken; }
    void BreakDecorItem(ABC_Agent* agent) override { breaks.push_back(agent); }
    void NotifyTraffic(ABC_Agent* agent) override { trafficTold.push_back(agent); }

    struct Pickup {
        ABC_Agent* agent;
        bool credit;
    };
    std::vector<Pickup> pickups;
    std::vector<ABC_Agent*> breaks;
    std::vector<ABC_Agent*> trafficTold;
    bool broken = false;
};

class VehicleItemTest : public VehicleItemFixture {
protected:
    void SetUp() override
    {
        VehicleItemFixture::SetUp();
        // The recorder goes in after the base set-up and comes out before the base tear-down, so
        // nothing the base fixture does there is recorded.
        VehicleServices::Install(&services);
    }
    void TearDown() override
    {
        VehicleServices::Install(nullptr);
        VehicleItemFixture::TearDown();
    }
    /// A vehicle item with its body, bound to a solid vehicle agent.
    IT_Dyn_VehicleMove_G& SolidBody(IT_Dyn_Vehicle_G& item)
    {
        item.SetNode(FlagNode(false).GetHandle());
        auto* body = dynamic_cast<IT_Dyn_VehicleMove_G*>(item.GetMove().Get());
        EXPECT_NE(body, nullptr);
        // The body works on the vehicle's own parameter array, so a test can still change an entry
        // after this call and the hook will see it.
        body->Bind(Handle_Z::Make(3, 1), &vehicle, vehicle.params);
        vehicle.solid = 1;
        return *body;
    }
    // A contact two units out along z, with its normal pointing back. Both impulse fields get the
    // same value, so the result does not depend on which one the hook reads.
    static PhysContact Push(float impulse)
    {
        PhysContact c;
        c.point = Vec4f(0.0f, 0.0f, 2.0f, 1.0f);
        c.normal = Vec4f(0.0f, 0.0f, -1.0f, 0.0f);
        c.signedNormalImpulse = c.impulseMagnitude = impulse;
        return c;
    }

    ContactServices services;
    // One vehicle agent serves every item in a test: SolidBody binds each new body to it.
    MVehicle_G vehicle;
};

} // namespace

TEST_F(VehicleItemTest, AVehicleTakesAPickUpByTheKindWordsAndCreditsOnlyThePlayersOwn)
{
    constexpr uint32_t kPickup = 0x40;
    struct Case {
        const char* what;
        uint32_t vehicleKind;   // owner's bits added to the vehicle item's kind word
        uint32_t objectKind;    // the touched agent's kind word
        uint32_t objectMain;    // the touched agent's main flag word
        size_t taken;
        bool credit;
    };
    // The marker on the vehicle decides the credit, while the bit on the object decides the
    // taking. The last row sets the same 0x40 in the main flag word, where it must not count.
    const Case cases[] = {
        {"the player's vehicle", MVehicle_G::kLocalPlayerBodyMarker, kPickup, 0, 1, true},
        {"an AI car", MVehicle_G::kAiCarBodyMarker, kPickup, 0, 1, false},
        {"any vehicle body", 0, kPickup, 0, 1, false},
        {"a pick-up bit in the main word only", MVehicle_G::kLocalPlayerBodyMarker, 0, kPickup, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder outlives the cases, so the previous row's calls have to go first.
        services.pickups.clear();
        auto& item = NewAgent<IT_Dyn_Vehicle_G>("IT_Dyn_Vehicle_G");
        item.kindFlags |= c.vehicleKind;
        IT_Dyn_VehicleMove_G& body = SolidBody(item);
        auto& touched = NewAgent<IT_Dyn_Vehicle_G>("IT_Dyn_Vehicle_G");
        // Assigned rather than added, so the bits a new vehicle item starts with cannot influence
        // the result.
        touched.kindFlags = c.objectKind;
        touched.SetFlags(c.objectMain);
        PhysicObj_Z other;
        other.SetOwnerAgent(touched.GetHandle());
        PhysContact contact = Push(1.0f);
        body.OnCollide(&other, contact);
        // Stops the test on a wrong count, so that element 0 exists when it is read below.
        ASSERT_EQ(services.pickups.size(), c.taken);
        if (c.taken != 0) {
            EXPECT_EQ(services.pickups[0].agent, &touched);
            EXPECT_EQ(services.pickups[0].credit, c.credit);
        }
    }
}

TEST_F(VehicleItemTest, ThePlayersVehicleTouchingATrafficCarTellsTheTrafficOfThatCarWhicheverBodyRunsTheHook)
{
    struct Case {
        const char* what;
        uint32_t vehicleKind;   // the markers of the body that runs the hook
        uint32_t objectKind;    // the markers of the body it touches
        bool told;
        bool toldOfObject;      // the traffic hears of the touched body's agent, else of its own
    };
    // The news needs the local player on one side and traffic on the other, and it names the
    // traffic side. In the second row the item running the hook is itself the traffic car, so the
    // item is reported.
    const Case cases[] = {
        {"the player's vehicle runs it", MVehicle_G::kLocalPlayerBodyMarker, MVehicle_G::kTrafficBodyMarker, true, true},
        {"the traffic car runs it", MVehicle_G::kTrafficBodyMarker, MVehicle_G::kLocalPlayerBodyMarker, true, false},
        {"an AI car touches it", MVehicle_G::kAiCarBodyMarker, MVehicle_G::kTrafficBodyMarker, false, false},
        {"two traffic cars", MVehicle_G::kTrafficBodyMarker, MVehicle_G::kTrafficBodyMarker, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.trafficTold.clear();
        auto& item = NewAgent<IT_Dyn_Vehicle_G>("IT_Dyn_Vehicle_G");
        item.kindFlags |= c.vehicleKind;
        IT_Dyn_VehicleMove_G& body = SolidBody(item);
        auto& touched = NewAgent<IT_Dyn_Vehicle_G>("IT_Dyn_Vehicle_G");
        touched.kindFlags |= c.objectKind;
        PhysicObj_Z other;
        other.SetOwnerAgent(touched.GetHandle());
        PhysContact contact = Push(1.0f);
        EXPECT_TRUE(body.OnCollide(&other, contact)) << "the car stays solid";
        if (!c.told) {
            EXPECT_TRUE(services.trafficTold.empty());
            continue;
        }
        ABC_Agent* car = c.toldOfObject ? static_cast<ABC_Agent*>(&touched) : static_cast<ABC_Agent*>(&item);
        EXPECT_EQ(services.trafficTold, std::vector<ABC_Agent*>{car});
    }
}

TEST_F(VehicleItemTest, AHardEnoughPushBreaksABreakableDecorAndDrivesThroughIt)
{
    constexpr uint32_t kBreakable = 0x800000;
    auto& item = NewAgent<IT_Dyn_Vehicle_G>("IT_Dyn_Vehicle_G");
    IT_Dyn_VehicleMove_G& body = SolidBody(item);
    // The limit is inclusive: a push of 50 is under 100 and the decor stands, a push of exactly
    // 100 breaks it.
    vehicle.params[574] = 100.0f;
    auto& decor = NewAgent<IT_Dyn_Vehicle_G>("IT_Dyn_Vehicle_G");
    decor.kindFlags = kBreakable;
    PhysicObj_Z other;
    other.SetOwnerAgent(decor.GetHandle());

    PhysContact soft = Push(50.0f);
    EXPECT_TRUE(body.OnCollide(&other, soft)) << "below entry 574 it stands";
    EXPECT_TRUE(services.breaks.empty());
    PhysContact hard = Push(100.0f);
    EXPECT_FALSE(body.OnCollide(&other, hard));
    EXPECT_EQ(services.breaks, std::vector<ABC_Agent*>{&decor});
    // With the decor reported as broken, the same push of 50 that was stopped before now passes,
    // and no second break is requested.
    services.broken = true;
    PhysContact again = Push(50.0f);
    EXPECT_FALSE(body.OnCollide(&other, again)) << "a broken one is passed through";
    EXPECT_EQ(services.breaks.size(), 1u);
}

TEST_F(VehicleItemTest, TakenOutOfPlayTheItemLetsItsBlockGoAndARestartSuspendsItsBody)
{
    auto& item = NewAgent<IT_Dyn_Vehicle_G>("IT_Dyn_Vehicle_G");
    Node_Z& node = FlagNode(false);
    item.SetNode(node.GetHandle());
    auto* body = dynamic_cast<IT_Dyn_VehicleMove_G*>(item.GetMove().Get());
    ASSERT_NE(body, nullptr);
    float block[IT_Dyn_VehicleMove_G::kParamCount] = {};
    // Bound to a handle and a block but to no vehicle agent, which gives ResetMover something to
    // clear.
    body->Bind(Handle_Z::Make(3, 1), nullptr, block);
    body->state.velocity = Vec4f(Vec3f(3.0f, 0.0f, 0.0f), 0.0f);

    item.ResetMover();
    EXPECT_EQ(body->params, nullptr);
    EXPECT_EQ(body->ownerHandle, Handle_Z());
    EXPECT_NE(node.flags & Node_Z::kHidden, 0u) << "out of play: hidden and out of the grids";
    EXPECT_FLOAT_EQ(body->state.velocity.x, 0.0f);
    EXPECT_EQ(body->updatesSuspended, 0);

    // ResetMover alone left the updates running; the suspension comes from Restart.
    item.Restart();
    EXPECT_EQ(body->updatesSuspended, 1);
}
