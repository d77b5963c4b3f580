/*
 * Drives a local player through its whole life in a game: joining the world, choosing and dressing
 * a vehicle, holding and following it, turning pad input into control records, touching volumes
 * and teleporting. Input flows from device channels to the actions of the player's context and
 * from there into a ControlRecord, which a queued command can replace. Many tests build a vehicle
 * by hand and assign it to the player, as the getters and setters answer differently without one.
 * Service objects and the text table are shared state, so tests that replace them put the former
 * state back.
 */
#include "tests/game/player/CreatureFixture.h"

#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "engine/text/TextTable.h"
#include "game/agents/VolumeAgents.h"
#include "game/player/PilotLookSave.h"
#include "game/player/PlayerActions.h"
#include "game/player/PlayerServices.h"
#include "game/vehicles/IT_Dyn_Vehicle_G.h"
#include "game/vehicles/MVehicle_G.h"
#include "tests/game/agents/FakeVolumeServices.h"
#include "tests/support/ScopedSlot.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kPadDt = 0.05f;

class PlayerTest : public CreatureFixture {
protected:
    // The body runs after the members are set up, so the input manager is already in its global
    // slot when the game's actions are created in it.
    PlayerTest() { CreateGameActionSet(input, module->gameActions); }

    Player_G& PlayerOf(const PlayerMove_G& move) { return *Get<Player_G>(move.GetOwner()); }

    /// Player 0 with an active input context of the player's actions, on view 0.
    PlayerMove_G& PlayerWithPad()
    {
        PlayerMove_G& move = AddLocalPlayer({});
        // The context slot is an index into the input manager, and a negative value means that
        // there is none; the tests look up their actions through it.
        Player_G& player = PlayerOf(move);
        EXPECT_GE(player.inputContextSlot, 0) << "its context is made as it joins the world";
        player.SetViewIndex(0);
        return move;
    }
    // The enum value is the action's index within the player's context. The reference leads to the
    // live action, so a test can set its value and flags directly without a device.
    InputAction& Action(const PlayerMove_G& move, PlayerAction action)
    {
        return *input.GetAction(Get<Player_G>(move.GetOwner())->inputContextSlot, static_cast<int32_t>(action));
    }

    // Declared before the slot that points at it, so on destruction the global slot is restored
    // first and never refers to a destroyed manager.
    InputPlatForm_Z input;
    ScopedSlot<InputPlatForm_Z> inputSlot{gData.inputManager, &input};
};

TEST_F(PlayerTest, EachCategoryClassHasItsCodeNameTextAndStartState)
{
    // The category name is stored as a text, so the six category classes answer it while the plain
    // player, with code -1, keeps NAME.
    gTextTable.SetBankMarker(0);
    ASSERT_TRUE(gTextTable.StoreText(Player_G::kCategoryNameText, "CATEGORY"));
    struct Case {
        const char* cls;
        int32_t code;
        int32_t startState;
        const char* name;
    };
    const Case cases[] = {
        {"Player_G", -1, 3, "NAME"}, {"P_BUGGY", 0, 4, "CATEGORY"}, {"P_MOTO", 1, 4, "CATEGORY"},
        {"P_MUSCLE", 2, 4, "CATEGORY"}, {"P_QUAD", 3, 4, "CATEGORY"}, {"P_SUV", 4, 4, "CATEGORY"},
        {"P_TRUCK", 5, 4, "CATEGORY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        Handle_Z made;
        module->NewAgentByClassName(c.cls, nullptr, made);
        const auto* player = Get<Player_G>(made);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->GetCategoryCode(), c.code);
        EXPECT_EQ(player->GetStartState(), c.startState);
        EXPECT_STREQ(player->GetNameText(), c.name);
        EXPECT_FLOAT_EQ(player->tuningA, 0.5f);
        EXPECT_FLOAT_EQ(player->GetSnapHeight(), 0.3f);
    }
    // The text table outlives the test, so its texts and the bank marker are put back for the
    // tests that follow.
    gTextTable.Clear();
    gTextTable.SetBankMarker(-1);
}

