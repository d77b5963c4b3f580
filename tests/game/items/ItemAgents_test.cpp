/*
 * Runs the item agents against a real physics world and checks what resetting, collecting,
 * hitting, launching, throwing and triggering do to them. The fixture registers the classes,
 * creates the game and installs a recording career. Item then builds an agent with a node and its
 * two parameter texts and puts it in the game. Tests act on the agent or on its body directly,
 * without stepping the physics, and read back flags, node state and the career's records. Several
 * lists of items are static, so each agent put in the game must be removed again, by TearDown for
 * those made with Item and by the test itself for the others.
 */
#include "game/items/ItemAgents.h"

#include "engine/agents/AgentGameLists.h"
#include "engine/play/PhysicWorld_Z.h"
#include "game/items/DecorBreakEffects.h"
#include "game/items/ItemCareer.h"
#include "game/items/ItemMovers.h"
#include "game/items/ItemSphereQueries.h"
#include "tests/game/agents/FakeVolumeServices.h"
#include "tests/engine/agents/AnimAgentFixture.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

/// A game whose physics world is a real one.
class PhysicsGame : public BaseObject_Z, public AgentGameLists {
public:
    // The list calls can stay empty because the tests only need the game to hand out its physics
    // world, which an item's body joins when the item is added.
    void AddAgentObject(Handle_Z) override {}
    void RemoveAgentObject(Handle_Z) override {}
    void AddDrawObject(Handle_Z) override {}
    void RemoveDrawObject(Handle_Z) override {}
    void RemoveGameObject(Handle_Z) override {}
    BodyRegistry* GetBodyRegistry() override { return &physics; }
    PhysicWorld_Z physics;
};

/// The career a barrel credits, recording what it is asked.
class RecordingCareer : public ItemCareer {
public:
    uint32_t GetYurn() override { return yurn; }
    // Stores the total as given, with no limit, so the cap seen in the barrel test has to come
    // from the collecting code.
    void SetYurn(uint32_t total) override { yurn = total; }
    void AddCollectedBarrels(int32_t count) override { barrels += count; }
    void RunNext(const char* line) override { lines.emplace_back(line); }
    uint32_t yurn = 0;
    int32_t barrels = 0;
    std::vector<std::string> lines;
};

