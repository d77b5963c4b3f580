/*
 * Checks how the AI drivers of a race run become registry entries and how their vehicles are then
 * set up and shown. Collect is fed a scripted run and its entries are read back by key.
 * ShowDriverVehicle and SetUpDriverVehicle work on a vehicle built by a fixture, and the results
 * are read from the vehicle, its body and the entry. In that fixture the entry's instance handle
 * leads to the vehicle, whose physicsNode leads to the item that owns the body. Within a test the
 * calls build on each other: a later one starts from the state the earlier one left.
 */
#include "game/gps/IACarVisibleObject.h"

#include "game/agents/ZoneValueSet.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/IT_Dyn_Vehicle_G.h"
#include "game/vehicles/MVehicle_G.h"
#include "tests/game/gps/RaceServiceFakes.h"
#include "tests/game/vehicles/VehicleItemFixture.h"

#include <gtest/gtest.h>

TEST(IACarVisibleObject, DriversAreCarsExceptInAnOfflineHelicopterRace)
{
    FakeRaceRun run;
    RaceServices services;
    services.race = &run;
    IACarVisibleObject cars;
    cars.services = &services;
    VisibleObjectMgr_G::VisibleEntryList list;
    cars.Collect(list, 0.0f);
    EXPECT_EQ(list.Count(), 0) << "no drivers, no entries";
    // The two drivers differ only in position.x (0 and 10), and both have a helicopter pose at y
    // 50. The checks below can therefore tell both which driver an entry came from and which of
    // the two poses it was given.
    for (int i = 0; i < 2; ++i) {
        RaceRunView::Driver driver;
        driver.position = {10.0f * static_cast<float>(i), 0, 0};
        driver.helicopterPosition = {0, 50, 0};
        run.drivers.push_back(driver);
    }
    struct Case {
        bool online;
        int32_t scenario;
        bool idle;
        int32_t kind;
    };
    // Kind 20 needs all three conditions at once: offline, scenario 11 and not idle. Each of the
    // other rows breaks one of them (scenario 0, online, idle) and falls back to kind 18.
    const Case cases[] = {{false, 0, false, 18}, {false, 11, false, 20}, {true, 11, false, 18}, {false, 11, true, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.online << " " << c.scenario << " " << c.idle);
        // Without this an entry made for the previous case would still be in the list and could
        // carry its kind or pose into this one.
        list.Clear();
        run.online = c.online;
        run.scenario = c.scenario;
        run.idle = c.idle;
        cars.Collect(list, 0.0f);
        // Has to hold before the lookup below: FindOrAdd is also able to add, so only the count
        // shows that the entry came from Collect.
        ASSERT_EQ(list.Count(), 2);
        // The key is 0x90000000 with the driver's index in the low bits, so 0x90000001 is the
        // second driver.
        const VisibleObjectMgr_G::VisibleEntry& second = *list.At(list.FindOrAdd(0x90000001u, &cars)).entry;
        EXPECT_EQ(second.kind, c.kind);
        EXPECT_EQ(second.keepRotation, 1);
        if (c.kind == 18) {
            EXPECT_FLOAT_EQ(second.position.x, 10.0f);
            EXPECT_EQ(second.frozen, 1) << "the registry never moves an AI car";
        } else {
            EXPECT_FLOAT_EQ(second.placedPosition.y, 50.0f);
            EXPECT_EQ(second.manualPose, 1);
        }
    }
}

// The weights stop at 0 instead of going negative: 0.5 less 1 gives 0, and 1.0 less 1 gives 0
// exactly. The values sit in the first and the last of the three sets to show that the whole array
// is walked.
TEST(IACarVisibleObject, FadeWeightsGoDownByOneToZero)
{
    ZoneValueSet sets[3];
    sets[0].zones[0] = 0.5f;
    sets[2].zones[9] = 1.0f;
    sets[1].total = 3.0f;
    ResetFadeWeights3(sets);
    EXPECT_FLOAT_EQ(sets[0].zones[0], 0.0f);
    EXPECT_FLOAT_EQ(sets[2].zones[9], 0.0f);
    EXPECT_FLOAT_EQ(sets[1].total, 3.0f) << "the totals stay";
}