TEST_F(PlayerTest, JoiningTheWorldListsThePlayerAndAsksForItsStartState)
{
    struct Case {
        const char* cls;
        int32_t state;
    };
    for (const Case c : {Case{"P_BUGGY", 4}, Case{"Player_G", 3}}) {
        Game_Z& own = MakeGame(c.cls);
        ASSERT_TRUE(own.AddPlayer(1, NameKeyOf(c.cls), 1));
        auto* player = Get<Player_G>(own.GetPlayer(0));
        ASSERT_NE(player, nullptr);
        const auto* mover = Get<PlayerMove_G>(player->GetMove());
        ASSERT_NE(mover, nullptr);
        // Joining only requests the state, so the requested state is read and no update is run
        // first.
        EXPECT_EQ(Get<CreaturesStatesMachine_G>(mover->stateMachine)->GetRequestedState(), c.state) << c.cls;
        ASSERT_GT(Player_G::List().GetCount(), 0u);
        // The list is shared by all players and may hold others, so only its last entry is
        // compared and not its length.
        EXPECT_EQ(Player_G::List()[Player_G::List().GetCount() - 1], player);
    }
}

TEST_F(PlayerTest, ViewParametersReadRowsOfThirtyThreeEntriesUpToViewFive)
{
    Player_G& player = PlayerOf(AddLocalPlayer({}));
    EXPECT_FLOAT_EQ(player.GetVehicleParam(406, 1), 0.0f) << "no vehicle";
    auto* riding = Get<MVehicle_G>(classes->NewObjectAutoName("MVehicle_G"));
    // Each parameter holds its own index, so the value returned names the entry that was read.
    for (int32_t i = 0; i < MVehicle_G::kParamCount; ++i)
        riding->params[i] = static_cast<float>(i);
    player.vehicle = riding->GetHandle();
    struct Case {
        int32_t id, view;
        float entry;
    };
    // View 1 reads the entry of the id itself and each view is 33 entries apart: 406 in view 0 is
    // 406 - 33 = 373, in view 5 it is 406 + 4 x 33 = 538. View 7 is held at 5 and gives 538 as
    // well.
    for (const Case c : {Case{406, 1, 406}, Case{406, 0, 373}, Case{438, 0, 405}, Case{406, 5, 538},
                         Case{406, 7, 538}, Case{438, 5, 570}}) {
        EXPECT_FLOAT_EQ(player.GetVehicleParam(c.id, c.view), c.entry) << c.id << " view " << c.view;
    }
    struct Getter {
        int32_t n, id;
    };
    // The getter numbers do not map in one straight run: 10 gives 415 but 11 gives 417, and the id
    // left out, 416, belongs to getter 33. Getters 0 and 1 share 406.
    for (const Getter g : {Getter{0, 406}, Getter{1, 406}, Getter{2, 407}, Getter{10, 415}, Getter{11, 417},
                           Getter{32, 438}, Getter{33, 416}})
        EXPECT_EQ(Player_G::ViewParamIdOfGetter(g.n), g.id) << g.n;
}

TEST_F(PlayerTest, TheVehicleChoiceWrapsAtBothEndsOfTheCatalogue)
{
    Player_G& player = PlayerOf(AddLocalPlayer({}));
    struct Case {
        int32_t asked, kept;
    };
    // This is no modulo: with three vehicles, 7 goes to 0 and not to 1. Anything past the end
    // starts over at the first, and -1 goes to the last.
    for (const Case c : {Case{3, 0}, Case{-1, 2}, Case{1, 1}, Case{7, 0}}) {
        player.SelectVehicle(c.asked, 3);
        EXPECT_EQ(player.vehicleChoice, c.kept) << c.asked;
    }
}

TEST_F(PlayerTest, ALiveryTheVehicleHasIsAskedForAndPendingAnyOtherFallsBackToTheCurrentOne)
{
    Player_G& player = PlayerOf(AddLocalPlayer({}));
    EXPECT_FALSE(player.RequestLivery(1)) << "no vehicle";
    EXPECT_EQ(player.GetLivery(), -1);
    auto* riding = Get<MVehicle_G>(classes->NewObjectAutoName("MVehicle_G"));
    player.vehicle = riding->GetHandle();
    // The applied livery is the fallback, so it gets a value that none of the cases asks for; a
    // requested 3 can then only come from it.
    riding->bodyLivery.applied = 3;
    struct Case {
        int32_t asked;
        bool taken;
        int32_t requested;
    };
    for (const Case c : {Case{0, true, 0}, Case{4, true, 4}, Case{5, false, 3}, Case{-1, false, 3}}) {
        // Cleared for each case, otherwise the mark of an earlier accepted livery would remain and
        // hide whether a refused one sets it.
        riding->bodyLivery.force = 0;
        EXPECT_EQ(player.RequestLivery(c.asked), c.taken) << c.asked;
        EXPECT_EQ(riding->bodyLivery.requested, c.requested) << c.asked;
        EXPECT_EQ(riding->bodyLivery.force, c.taken ? 1 : 0) << c.asked;
    }
    EXPECT_EQ(player.GetLivery(), 3);
    player.SetColour(2);
    EXPECT_EQ(riding->requestedColour, 2);
    EXPECT_EQ(riding->appliedColour, -1) << "applied again by the vehicle";
}