class ItemTest : public AnimAgentFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, as the class manager used by the lines below belongs
        // to it.
        AnimAgentFixture::SetUp();
        // The first name is the parent and the second the new class, and a parent registered here
        // comes before the classes derived from it.
        classes->RegisterClass("LodMove_Z", "PhysicObj_Z", &Construct<PhysicObj_Z>);
        classes->RegisterClass("PhysicObj_Z", "PhysicObj_G", &Construct<PhysicObj_G>);
        classes->RegisterClass("PhysicObj_G", "IT_DYNOBJMove_G", &Construct<IT_DYNOBJMove_G>);
        classes->RegisterClass("IT_DYNOBJMove_G", "IT_DYNCOLLECTMove_G", &Construct<IT_DYNCOLLECTMove_G>);
        classes->RegisterClass("PhysicObj_G", "ThrownMove_G", &Construct<ThrownMove_G>);
        classes->RegisterClass("PhysicObj_G", "IT_DebrisMove", &Construct<IT_DebrisMove>);
        classes->RegisterClass("PhysAgent_Z", "IT_DYNBASE_G", &Construct<IT_DYNBASE_G>);
        classes->RegisterClass("IT_DYNBASE_G", "IT_DYNOBJ_G", &Construct<IT_DYNOBJ_G>);
        classes->RegisterClass("IT_DYNOBJ_G", "ROLLING_BUSH_G", &Construct<ROLLING_BUSH_G>);
        classes->RegisterClass("IT_DYNOBJ_G", "IT_DYNCOLLECT1_G", &Construct<IT_DYNCOLLECT1_G>);
        classes->RegisterClass("IT_DYNOBJ_G", "IT_DYNCOLLECT2_G", &Construct<IT_DYNCOLLECT2_G>);
        classes->RegisterClass("IT_DYNBASE_G", "IT_Stone_G", &Construct<IT_Stone_G>);
        classes->RegisterClass("IT_DYNBASE_G", "IT_Debris", &Construct<IT_Debris>);
        classes->RegisterClass("Agent_Z", "IT_DECORDYNMESH_G", &Construct<IT_DECORDYNMESH_G>);
        // The behaviours are registered once for each test, and TearDown takes them out again.
        IT_ANIMATED::RegisterBehaviors();
        classes->RegisterClass("AnimatedAgent_Z", "IT_ANIMATED", &Construct<IT_ANIMATED>);
        classes->RegisterClass("BaseObject_Z", "PhysicsGame", &Construct<PhysicsGame>);
        classes->RegisterClass("Agent_Z", "F14_G", &Construct<F14_G>);
        classes->RegisterClass("Manipulator_Z", "F14Move_G", &Construct<F14Move_G>);
        classes->RegisterClass("Agent_Z", "IT_BIRD_G", &Construct<IT_BIRD_G>);
        classes->RegisterClass("Manipulator_Z", "IT_BirdMove_G", &Construct<IT_BirdMove_G>);
        game = Get<PhysicsGame>(classes->NewObjectAutoName("PhysicsGame"));
        ItemCareer::Install(&career);
        // The message display and the notifier are shared between tests, so entries left by an
        // earlier one would spoil the counts.
        GetPlayerMessagesHUD()->Clear();
        UnlockNotifier::Instance().Clear();
    }
    void TearDown() override
    {
        ItemCareer::Install(nullptr);
        // Done while the game and its physics world still exist, since the items' bodies are
        // registered there; DeleteAll destroys both.
        for (IT_DYNBASE_G* item : items)
            item->RemoveFromWorld();
        classes.DeleteAll();
        // Uses the scripts of the base fixture and so has to come before the base TearDown.
        IT_ANIMATED::UnregisterBehaviors(scripts);
        AnimAgentFixture::TearDown();
    }

    /// An item of the class on a node at the position, whose object's user define and node text
    /// are given, in the game.
    template <class T>
    T& Item(const char* className, const Vec3f& at = {}, const char* objectText = "", const char* nodeText = "")
    {
        auto& agent = NewAgent<T>(className);
        Node_Z& node = FlagNode(false);
        node.object->type = 5;
        auto& objectDefine = *Get<UserDefine_Z>(classes->NewObjectAutoName("UserDefine_Z"));
        objectDefine.SetText(objectText);
        // The two texts reach the agent by different ways: the object's through the handle in
        // datas, the node's through the linkedObject pointer.
        node.object->datas = objectDefine.GetHandle();
        auto& nodeDefine = *Get<UserDefine_Z>(classes->NewObjectAutoName("UserDefine_Z"));
        nodeDefine.SetText(nodeText);
        node.linkedObject = &nodeDefine;
        // The position is set and updated before the agent enters the world, because the place it
        // has then is the one a reset returns it to.
        node.SetPosition(at);
        node.Update();
        agent.SetNode(node.GetHandle());
        agent.AddToWorld(game->GetHandle());
        // Only agents listed here are removed by TearDown.
        items.push_back(&agent);
        return agent;
    }
    // Meant for agents whose node is set and is a Node_Z, as the result of the cast is
    // dereferenced directly.
    static Node_Z& NodeOf(const Agent_Z& agent) { return *dynamic_cast<Node_Z*>(agent.GetNode().Get()); }

    PhysicsGame* game = nullptr;
    RecordingCareer career;
    std::vector<IT_DYNBASE_G*> items;
};

} // namespace