namespace {

/// An AI car's vehicle agent whose physics node is a vehicle item with its body, as the registry
/// finds it once the car is made.
class AiCarTest : public VehicleItemFixture {
protected:
    void SetUp() override
    {
        VehicleItemFixture::SetUp();
        // MVehicle_G has to be registered before NewObjectAutoName can create one by its class
        // name below.
        classes->RegisterClass("BaseObject_Z", "MVehicle_G", &Construct<MVehicle_G>);
        auto& item = NewAgent<IT_Dyn_Vehicle_G>("IT_Dyn_Vehicle_G");
        item.SetNode(FlagNode(false).GetHandle());
        body = dynamic_cast<IT_Dyn_VehicleMove_G*>(item.GetMove().Get());
        vehicle = Get<MVehicle_G>(classes->NewObjectAutoName("MVehicle_G"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them.
        ASSERT_NE(body, nullptr);
        ASSERT_NE(vehicle, nullptr);
        vehicle->physicsNode = item.GetHandle();
        entry.spawned = 1;
        entry.instance = vehicle->GetHandle();
    }

    IT_Dyn_VehicleMove_G* body = nullptr;
    MVehicle_G* vehicle = nullptr;
    VisibleObjectMgr_G::VisibleEntry entry;
    IACarVisibleObject cars;
};

} // namespace

TEST_F(AiCarTest, EveryFrameTheCarIsMarkedForContactsPutAtItsDriverAndShownAfresh)
{
    ASSERT_EQ(vehicle->GetDynMove(), body);
    // Cleared first, so that the 1 expected below can only come from ShowDriverVehicle.
    body->record.firstFrame = 0;
    // The ride height is added to the entry's height: 2 + 0.5 gives the 2.5 expected for the
    // vehicle.
    vehicle->meanRestClearance = 0.5f;
    entry.position = {10, 2, 30};
    RaceRunView::Driver driver;
    driver.velocity = {0, 0, 5};
    cars.frameTime = 0.0f;
    cars.ShowDriverVehicle(entry, driver, 3);
    EXPECT_EQ(body->contactFlags & IACarVisibleObject::kAiCarContactFlag, 8u);
    EXPECT_EQ(body->GetNode()->markerFlags, MVehicle_G::kAiCarBodyMarker) << "the items' mark of an AI car";
    EXPECT_EQ(body->record.firstFrame, 1) << "raised again every frame";
    EXPECT_FLOAT_EQ(cars.frameTime, 1.0f) << "a frame time of 0 is shown as 1";
    EXPECT_EQ(vehicle->displayUpdates, 1);
    EXPECT_FLOAT_EQ(vehicle->displayTime, 1.0f);
    EXPECT_FLOAT_EQ(vehicle->position.y, 2.5f) << "raised by its ride height";
    EXPECT_FLOAT_EQ(vehicle->velocity.z, 5.0f) << "the look target: the driver's kinematic velocity";
    EXPECT_EQ(entry.frozen, 1);

    vehicle->replaying = 1;
    // A velocity other than the first call's 5 shows where it goes: a replaying car gets the 7 in
    // replayLookTarget, while its own velocity keeps the 5.
    driver.velocity = {0, 0, 7};
    cars.ShowDriverVehicle(entry, driver, 3);
    EXPECT_EQ(vehicle->displayUpdates, 1) << "a replaying car runs no display update";
    EXPECT_FLOAT_EQ(vehicle->replayLookTarget[0].z, 7.0f);
    EXPECT_FLOAT_EQ(vehicle->velocity.z, 5.0f);
}

TEST_F(AiCarTest, ACarNearTheCameraDrivesItsBodyTowardTheDriverAndAFarOneStandsAtThePoseAgain)
{
    // The car's body is already there, as UpdatePhysicsPresence leaves it once the car ranks
    // among the four nearest the camera.
    vehicle->physicsOnDemand = 1;
    vehicle->physicsPresent = 1;
    vehicle->placed = 1;
    vehicle->presenceRank = 0;
    vehicle->presenceDistance = 40.0f;
    vehicle->meanRestClearance = 0.5f;
    // The car stands at z 25 and its driver at z 30. The gap of 5 is small enough to be closed by
    // steering, so the 30 shows up as the target while the position stays at 25.
    vehicle->position = {10, 2.5f, 25};
    entry.position = {10, 2, 30};
    RaceRunView::Driver driver;
    driver.velocity = {0, 0, 5};
    cars.frameTime = 0.5f;
    cars.ShowDriverVehicle(entry, driver, 3);
    EXPECT_EQ(vehicle->physicsPresent, 1);
    EXPECT_EQ(vehicle->targetValid, 1);
    EXPECT_FLOAT_EQ(vehicle->targetPosition.y, 2.5f) << "the driver's pose raised by the ride height";
    EXPECT_FLOAT_EQ(vehicle->targetPosition.z, 30.0f);
    EXPECT_FLOAT_EQ(vehicle->position.z, 25.0f) << "within the teleport distance the body is steered, not moved";
    EXPECT_FLOAT_EQ(body->record.netPosition.z, 30.0f) << "the body's target";
    EXPECT_FLOAT_EQ(body->record.netVelocity.z, 5.0f) << "and its velocity: the driver's kinematic velocity";
    EXPECT_EQ(vehicle->displayUpdates, 0) << "a car with a body is shown by its mover's step";
    EXPECT_EQ(body->contactFlags & IACarVisibleObject::kAiCarContactFlag, 8u);

    // Only the distance changes. The call that sees 170, above the limit of 165, removes the body
    // and already counts one display update; the pose is checked after one more call, made with no
    // body.
    vehicle->presenceDistance = 170.0f;
    cars.ShowDriverVehicle(entry, driver, 3);
    EXPECT_EQ(vehicle->physicsPresent, 0) << "past 165 the body goes";
    EXPECT_EQ(vehicle->GetDynMove(), nullptr);
    EXPECT_EQ(vehicle->displayUpdates, 1) << "shown by the registry again";
    cars.ShowDriverVehicle(entry, driver, 3);
    EXPECT_FLOAT_EQ(vehicle->position.z, 30.0f) << "placed at the driver's pose";
    EXPECT_FLOAT_EQ(vehicle->velocity.z, 5.0f);
}

TEST_F(AiCarTest, ANewCarTakesItsSlotColourNoLiveryAndStaysANonPlayerVehicle)
{
    // Set to the opposite of what is expected, so the 0 below proves that SetUpDriverVehicle
    // writes the flag.
    vehicle->isPlayerVehicle = 1;
    vehicle->liveryLod.baseLevel = 2;
    const int32_t headVariant = vehicle->pilotLivery.headVariant;
    IACarVisibleObject::SetUpDriverVehicle(*vehicle, 0, 7);
    EXPECT_EQ(vehicle->requestedColour, 7);
    EXPECT_EQ(vehicle->bodyLivery.requested, -1);
    EXPECT_EQ(vehicle->liveryLod.currentLevel, 2) << "no livery: the base level";
    EXPECT_EQ(vehicle->liveryLod.applied, 0);
    EXPECT_EQ(vehicle->visibilityRequest, 1);
    EXPECT_EQ(vehicle->setupRequest, 1);
    EXPECT_EQ(vehicle->isPlayerVehicle, 0);
    EXPECT_EQ(vehicle->localPhysics, 1);
    EXPECT_EQ(vehicle->physicsOnDemand, 1);
    EXPECT_EQ(vehicle->pilotLivery.headVariant, headVariant) << "no pilot choices known: none drawn";

    // With a livery requested, applied follows the level asked for: level 0 can be shown and gives
    // 1, level 1 cannot on this body and gives 0.
    vehicle->bodyLivery.requested = 2;
    vehicle->ShowLiveryAtLod(0);
    EXPECT_EQ(vehicle->liveryLod.currentLevel, 0);
    EXPECT_EQ(vehicle->liveryLod.applied, 1);
    vehicle->ShowLiveryAtLod(1);
    EXPECT_EQ(vehicle->liveryLod.applied, 0) << "a body without a rig has level 0 only";
}