TEST_F(PlayerTest, APilotLookTakesAChoiceFromOneToItsCountAndAnswersTheAppliedOne)
{
    Player_G& player = PlayerOf(AddLocalPlayer({}));
    EXPECT_FALSE(player.SetPilotLook(Player_G::PilotLook::Head, 1)) << "no vehicle";
    auto* riding = Get<MVehicle_G>(classes->NewObjectAutoName("MVehicle_G"));
    player.vehicle = riding->GetHandle();
    std::fill(std::begin(riding->pilotChoiceCounts), std::end(riding->pilotChoiceCounts), 3);
    // One look gets a smaller count than the rest, so that choice 3 is valid for the head but
    // refused for the body colour; each look must use its own count.
    riding->pilotChoiceCounts[static_cast<int32_t>(Player_G::PilotLook::BodyColour)] = 2;
    riding->pilotLivery.headVariantApplied = 2;
    struct Case {
        Player_G::PilotLook look;
        int32_t asked;
        bool taken;
        const int32_t* requested;
    };
    const PilotLiveryState& pilot = riding->pilotLivery;
    // Choices start at 1, so 0 is refused, and the count itself is still allowed. The pointers
    // name the field each look writes; the body colour goes to bodyVariant.
    const Case cases[] = {
        {Player_G::PilotLook::Head, 0, false, &pilot.headVariant},
        {Player_G::PilotLook::Head, 3, true, &pilot.headVariant},
        {Player_G::PilotLook::LegsLivery, 4, false, &pilot.legsLivery},
        {Player_G::PilotLook::BodyLivery, 1, true, &pilot.bodyLivery},
        {Player_G::PilotLook::BodyColour, 2, true, &pilot.bodyVariant},
        {Player_G::PilotLook::BodyColour, 3, false, &pilot.bodyVariant},
    };
    for (const Case& c : cases) {
        // Read before the call, because a refused choice must leave the earlier request as it was.
        const int32_t before = *c.requested;
        EXPECT_EQ(player.SetPilotLook(c.look, c.asked), c.taken) << c.asked;
        EXPECT_EQ(*c.requested, c.taken ? c.asked : before) << c.asked;
    }
    EXPECT_EQ(player.GetPilotLook(Player_G::PilotLook::Head), 2) << "the applied head, not the one asked for";
    EXPECT_STREQ(Player_G::kPilotLookLabels[7], "SELECT PILOT BODY COLOR");
}

TEST_F(PlayerTest, AWokenPlayerHoldsItsVehiclesControlsUntilTheLevelGivesThemAndASleepingOneGivesThemBack)
{
    Player_G& player = PlayerOf(AddLocalPlayer({}));
    player.WakeUp();
    // Only the held bits are compared here, as waking may set others in the word; after sleeping
    // the whole word must be 0.
    EXPECT_EQ(player.controlWord & Player_G::kControlHeld, Player_G::kControlHeld);
    EXPECT_EQ(player.controlByte, 1);
    player.Sleep();
    EXPECT_EQ(player.controlWord, 0u);
    EXPECT_EQ(player.controlByte, 0);
    // One kept asleep by its owner does not take them.
    player.SetFlags(Creatures_G::kAgentDespawned);
    player.WakeUp();
    EXPECT_EQ(player.controlByte, 0);
}