TEST_F(ItemTest, TheItemBaseReadsTheNodeTextLastAndRegistersItsBodyAndResetsItsLook)
{
    // Both texts give a density, and the node's is in lower case, so the test also shows that the
    // keyword is matched regardless of case. SPEEDFACTOR is a percentage: 50 becomes the factor
    // 0.5.
    auto& prop = Item<IT_DYNOBJ_G>("IT_DYNOBJ_G", {}, "MASSEVOLUMIQUE 300\nSPEEDFACTOR 50\n", "massevolumique 800\n");
    // Distances are kept squared: 5625 is 75 times 75.
    EXPECT_FLOAT_EQ(prop.activationDistanceSq, 5625.0f);
    PhysicObj_G* body = prop.Body();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->density, 800.0f) << "the node's own line wins";
    EXPECT_FLOAT_EQ(body->speedFactor, 0.5f);
    EXPECT_EQ(body->world, &game->physics);
    EXPECT_NE(prop.GetFlags() & IT_DYNBASE_G::kBodyOwnerFlag, 0u);
    Node_Z& node = NodeOf(prop);
    EXPECT_NE(node.flags & 0x20u, 0u);
    // The list is static, so a count of one also shows that earlier tests left nothing in it.
    ASSERT_EQ(IT_DYNOBJ_G::Props().GetCount(), 1u);

    // Spoils the look, the query flag, the density and the distance by hand. Reset has to bring
    // back the values from the texts, so the density returns to 800 and not to the 5 set here.
    node.extraFactors[3] = 0.3f;
    node.flags &= ~Node_Z::kQueryable;
    body->density = 5.0f;
    prop.activationDistanceSq = 1.0f;
    prop.Reset();
    EXPECT_FLOAT_EQ(body->density, 800.0f);
    EXPECT_FLOAT_EQ(node.extraFactors[3], 1.0f);
    EXPECT_NE(node.flags & Node_Z::kQueryable, 0u);
    EXPECT_FLOAT_EQ(prop.activationDistanceSq, 5625.0f);
}

TEST_F(ItemTest, LeavingARacePutsEveryPropBackWhereItWasPlaced)
{
    auto& prop = Item<IT_DYNOBJ_G>("IT_DYNOBJ_G", Vec3f(4.0f, 1.0f, 2.0f));
    PhysicObj_G& body = *prop.Body();
    Node_Z& node = NodeOf(prop);
    // Moves the prop, gives it speed and freezes it, so the reset has three separate things to
    // undo.
    node.SetPosition(Vec3f(40.0f, -3.0f, 9.0f));
    node.Update();
    body.state.velocity = Vec4f(Vec3f(5.0f, 0.0f, 0.0f), 0.0f);
    body.Freeze();
    // Takes no argument: it finds the prop through the static list that the prop joined when it
    // was made.
    ResetAllDynamicProps();
    ExpectNear(node.GetWorldMatrix().Translation(), Vec3f(4.0f, 1.0f, 2.0f));
    EXPECT_EQ(node.flags & Node_Z::kHidden, 0u);
    // The node and the body each hold a position of their own, and both have to return, or the two
    // would disagree after the reset.
    ExpectNear(body.state.position.Xyz(), Vec3f(4.0f, 1.0f, 2.0f));
    ExpectNear(body.state.velocity.Xyz(), Vec3f());
    EXPECT_EQ(body.frozen, 0);
}

TEST_F(ItemTest, ARollingBushIsAwakeFromItsInit)
{
    auto& bush = Item<ROLLING_BUSH_G>("ROLLING_BUSH_G");
    EXPECT_NE(bush.GetFlags() & IT_DYNBASE_G::kAwakeFlag, 0u);
    EXPECT_EQ(bush.GetFlags() & IT_DYNBASE_G::kAsleepFlag, 0u);
}