TEST_F(PlayerTest, ThePlayersVehicleBodyAndItsAgentCarryTheLocalPlayersMarkerUntilItsBodyGoesBack)
{
    Player_G& player = PlayerOf(AddLocalPlayer({}));
    auto* item = Get<IT_Dyn_Vehicle_G>(classes->NewObjectAutoName("IT_Dyn_Vehicle_G"));
    Node_Z& body = PlacedNode({});
    item->SetNode(body.GetHandle());
    auto* riding = Get<MVehicle_G>(classes->NewObjectAutoName("MVehicle_G"));
    riding->physicsNode = item->GetHandle();
    // The vehicle's model matches the player's choice, so it already is the chosen one when the
    // setup runs.
    riding->modelIndex = player.vehicleChoice;
    player.vehicle = riding->GetHandle();
    ASSERT_EQ(riding->GetDynMove()->GetNode(), &body);
    // An unrelated marker bit is set beforehand to show that setup and detaching change only the
    // player's bit and do not overwrite the word.
    body.markerFlags = 0x40;

    const uint32_t ownKind = item->kindFlags;

    player.SetupVehicle();
    EXPECT_EQ(body.markerFlags, 0x40u | MVehicle_G::kLocalPlayerBodyMarker) << "the body's other markers stay";
    EXPECT_EQ(item->kindFlags, ownKind | MVehicle_G::kLocalPlayerBodyMarker) << "its contact hook reads the agent's";
    // Detaching must clear the bit on both the node and the agent, since setup wrote it to both
    // and the body may next serve another vehicle.
    riding->DetachPhysics();
    EXPECT_EQ(body.markerFlags, 0x40u) << "a body given back to the pool is no one's";
    EXPECT_EQ(item->kindFlags, ownKind);
}

TEST_F(PlayerTest, AVehicleSnappedToItsPlayerIsHeldWhilePlayStandsStillAndLetGoOnceItRuns)
{
    PlayerMove_G& move = AddLocalPlayer({});
    Player_G& player = PlayerOf(move);
    auto* item = Get<IT_Dyn_Vehicle_G>(classes->NewObjectAutoName("IT_Dyn_Vehicle_G"));
    Node_Z& body = PlacedNode({});
    item->SetNode(body.GetHandle());
    auto* riding = Get<MVehicle_G>(classes->NewObjectAutoName("MVehicle_G"));
    riding->physicsNode = item->GetHandle();
    player.vehicle = riding->GetHandle();
    IT_Dyn_VehicleMove_G* mover = riding->GetDynMove();
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(body.flags & Node_Z::kQueryable, 0u);

    FakeVolumeServices volumes;
    volumes.suspended = true;
    // The fake is a local object, so the former services must be installed again before the test
    // ends. The assertions that can leave the test early stand above this point for the same
    // reason.
    VolumeServices* keptVolumes = VolumeServices::Current();
    VolumeServices::Install(&volumes);
    player.SnapToVehicle();
    EXPECT_EQ(mover->held, 1);
    // The hold is released by the player's own mover during its update, not by the vehicle; two
    // updates, one suspended and one running, show that only the second lets go.
    move.Update(kPadDt);
    EXPECT_EQ(mover->held, 1) << "held while play is suspended";
    volumes.suspended = false;
    move.Update(kPadDt);
    VolumeServices::Install(keptVolumes);
    EXPECT_EQ(mover->held, 0) << "let go once play runs";
    EXPECT_NE(body.flags & Node_Z::kQueryable, 0u) << "the world's queries still find the body";
}

TEST_F(PlayerTest, FollowingItsVehicleMovesTheBodyThereAndHidesItsMesh)
{
    PlayerMove_G& move = AddLocalPlayer({});
    // A fresh node is given an object of its own, because the riding flag that hides the mesh is
    // set on the object and not on the node.
    auto* object = Get<Object_Z>(classes->NewObjectAutoName("Object_Z"));
    move.GetNode()->SetObject(object);
    PlayerOf(move).FollowVehicle(Quat(), {4.0f, 5.0f, 6.0f});
    EXPECT_NEAR(move.GetNode()->GetWorldMatrix().Translation().z, 6.0f, 1e-5f);
    EXPECT_EQ(move.placementPending, 1);
    EXPECT_NE(object->flags & Player_G::kObjectRiding, 0u);
}

TEST_F(PlayerTest, TheControlRecordCopiesEachEntrysPartsOfItsAction)
{
    PlayerMove_G& move = PlayerWithPad();
    // All actions get the same value and flags, so any difference between the slots comes from
    // which parts each entry copies.
    for (int32_t i = 0; i < static_cast<int32_t>(PlayerAction::Count); ++i) {
        InputAction& action = Action(move, static_cast<PlayerAction>(i));
        action.value = 0.5f;
        action.down = 1;
        action.pressed = 1;
    }
    const ControlRecord record = move.ReadControls(kPadDt);
    struct Case {
        int32_t entry;
        float value;
        uint8_t first, second;
    };
    // Value and first flag, first flag only, both flags, value and both, nothing (entry 6), value
    // only, second flag only.
    const Case cases[] = {{0, 0.5f, 1, 0}, {1, 0.5f, 1, 0}, {2, 0.0f, 1, 0}, {3, 0.0f, 1, 1},  {5, 0.5f, 1, 1},
                          {6, 0.0f, 0, 0}, {7, 0.0f, 1, 1}, {14, 0.0f, 1, 1}, {15, 0.5f, 0, 0}, {19, 0.0f, 0, 1}};
    for (const Case& c : cases) {
        const ControlSlot& slot = record.slots[c.entry];
        EXPECT_FLOAT_EQ(slot.value, c.value) << c.entry;
        EXPECT_EQ(slot.down, c.first) << c.entry;
        EXPECT_EQ(slot.pressed, c.second) << c.entry;
        EXPECT_EQ(slot.released, 0);
        EXPECT_EQ(slot.heldTime, 0.0f) << "the other words stay 0";
    }
    EXPECT_FLOAT_EQ(move.current.slots[0].value, 0.5f) << "kept as the current record";
    EXPECT_EQ(move.current.slots[19].pressed, 1);
}

TEST_F(PlayerTest, ThePadsChannelOfAnActionReachesThePlayersControlRecord)
{
    // The whole path is run here: UpdateInput carries the raw channels into the actions, and
    // FillControls then builds the record from them. Without the update the actions would not yet
    // know the new channel values.
    input.AddDevice();
    PlayerMove_G& move = PlayerWithPad();
    // Channel 12 is accelerate's, 1 the right of the stick, 35 the pad's right.
    input.devices[0].channels[12].value = 1.0f;
    input.devices[0].channels[1].value = 0.9f;
    input.devices[0].channels[35].value = 1.0f;
    input.UpdateInput(kPadDt);
    ControlRecord record;
    move.FillControls(kPadDt, record);
    EXPECT_FLOAT_EQ(record.slots[ControlRecord::kAccelerator].value, 1.0f);
    EXPECT_EQ(record.slots[ControlRecord::kAccelerator].down, 1);
    EXPECT_EQ(record.slots[10].pressed, 1) << "the pad's right";
    EXPECT_NEAR(record.directionA.x, 1.0f, 1e-6f) << "the stick to the right";
}