TEST_F(ItemTest, StackedBarrelsOfFourHundredAreTakenTogetherWithOneCreditAndTheHundredStays)
{
    auto& first = Item<IT_DYNCOLLECT2_G>("IT_DYNCOLLECT2_G", Vec3f(0.0f, 0.0f, 0.0f));
    // Lies at the square root of 9 + 1 + 9, about 4.36 units from the first barrel, and so within
    // 5. The barrel below it at exactly 5 units is left, so the limit itself does not count.
    auto& stacked = Item<IT_DYNCOLLECT2_G>("IT_DYNCOLLECT2_G", Vec3f(3.0f, 1.0f, 3.0f));
    auto& hundred = Item<IT_DYNCOLLECT1_G>("IT_DYNCOLLECT1_G", Vec3f(1.0f, 0.0f, 0.0f));
    auto& far = Item<IT_DYNCOLLECT2_G>("IT_DYNCOLLECT2_G", Vec3f(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(IT_DYNCOLLECT_G::Barrels().GetCount(), 4u);
    EXPECT_NE(NodeOf(first).markerFlags & 0x40u, 0u);

    EXPECT_TRUE(CollectBarrel(first, true));
    // Two barrels are taken but one is credited, so the total is 400 and not 800.
    EXPECT_EQ(career.yurn, 400u);
    // The count goes in hundreds: a barrel of 400 adds 4, and one of 100 adds 1.
    EXPECT_EQ(career.barrels, 4);
    EXPECT_EQ(career.lines, std::vector<std::string>{"SaveGameData"});
    ASSERT_EQ(GetPlayerMessagesHUD()->Queued().size(), 1u);
    EXPECT_EQ(GetPlayerMessagesHUD()->Queued()[0].kind, 12);
    EXPECT_EQ(GetPlayerMessagesHUD()->Queued()[0].value, 400);
    EXPECT_FLOAT_EQ(GetPlayerMessagesHUD()->Queued()[0].duration, 5.0f);
    EXPECT_EQ(UnlockNotifier::Instance().Queued(), std::vector<int32_t>{6});
    EXPECT_EQ(stacked.collected, 1);
    EXPECT_EQ(hundred.collected, 0) << "only barrels of 400 are stacked";
    EXPECT_EQ(far.collected, 0) << "5 units away is not within 5";
    // The stacked barrel was marked as collected along with the first, so taking it again returns
    // false and pays nothing.
    EXPECT_FALSE(CollectBarrel(stacked, true));
    EXPECT_EQ(career.yurn, 400u);
}

TEST_F(ItemTest, ABarrelCollectedWithoutRewardCreditsNothingAndTheTotalStopsAtItsCap)
{
    auto& hundred = Item<IT_DYNCOLLECT1_G>("IT_DYNCOLLECT1_G");
    // Placed 20 units away so that collecting the first barrel cannot affect this one.
    auto& other = Item<IT_DYNCOLLECT1_G>("IT_DYNCOLLECT1_G", Vec3f(20.0f, 0.0f, 0.0f));
    EXPECT_TRUE(CollectBarrel(hundred, false));
    // The barrel is used up even when nobody is rewarded.
    EXPECT_EQ(hundred.collected, 1);
    EXPECT_EQ(career.yurn, 0u);
    EXPECT_TRUE(career.lines.empty());
    EXPECT_TRUE(GetPlayerMessagesHUD()->Queued().empty());

    // Adding 100 would give 100000050, which passes the cap of 99999999, so the total stops there.
    // The barrel itself still counts as one.
    career.yurn = 99999950u;
    EXPECT_TRUE(CollectBarrel(other, true));
    EXPECT_EQ(career.yurn, 99999999u);
    EXPECT_EQ(career.barrels, 1);
}

TEST_F(ItemTest, ACarTouchingABarrelCollectsItWithCreditOnlyForTheLocalPlayer)
{
    auto& remote = Item<IT_DYNCOLLECT1_G>("IT_DYNCOLLECT1_G");
    auto& local = Item<IT_DYNCOLLECT1_G>("IT_DYNCOLLECT1_G", Vec3f(20.0f, 0.0f, 0.0f));
    // An ordinary prop plays the car, since the barrel recognises a car by the marker flags on its
    // node.
    auto& car = Item<IT_DYNOBJ_G>("IT_DYNOBJ_G", Vec3f(40.0f, 0.0f, 0.0f));
    PhysContact contact;
    NodeOf(car).markerFlags = 0x200;
    EXPECT_TRUE(remote.Body()->OnCollide(car.Body(), contact));
    EXPECT_EQ(remote.collected, 1);
    EXPECT_EQ(career.yurn, 0u);
    // Replaces the flags instead of adding to them, so 0x200 is gone and only the local player's
    // mark 0x4 remains.
    NodeOf(car).markerFlags = 0x4;
    local.Body()->OnCollide(car.Body(), contact);
    EXPECT_EQ(local.collected, 1);
    EXPECT_EQ(career.yurn, 100u);
}

TEST_F(ItemTest, APropBouncesOffABreakableDecorMeshAtFourAndBreaksItAtSix)
{
    auto& prop = Item<IT_DYNOBJ_G>("IT_DYNOBJ_G");
    auto& decor = NewAgent<IT_DECORDYNMESH_G>("IT_DECORDYNMESH_G");
    Node_Z& node = FlagNode(false);
    // Gives the mesh a size, from which the amounts of the break effects are worked out.
    node.bounds = Sphere{Vec3f(), 1.0f};
    decor.SetNode(node.GetHandle());
    decor.AddToWorld(game->GetHandle());
    PhysContact contact;
    // The decor has no body of its own, so the contact names it by its node's handle and the body
    // argument is null.
    contact.objectKey = node.GetHandle().Value();
    contact.normalSpeed = 4.0f;
    // True means the contact is kept and the prop bounces; false means it goes through.
    EXPECT_TRUE(prop.Body()->OnCollide(nullptr, contact));
    EXPECT_EQ(decor.broken, 0);
    // The mover notes the speed of a hit even when nothing breaks.
    EXPECT_FLOAT_EQ(dynamic_cast<IT_DYNOBJMove_G*>(prop.Body())->impactSpeed, 4.0f);
    contact.normalSpeed = 6.0f;
    EXPECT_FALSE(prop.Body()->OnCollide(nullptr, contact)) << "the prop passes through";
    EXPECT_EQ(decor.broken, 1);
    EXPECT_NE(node.flags & Node_Z::kHidden, 0u);
    // The box of a unit sphere's cube: its diagonal is 2√3.
    EXPECT_EQ(DecorBreakEffects::lastFirst, 24 + 27);
    EXPECT_EQ(DecorBreakEffects::lastSecond, 2 + 6);
    EXPECT_FALSE(prop.Body()->OnCollide(nullptr, contact)) << "a broken decor is passed through";
    // Made with NewAgent and so unknown to TearDown, which is why it is removed here.
    decor.RemoveFromWorld();
}

TEST_F(ItemTest, AStoneAndADebrisPieceWaitHiddenAndAsleepUntilTheirRestart)
{
    auto& stone = Item<IT_Stone_G>("IT_Stone_G");
    auto& piece = Item<IT_Debris>("IT_Debris");
    // Both are handled through the common base, so one loop checks the same rules for the two
    // classes.
    for (IT_DYNBASE_G* item : {static_cast<IT_DYNBASE_G*>(&stone), static_cast<IT_DYNBASE_G*>(&piece)}) {
        EXPECT_NE(item->GetFlags() & IT_DYNBASE_G::kAsleepFlag, 0u);
        EXPECT_NE(NodeOf(*item).flags & Node_Z::kHidden, 0u);
        item->Restart();
        EXPECT_EQ(item->GetFlags() & IT_DYNBASE_G::kAsleepFlag, 0u);
        EXPECT_NE(item->GetFlags() & IT_DYNBASE_G::kAwakeFlag, 0u);
        EXPECT_EQ(NodeOf(*item).flags & Node_Z::kHidden, 0u);
    }
    EXPECT_EQ(stone.hidden, 0);
    // The stone was shown and awake after its restart, so this proves that a reset undoes the
    // restart.
    stone.Reset();
    EXPECT_EQ(stone.hidden, 1) << "a reset hides the stone again";
    EXPECT_NE(NodeOf(stone).flags & Node_Z::kHidden, 0u);
}

TEST_F(ItemTest, ALauncherReleasesAWaitingStoneOrDebrisPieceAndTakesAnyOtherItemsBodyAsItIs)
{
    auto& stone = Item<IT_Stone_G>("IT_Stone_G");
    auto& piece = Item<IT_Debris>("IT_Debris");
    for (IT_DYNBASE_G* item : {static_cast<IT_DYNBASE_G*>(&stone), static_cast<IT_DYNBASE_G*>(&piece)}) {
        // The launcher gets the item's own body back, and the release has already woken and shown
        // the item by then.
        EXPECT_EQ(ReleaseForLaunch(item->GetHandle()), item->Body());
        EXPECT_EQ(item->GetFlags() & IT_DYNBASE_G::kAsleepFlag, 0u);
        EXPECT_EQ(NodeOf(*item).flags & Node_Z::kHidden, 0u);
    }
    auto& prop = Item<IT_DYNOBJ_G>("IT_DYNOBJ_G");
    // A recognisable velocity: if the release restarted this prop too, it would be lost.
    prop.Body()->state.velocity = Vec4f(1.0f, 2.0f, 3.0f, 0.0f);
    EXPECT_EQ(ReleaseForLaunch(prop.GetHandle()), prop.Body());
    EXPECT_FLOAT_EQ(prop.Body()->state.velocity.y, 2.0f) << "not set back to its start";
    // An empty handle gives no body, so a launcher must be ready for a null result.
    EXPECT_EQ(ReleaseForLaunch(Handle_Z()), nullptr);
}

TEST_F(ItemTest, AThrowTurnsTheNodeToFaceAlongTheVelocity)
{
    auto& stone = Item<IT_Stone_G>("IT_Stone_G");
    auto* mover = dynamic_cast<ThrownMove_G*>(stone.Body());
    ASSERT_NE(mover, nullptr);
    // The angle is measured from the z axis towards the x axis: a velocity of (5, 1, 0) gives 90
    // degrees and (0, 1, 5) gives 0. The upward part of 1 must not tilt the node.
    struct Case {
        Vec3f velocity;
        float degrees;
    };
    for (const Case& c : {Case{{5.0f, 1.0f, 0.0f}, 90.0f}, Case{{0.0f, 1.0f, 5.0f}, 0.0f}}) {
        // The same stone is thrown twice, so the second throw must replace the turn left by the
        // first and not add to it.
        mover->Throw(Vec3f(1.0f, 2.0f, 3.0f), c.velocity, Vec3f());
        const Quat q = NodeOf(stone).worldRotation;
        // For a turn by an angle about the y axis, y is the sine and w the cosine of half that
        // angle. Twice the arc tangent gives the angle back, and 57.29578 turns radians into
        // degrees.
        EXPECT_NEAR(2.0f * std::atan2(q.y, q.w) * 57.29578f, c.degrees, 1e-3f);
        EXPECT_NEAR(std::fabs(q.x) + std::fabs(q.z), 0.0f, 1e-6f) << "about the up axis only";
        ExpectNear(mover->state.velocity.Xyz(), c.velocity);
        ExpectNear(mover->startPoint, Vec3f(1.0f, 2.0f, 3.0f));
    }
}

TEST_F(ItemTest, ATornadoTriggersAnAnimatedItemAtFiftyUnitsOnceAndNeverDuringAnOnlineRace)
{
    const Handle_Z kTriggerAnimation = Handle_Z::Make(11, 1);
    // The bank has to hold the animation before an item is triggered, as the request is compared
    // with this handle.
    animations.GetBank(0)->animations[IT_ANIMATED::kTriggerAnim] = kTriggerAnimation;
    FakeVolumeServices services;
    VolumeServices::Install(&services);
    struct Case {
        float distance;
        bool online;
        bool triggered;
    };
    // The item stands at z = 0 and the tornado at z = distance, so the distance is exact. At 50
    // the item is still reached and at 50.01 it is not. The third row is well inside and fails
    // only because of the online race.
    for (const Case c : {Case{50.0f, false, true}, Case{50.01f, false, false}, Case{10.0f, true, false}}) {
        SCOPED_TRACE(c.distance);
        auto& item = NewAgent<IT_ANIMATED>("IT_ANIMATED");
        Node_Z& node = FlagNode(true);
        node.SetPosition(Vec3f(100.0f, 0.0f, 0.0f));
        node.Update();
        item.SetNode(node.GetHandle());
        item.AddToWorld(game->GetHandle());
        EXPECT_NE(item.kindFlags & AgentKindFlags::AnimatedItem, 0u);
        EXPECT_NE(item.GetFlags() & 0x40000u, 0u) << "asleep until triggered";
        auto* mixer = Get<RecordingSequenceMixer>(item.GetSequence());
        ASSERT_NE(mixer, nullptr);
        // The mixer may already hold requests from the item's start, so the later checks count
        // from here.
        const size_t played = mixer->requests.size();
        services.onlineRace = c.online;
        TriggerItemsNear(Vec3f(100.0f, 0.0f, c.distance), 50.0f);
        EXPECT_EQ(item.triggered, c.triggered ? 1 : 0);
        ASSERT_EQ(mixer->requests.size(), played + (c.triggered ? 1u : 0u));
        if (c.triggered) {
            EXPECT_EQ(mixer->requests.back().request.animation, kTriggerAnimation);
            EXPECT_NE(item.GetFlags() & 0x20000u, 0u);
            EXPECT_EQ(item.GetFlags() & 0x40000u, 0u);
            // Called directly this time, to show that the item itself refuses a second start while
            // triggered is set.
            item.Trigger();
            EXPECT_EQ(mixer->requests.size(), played + 1) << "it plays once";
            item.Reset();
            EXPECT_EQ(item.triggered, 0) << "a reset makes it triggerable again";
        }
        // Takes the item out before the next row, which would otherwise find two items near the
        // same spot.
        item.RemoveFromWorld();
    }
    EXPECT_EQ(IT_ANIMATED::Registered().GetCount(), 0u);
    // The services object is local to this test, so the pointer to it is withdrawn before it goes
    // out of scope.
    VolumeServices::Install(nullptr);
}

TEST_F(ItemTest, TheJetAndTheBirdMakeTheirMoversAndTheParkedJetIsOutOfSightWithItsSoundDistances)
{
    auto& jet = NewAgent<F14_G>("F14_G");
    // The mover exists as soon as the jet is made, before it has a node or a world, and refers
    // back to the jet by handle.
    auto* jetMove = dynamic_cast<F14Move_G*>(jet.mover.Get());
    ASSERT_NE(jetMove, nullptr);
    EXPECT_EQ(jetMove->owner, jet.GetHandle());
    // The mask covers 0x40000 for asleep, 0x20000 for awake and 0x4000 for the sound bank. The
    // expected 0x24000 has the last two set and the first clear.
    EXPECT_EQ(jet.GetFlags() & 0x64000u, 0x24000u) << "awake with its sound bank, not asleep";
    Node_Z& node = FlagNode(false);
    jet.SetNode(node.GetHandle());
    jet.AddToWorld(game->GetHandle());
    EXPECT_FLOAT_EQ(node.userFloat0, 300.0f);
    EXPECT_FLOAT_EQ(node.userFloat1, 1202.0f);
    EXPECT_NE(node.flags & Node_Z::kHidden, 0u) << "parked until its first pass";
    // Puts the jet to sleep by hand, so Reset has to clear that bit and leave the jet awake.
    jet.SetFlags(0x40000);
    jet.Reset();
    EXPECT_EQ(jet.GetFlags() & 0x60000u, 0x20000u);

    auto& bird = NewAgent<IT_BIRD_G>("IT_BIRD_G");
    auto* birdMove = dynamic_cast<IT_BirdMove_G*>(bird.mover.Get());
    ASSERT_NE(birdMove, nullptr);
    EXPECT_EQ(birdMove->owner, bird.GetHandle());
    // Speed and radius are the mover's starting values, as the bird has been given neither node
    // nor text.
    EXPECT_FLOAT_EQ(birdMove->speed, 10.0f);
    EXPECT_FLOAT_EQ(birdMove->circleRadius, 200.0f);
    EXPECT_EQ(bird.GetFlags() & 0x60000u, 0x20000u);
    // Only the jet was added to the game, so the bird needs no removal.
    jet.RemoveFromWorld();
}