TEST_F(PlayerTest, AStickLongerThanOneIsScaledBeforeItTurnsIntoTheCameraFrame)
{
    PlayerMove_G& move = PlayerWithPad();
    // Right 1 and up 1 make a stick of length 1.414, so both parts are divided by it and become
    // 0.7071. Up maps to z, and the motion vector stays horizontal with length 1.
    Action(move, PlayerAction::RightAction).value = 1.0f;
    Action(move, PlayerAction::UpAction).value = 1.0f;
    Action(move, PlayerAction::CameraRight).value = 0.3f;
    const ControlRecord record = move.ReadControls(kPadDt);
    EXPECT_NEAR(record.directionA.x, 0.70710677f, 1e-6f);
    EXPECT_NEAR(record.directionA.z, 0.70710677f, 1e-6f);
    EXPECT_NEAR(record.motionInput.Length(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(record.motionInput.y, 0.0f);
    EXPECT_FLOAT_EQ(record.directionB.x, 0.3f) << "a camera stick within 1 stays";
    // Straight up the stick gives the camera's horizontal forward direction (no camera: +z).
    Action(move, PlayerAction::RightAction).value = 0.0f;
    const ControlRecord ahead = move.ReadControls(kPadDt);
    EXPECT_NEAR(ahead.motionInput.z, 1.0f, 1e-5f);
    EXPECT_NEAR(ahead.motionInput.x, 0.0f, 1e-5f);
}

TEST_F(PlayerTest, AfterACommandTheNextFiveRecordsAreBlockedAndTheSixthIsNot)
{
    PlayerMove_G& move = PlayerWithPad();
    Action(move, PlayerAction::Accel).down = 1;
    // The count goes down with each record read, not with time, so reading the controls twice in
    // one frame would use up two of the blocked records.
    PlayerOf(move).inputBlockCount = Player_G::kCommandBlockFrames;
    for (int frame = 0; frame < 6; ++frame) {
        const ControlRecord record = move.ReadControls(kPadDt);
        // Every slot is latched while blocked, not just the accelerator that is held down.
        for (const ControlSlot& slot : record.slots)
            EXPECT_EQ(slot.latch, frame < 5 ? 1 : 0) << "frame " << frame;
    }
}

TEST_F(PlayerTest, ASuspendedMoverGivesTheResetRecordAndAQueuedCommandReplacesThePad)
{
    PlayerMove_G& move = PlayerWithPad();
    Action(move, PlayerAction::Accel).value = 1.0f;
    // Suspension wins over the pad: the accelerator is still at 1, yet the record reads 0.
    // Clearing the flag brings the value back without a new input update.
    move.gameplaySuspended = 1;
    EXPECT_FLOAT_EQ(move.ReadControls(kPadDt).slots[0].value, 0.0f);
    move.gameplaySuspended = 0;
    ControlRecord record;
    move.FillControls(kPadDt, record);
    EXPECT_FLOAT_EQ(record.slots[0].value, 1.0f) << "the pad without a command";
    // The target lies along +z, so the command's direction has z equal to the speed 3; unlike a
    // stick, it is not limited to length 1.
    move.QueueGotoPosition({0.0f, 0.0f, 10.0f}, 3.0f);
    // Starts from an empty record, so the accelerator value of the previous fill cannot be
    // mistaken for one written by the command.
    record = ControlRecord();
    move.FillControls(kPadDt, record);
    EXPECT_FLOAT_EQ(record.slots[0].value, 0.0f) << "the command's record";
    EXPECT_NEAR(record.directionA.z, 3.0f, 1e-5f);
}

TEST_F(PlayerTest, TheMoversPassActivatesTheImpactVolumesHoldingItsProbePoint)
{
    PlayerMove_G& move = AddLocalPlayer({});
    // Builds a complete volume: a node with a box as its object, the keyword text as its linked
    // object, and an agent on that node. The text and the box are attached before the agent is
    // created and joins the world.
    const auto volumeAt = [this](const Vec3f& centre, const char* text) -> ImpactVolumeAgent_G& {
        Node_Z& node = PlacedNode(centre);
        auto* volume = Get<CollisionVol_Z>(classes->NewObjectAutoName("CollisionVol_Z"));
        VolumeBox box;
        box.transform = Mat4x4::Identity();
        for (int i = 0; i < 3; ++i)
            box.transform.m[i][i] = 2.0f;
        // The box stores its transform and the inverse separately, so the inverse has to be
        // computed again after the scale is changed.
        box.inverse = Mat4x4::Invert(box.transform);
        volume->GetData().boxes.push_back(box);
        volume->flags = 0;
        node.SetObject(volume);
        node.Update();
        auto* params = Get<UserDefine_Z>(classes->NewObjectAutoName("UserDefine_Z"));
        params->SetText(text);
        node.linkedObject = params;
        Handle_Z made;
        module->NewAgentByClassName("ImpactVolumeAgent_G", nullptr, made);
        auto* agent = Get<ImpactVolumeAgent_G>(made);
        agent->SetNode(node.GetHandle());
        agent->AddToWorld(Handle_Z());
        return *agent;
    };
    struct Case {
        Vec3f centre;
        const char* text;
        uint32_t bit;
    };
    // Without a keyword the volume sets the impact bit, with FIRE the fire bit instead. The third
    // box is 10 away from the player and sets neither.
    for (const Case& c : {Case{{}, "", CreatureVolumeMover::kImpact}, Case{{0.5f, 0.0f, 0.0f}, "FIRE", CreatureVolumeMover::kFire},
                          Case{{10.0f, 0.0f, 0.0f}, "FIRE", 0u}}) {
        // Each case with its volume alone in the list.
        while (ImpactVolumeAgent_G::Instances().Count() > 0)
            ImpactVolumeAgent_G::Instances().RemoveAt(0);
        volumeAt(c.centre, c.text);
        // The bits stay in the flags after a pass, so they are cleared first; otherwise the far
        // volume would seem to have been touched.
        move.moveFlags &= ~(CreatureVolumeMover::kImpact | CreatureVolumeMover::kFire);
        move.ActivateVolumes();
        EXPECT_EQ(move.moveFlags & (CreatureVolumeMover::kImpact | CreatureVolumeMover::kFire), c.bit) << c.text;
    }
}

TEST_F(PlayerTest, AnEffectVolumesEffectRunsFromItsThresholdSpeedAndStopsBelow)
{
    PlayerMove_G& move = AddLocalPlayer({});
    Handle_Z made;
    module->NewAgentByClassName("FXVolumeAgent_G", nullptr, made);
    auto* volume = Get<FXVolumeAgent_G>(made);
    ASSERT_NE(volume, nullptr);
    volume->minSpeed = 2.0f;
    volume->effectKey = NameKeyOf("DUST");
    move.BindEffectVolume(made, volume->effectKey);
    struct Case {
        float speed;
        bool bound;
    };
    // The order matters, as all cases share one mover. The threshold itself still counts as fast
    // enough, 1.9 unbinds the volume, and the last 3.0 shows that an update does not bind it
    // again.
    for (const Case c : {Case{2.0f, true}, Case{3.0f, true}, Case{1.9f, false}, Case{3.0f, false}}) {
        move.velocity = Vec3f(c.speed, 0.0f, 0.0f);
        move.Update(kPadDt);
        EXPECT_EQ(move.effectVolume == made, c.bound) << c.speed << " (once left, it stays left)";
    }
}

/// The teleport record a test sets, and a dummy with three named children along x.
class FakePlayerServices : public PlayerServices {
public:
    bool IsTeleportOn() override { return true; }
    // Returns a reference, because the mover writes -1 into the target once a teleport is done,
    // and the tests read that here.
    int32_t& TeleportTarget() override { return target; }
    const char* TeleportName() override { return name.c_str(); }
    Handle_Z FindTeleportDummy() override { return dummy; }
    bool IsPlayRunning(const Player_G&) override { return true; }
    bool RunLogicCommand(const Player_G&, int32_t, const int32_t*, bool&) override { return false; }
    int32_t target = -1;
    std::string name;
    Handle_Z dummy;
};

class TeleportTest : public PlayerTest {
protected:
    TeleportTest()
    {
        Node_Z& dummy = PlacedNode({});
        // Attaching puts a child first: the children walk north, START, camp.
        for (const char* child : {"camp", "START", "north"}) {
            Node_Z& made = *Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(child)));
            Node_Z::AttachTo(made.GetHandle(), dummy, false);
        }
        // Positions follow the sibling walk and not the order of creation: north gets x 10, START
        // 20 and camp 30. Target numbers and names are checked against these.
        float x = 10.0f;
        for (Node_Z* child = dummy.firstChild; child != nullptr; child = child->nextSibling, x += 10.0f) {
            child->SetPosition({x, 0.0f, 0.0f});
            child->Update();
        }
        services.dummy = dummy.GetHandle();
        PlayerServices::Install(&services);
        // The timer is shared by all player movers and would carry over from an earlier test; at 0
        // the first update checks for a teleport at once.
        PlayerMove_G::teleportTimer = 0.0f;
    }
    ~TeleportTest() override { PlayerServices::Install(kept); }

    // Filled before the constructor's body installs the fake, so it holds the services that were
    // in place before the test.
    PlayerServices* kept = PlayerServices::Current();
    FakePlayerServices services;
};

TEST_F(TeleportTest, TheTargetChildTakesThePlayerWithinASecondAndIsUsedUp)
{
    PlayerMove_G& move = AddLocalPlayer({});
    // Targets count from 0, so 2 is the third child, at x = 30.
    services.target = 2;
    move.Update(kPadDt);
    EXPECT_NEAR(move.GetNode()->GetWorldMatrix().Translation().x, 30.0f, 1e-4f) << "the third child";
    EXPECT_EQ(services.target, -1);
    // The next check waits a second.
    services.target = 0;
    // After a check the timer has to run out: 0.5 seconds are not enough, and with 0.6 more the
    // total of 1.1 passes the second.
    move.Update(0.5f);
    EXPECT_EQ(services.target, 0);
    move.Update(0.6f);
    EXPECT_EQ(services.target, -1);
    EXPECT_NEAR(move.GetNode()->GetWorldMatrix().Translation().x, 10.0f, 1e-4f);
}

TEST_F(TeleportTest, ANameFindsItsChildWhateverItsCaseAndAMissingChildGivesTheOrigin)
{
    PlayerMove_G& move = AddLocalPlayer({5.0f, 0.0f, 5.0f});
    struct Case {
        int32_t target;
        const char* name;
        float x;
    };
    // Leading blanks and case do not matter for a name. Index 7 is beyond the three children and
    // leads to the origin; the player starts at z = 5, so z = 0 shows that it really moved.
    for (const Case c : {Case{PlayerServices::kNamedTarget, "  start", 20.0f}, Case{PlayerServices::kNamedTarget, "CAMP", 30.0f},
                         Case{7, "", 0.0f}}) {
        services.target = c.target;
        services.name = c.name;
        // Called directly, so the one second wait of the update does not apply between the cases.
        move.RunTeleport();
        const Vec3f at = move.GetNode()->GetWorldMatrix().Translation();
        EXPECT_NEAR(at.x, c.x, 1e-4f) << c.name << c.target;
        EXPECT_NEAR(at.z, 0.0f, 1e-4f);
        EXPECT_EQ(services.target, -1);
    }
    EXPECT_NEAR(move.GetNode()->worldRotation.w, 1.0f, 1e-6f) << "the identity rotation";
}

} // namespace

TEST_F(PlayerTest, RestoredPilotLooksTakeTheSavesDefaultsWhereNoneIsSavedAndAskOnlyThoseWithinTheirCounts)
{
    struct SaveServices : FakePlayerServices {
        // Hands out the address of the save, so the restore writes its defaults into this object
        // and the test can read them back.
        PilotLookSave* GetPilotLookSave() override { return &save; }
        bool IsBikeMode() override { return bike; }
        PilotLookSave save;
        bool bike = false;
    } looks;
    PlayerServices* const kept = PlayerServices::Current();
    PlayerServices::Install(&looks);
    Player_G& player = PlayerOf(AddLocalPlayer({}));
    auto* riding = Get<MVehicle_G>(classes->NewObjectAutoName("MVehicle_G"));
    player.vehicle = riding->GetHandle();
    std::fill(std::begin(riding->pilotChoiceCounts), std::end(riding->pilotChoiceCounts), 5);
    // A count of 0 leaves nothing to choose, so the saved legs livery 3 must stay in the save
    // without being requested from the vehicle.
    riding->pilotChoiceCounts[static_cast<int32_t>(Player_G::PilotLook::LegsLivery)] = 0;
    const PilotLiveryState& pilot = riding->pilotLivery;
    for (const bool bike : {false, true}) {
        SCOPED_TRACE(bike ? "motorbike mode" : "other modes");
        looks.bike = bike;
        // The restore fills the save and the vehicle's requests, so both are reset for each mode;
        // otherwise the chest written in the first pass would count as saved in the second.
        looks.save = PilotLookSave();
        looks.save.headDefault = 2;
        // Entry 1 belongs to head 2, as heads count from 1 and the array from 0. With index 2 the
        // livery becomes 3 x 2 - 2 = 4.
        looks.save.headLiveryIndex[1] = 2;
        looks.save.choices[PilotLookSave::Legs] = 2;
        looks.save.choices[PilotLookSave::BodyColour] = 5;
        looks.save.choices[PilotLookSave::LegsLivery] = 3;
        riding->pilotLivery = PilotLiveryState();
        player.RestorePilotLooks();
        // Head 2 (the default), its livery 3 x 2 - 2; chest and legs by the mode, the kept ones kept.
        const int32_t written[PilotLookSave::kSlots] = {2, 4, bike ? 4 : 1, 1, 2, 3, 5, 1};
        for (int32_t slot = 0; slot < PilotLookSave::kSlots; ++slot)
            EXPECT_EQ(looks.save.choices[slot], written[slot]) << slot;
        EXPECT_EQ(pilot.headVariant, 2);
        EXPECT_EQ(pilot.headLivery, 4);
        EXPECT_EQ(pilot.chestVariant, bike ? 4 : 1);
        EXPECT_EQ(pilot.legsVariant, 2);
        EXPECT_EQ(pilot.bodyVariant, 5);
        EXPECT_EQ(pilot.legsLivery, PilotLiveryState().legsLivery) << "none to choose from: not asked";
    }
    // The services object lives on this test's stack, so the pointer to it must be replaced before
    // the test returns.
    PlayerServices::Install(kept);
}
