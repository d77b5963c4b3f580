/*
 * Drives breakables, collectibles and spinning pick-ups through their whole life and checks what
 * they leave behind: hidden nodes, lives, counters and queued console lines. Keyword texts are
 * parsed first on their own, then through agents that the fixture places on nodes carrying those
 * texts. The tests move time by updating the movers themselves and steer the items through a
 * services stub, whose public fields give the player, the camera, the clock and the life state and
 * count what the items report. That stub is reached through a global, so it is installed before an
 * item exists and withdrawn only once the items have left the world. Breakables and collectibles
 * also keep class-wide registries, which the save and restore test depends on.
 */
#include "game/items/BreakKeywords.h"
#include "game/items/ItemAgents.h"
#include "game/items/ItemMovers.h"
#include "game/items/ItemServices.h"

#include "engine/kernel/Globals.h"
#include "engine/agents/ParticlesAgent_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "engine/scene/SeadQuery.h"
#include "engine/world/LightData_Z.h"
#include "game/items/ItemMgr_G.h"
#include "game/agents/GameParticleMgr_G.h"
#include "tests/engine/play/SpawnFixture.h"

#include <numbers>
#include <string>
#include <vector>

namespace {

/// What the items ask of the game: player 0 and the first camera where the test puts them.
class BreakItemServices : public ItemServices {
public:
    // The position is written even when hasPlayer is false, so only the return value tells a
    // caller whether there is a player.
    bool GetPlayerPosition(Vec3f& out) override
    {
        out = player;
        return hasPlayer;
    }
    bool GetFirstCameraPosition(Vec3f& out) override
    {
        out = camera;
        return true;
    }
    // Both conditions must hold, so setting lifeFull leaves items with another object name
    // collectable. A test gets a life item by passing IT_LIFE as the object name to Place.
    bool IsLifeFullForItem(NameKey_Z objectKey) override { return lifeFull && objectKey == NameKeyOf("IT_LIFE"); }
    void NotifyBreakableBroke(Agent_Z&) override { ++broken; }
    void NotifyItemCollected(Agent_Z&) override { ++collected; }
    /// As the console runs them: lines queued to run next keep their order.
    void RunNext(const char* line) override { queued.emplace_back(line); }
    // Time stands still unless a test writes to clock, which makes every angle derived from it
    // repeatable.
    uint64_t GetClockMilliseconds() override { return clock; }

    // Starts a thousand units away, far outside the 2.5 pick-up distance of the items placed near
    // the origin, so a pick-up is taken only after a test brings the player closer.
    Vec3f player{0.0f, 0.0f, 1000.0f};
    bool hasPlayer = true;
    Vec3f camera;
    bool lifeFull = false;
    int broken = 0;
    int collected = 0;
    std::vector<std::string> queued;
    uint64_t clock = 0;
};

/// A game on the world "TRACK" whose breakables, collectibles and pick-ups are made on nodes
/// that carry an object text and an own text.
class BreakWorld : public SpawnFixture {
protected:
    // Within this list a base class is registered before the classes that name it as their parent;
    // keep that order when adding one. The services go in last, and the member is already
    // constructed by then because members are built before the constructor body runs.
    BreakWorld()
    {
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
        classes->RegisterClass("LodMove_Z", "PhysicObj_Z", &Construct<PhysicObj_Z>);
        classes->RegisterClass("PhysicObj_Z", "PhysicObj_G", &Construct<PhysicObj_G>);
        classes->RegisterClass("PhysicObj_G", "IT_DYNOBJMove_G", &Construct<IT_DYNOBJMove_G>);
        classes->RegisterClass("Manipulator_Z", "IT_BreakMove", &Construct<IT_BreakMove>);
        classes->RegisterClass("ObjectMove_Z", "IT_COLLECTMove_G", &Construct<IT_COLLECTMove_G>);
        classes->RegisterClass("LodMove_Z", "IT_YURNManipulator_G", &Construct<IT_YURNManipulator_G>);
        classes->RegisterClass("LodMove_Z", "IT_LIVERYManipulator_G", &Construct<IT_LIVERYManipulator_G>);
        classes->RegisterClass("LodMove_Z", "IT_POWERJOBManipulator_G", &Construct<IT_POWERJOBManipulator_G>);
        BaseAgent_G::RegisterBehaviors();
        ObjectAgent_G::RegisterBehaviors();
        IT_SPINCOLLECT::RegisterBehaviors();
        IT_Break::RegisterBehaviors();
        IT_COLLECT_G::RegisterBehaviors();
        IT_YURN::RegisterBehaviors();
        IT_LIVERY::RegisterBehaviors();
        IT_POWERJOB_G::RegisterBehaviors();
        classes->RegisterClass("LodAgent_Z", "BaseAgent_G", &Construct<BaseAgent_G>);
        classes->RegisterClass("BaseAgent_G", "ObjectAgent_G", &Construct<ObjectAgent_G>);
        classes->RegisterClass("BaseAgent_G", "IT_SPINCOLLECT", &Construct<IT_SPINCOLLECT>);
        classes->RegisterClass("Agent_Z", "IT_Break", &Construct<IT_Break>);
        classes->RegisterClass("ObjectAgent_G", "IT_COLLECT_G", &Construct<IT_COLLECT_G>);
        classes->RegisterClass("IT_SPINCOLLECT", "IT_YURN", &Construct<IT_YURN>);
        classes->RegisterClass("IT_SPINCOLLECT", "IT_LIVERY", &Construct<IT_LIVERY>);
        classes->RegisterClass("BaseAgent_G", "IT_POWERJOB_G", &Construct<IT_POWERJOB_G>);
        ItemServices::Install(&services);
    }
    // Undoes the constructor in an order that matters: agents first, then the services, then the
    // behaviours, with derived classes before the bases they build on.
    ~BreakWorld() override
    {
        // The list still holds agents that a test has already taken out, such as the first item
        // and box of the save test, so RemoveFromWorld runs a second time on those.
        for (Agent_Z* agent : agents)
            agent->RemoveFromWorld();
        // The global points at a member that is destroyed right after this body, so leaving it set
        // would give the next test a dangling pointer.
        ItemServices::Install(nullptr);
        IT_Break::UnregisterBehaviors(scripts);
        IT_COLLECT_G::UnregisterBehaviors(scripts);
        IT_YURN::UnregisterBehaviors(scripts);
        IT_LIVERY::UnregisterBehaviors(scripts);
        IT_POWERJOB_G::UnregisterBehaviors(scripts);
        IT_SPINCOLLECT::UnregisterBehaviors(scripts);
        ObjectAgent_G::UnregisterBehaviors(scripts);
        BaseAgent_G::UnregisterBehaviors(scripts);
    }

    // Builds a node with two separate texts: the object's text hangs on the object's datas and the
    // node's own text on linkedObject. The tests rely on that split, since some keywords count in
    // only one of the two and the node's text can override the object's. The running number keeps
    // node names distinct within a test.
    Node_Z& TextNode(Node_Z* parent, const Vec3f& at, const char* objectText, const char* ownText, const char* object)
    {
        const std::string name = "BREAK_NODE_" + std::to_string(++nodeCount);
        Node_Z& node = MakeTyped(name.c_str(), parent, 5, at);
        auto* named = Get<NodeObject_Z>(classes->NewObject(NameKeyOf("NodeObject_Z"), NameKeyOf(object)));
        named->type = 5;
        // The object made by MakeTyped is replaced by one with the requested name before
        // node.object is used below; otherwise the text would end up on the replaced object.
        node.SetObject(named);
        auto* objectDefine = Get<UserDefine_Z>(classes->NewObjectAutoName("UserDefine_Z"));
        objectDefine->SetText(objectText);
        node.object->datas = objectDefine->GetHandle();
        auto* ownDefine = Get<UserDefine_Z>(classes->NewObjectAutoName("UserDefine_Z"));
        ownDefine->SetText(ownText);
        node.linkedObject = ownDefine;
        node.LinkSeads(false);
        return node;
    }
    // Creates the agent by class name, gives it a finished node and only then adds it to the
    // world, so both texts are in place whenever the agent reads them. Values taken from the text,
    // such as needsSave, can be checked as soon as this returns. A null parent means the world's
    // root; with another parent the position is relative to that node.
    template <class T>
    T& Place(const char* className, const Vec3f& at, const char* objectText = "", const char* ownText = "",
             Node_Z* parent = nullptr, const char* object = "ITEM")
    {
        Handle_Z handle;
        scripts.NewAgentByClassName(className, nullptr, handle);
        EXPECT_NE(Get<T>(handle), nullptr) << className;
        T& agent = *Get<T>(handle);
        agent.SetNode(TextNode(parent != nullptr ? parent : root, at, objectText, ownText, object).GetHandle());
        agent.AddToWorld(game->GetHandle());
        agents.push_back(&agent);
        return agent;
    }
    // The agent must already have a node, because the result of the cast is dereferenced without a
    // check.
    static Node_Z& NodeOf(const Agent_Z& agent) { return *dynamic_cast<Node_Z*>(agent.GetNode().Get()); }
    static bool Hidden(const Agent_Z& agent) { return (NodeOf(agent).flags & Node_Z::kHidden) != 0; }
    static Vec3f At(const Agent_Z& agent) { return NodeOf(agent).GetWorldMatrix().Translation(); }
    // Steps the mover in fixed slices. The small margin in the condition absorbs rounding in the
    // running sum, so 0.35 s at 0.05 gives exactly 7 updates and not an eighth. A duration that is
    // no multiple of the step is rounded up: 0.12 s would run 3 updates, 0.15 s in all.
    static void Run(IT_COLLECTMove_G& mover, float seconds, float step = 0.05f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += step)
            mover.Update(step);
    }

    BreakItemServices services;
    std::vector<Agent_Z*> agents;
    int nodeCount = 0;
};

// Squares of the speeds 3 and 5, the form ConsumeHits takes. 9 lies above 4 but not above 16 and
// deals one hit; 25 lies above 16 and deals two.
constexpr float kSpeed3 = 9.0f;
constexpr float kSpeed5 = 25.0f;

} // namespace

// The text deliberately mixes lower case, a carriage return at the start of a line, an unreadable
// number and an unknown word, and the valid lines around them must still count. Lines are applied
// in order, so a later readable line replaces an earlier one.
TEST(BreakKeywords, KeywordLinesFillTheBlockAndTheActionLinesKeepTheirOrder)
{
    BreakParams params;
    ReadBreakKeywords("smash\n\rBATON 2.5\nTESTCOL\ncube\nNBLIFES 3\nCOEFRAYON 1.5\nNEEDSAVE\nDONTNEEDSAVE\n"
                      "CHILI 1 2\nTT 7 4.5\nNBLIFES x\nWHATEVER 9\n",
                      params);
    EXPECT_EQ(params.hitTypes, 0x1u | 0x20u | 0x800u | 0x1000u);
    EXPECT_EQ(params.modifiers, 0x8u | 0x10u);
    EXPECT_EQ(params.lives, 3) << "an unreadable value keeps the earlier one";
    EXPECT_FLOAT_EQ(params.radiusFactor, 1.5f);
    EXPECT_EQ(params.needsSave, 0) << "the later DONTNEEDSAVE wins";
    EXPECT_EQ(params.ttNumber, 7);
    EXPECT_FLOAT_EQ(params.ttValue, 4.5f);
    EXPECT_FLOAT_EQ(params.chili[1], 2.0f);

    // The first argument is the object's text, the second the node's. Six of the seven lines in
    // the first survive, PLAYRTC being dropped there, and the node's PLAYRTC follows them, which
    // makes seven actions with the object's ahead of the node's.
    const auto actions = ReadBreakActions("PLAYFX boom\n\rhide\nPLAYRTC no\nTT\nTT 12\nSTARTANIM\nOUPS", "PLAYRTC intro\nHIDE\n");
    using K = BreakAction::Kind;
    const std::vector<K> kinds = {K::PlayFx, K::Hide, K::Text, K::Text, K::StartAnim, K::Oups, K::PlayRtc};
    // Asserted, not merely expected, because the loop and the checks below index into actions.
    ASSERT_EQ(actions.size(), kinds.size()) << "PLAYRTC counts only in the node's text, HIDE only in the object's";
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(actions[i].kind, kinds[i]) << i;
    EXPECT_EQ(actions[0].name, NameKeyOf("boom"));
    // A bare TT is kept as a text action marked as having no number, while TT 12 carries its
    // number; hasNumber must be consulted before number is used.
    EXPECT_FALSE(actions[2].hasNumber);
    EXPECT_EQ(actions[3].number, 12);
    EXPECT_EQ(actions[6].name, NameKeyOf("intro"));
}

// The first COLLISION line settles the matter even when it is unusable: with only three numbers on
// it, the complete second line is not tried. A radius of 0 is accepted and a negative one refused,
// and the keyword must match as a whole word, so COLLISIONS does not count.
TEST(BreakKeywords, AUserDefineTextNamesTheCollisionSphereByItsFirstCollisionLine)
{
    struct Case {
        const char* text;
        bool named;
        Sphere sphere;
    };
    const Case cases[] = {
        {"PUNCH\ncollision 0.5 2 -1 1.25\n", true, {{0.5f, 2.0f, -1.0f}, 1.25f}},
        {"COLLISION 1 2 3 0\nCOLLISION 4 5 6 7\n", true, {{1.0f, 2.0f, 3.0f}, 0.0f}},
        {"COLLISION 1 2 3\nCOLLISION 4 5 6 7\n", false, {}},
        {"COLLISION 1 2 3 -1\n", false, {}},
        {"COLLISION 1 y 3 1\n", false, {}},
        {"COLLISIONS 1 2 3 1\nSTOMP\n", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Filled with nines beforehand so that a refused text can be shown to leave the caller's
        // sphere untouched, not merely zeroed.
        Sphere sphere{{9.0f, 9.0f, 9.0f}, 9.0f};
        EXPECT_EQ(ReadBreakCollisionSphere(c.text, sphere), c.named);
        const Sphere expected = c.named ? c.sphere : Sphere{{9.0f, 9.0f, 9.0f}, 9.0f};
        EXPECT_FLOAT_EQ(sphere.centre.x, expected.centre.x);
        EXPECT_FLOAT_EQ(sphere.centre.y, expected.centre.y);
        EXPECT_FLOAT_EQ(sphere.centre.z, expected.centre.z);
        EXPECT_FLOAT_EQ(sphere.radius, expected.radius);
    }
}

// The inputs are squares, so the limits 4 and 16 stand for speeds 2 and 4. Both limits are
// exclusive: 4.0 deals nothing and 4.01 one hit, 16.0 still one and 16.01 two. Going faster adds
// nothing more, as 100 still gives two.
TEST(BreakKeywords, ABodyDealsTwoHitsAboveSpeedFourOneAboveSpeedTwoElseNone)
{
    struct Case {
        float speedSq;
        int32_t hits;
    };
    for (const Case c : {Case{0.0f, 0}, Case{4.0f, 0}, Case{4.01f, 1}, Case{16.0f, 1}, Case{16.01f, 2}, Case{100.0f, 2}})
        EXPECT_EQ(HitsFromSpeedSq(c.speedSq), c.hits) << c.speedSq;
}

// Follows one crate and the gem inside it from the first hit to the pick-up. The gem's node is a
// child of the crate's and is placed before the crate is reset, and the count of held collectibles
// is read after that reset.
TEST_F(BreakWorld, HitsAtSpeedThreeUseTheEmptyLivesFirstThenReleaseTheCollectibleWhichHopsHomeAndFliesToThePlayer)
{
    auto& crate = Place<IT_Break>("IT_Break", Vec3f(0.0f, 0.0f, 0.0f), "NBLIFES 3\nSMASH\nHIDE\nTT 7\nOUPS\n");
    auto& gem = Place<IT_COLLECT_G>("IT_COLLECT_G", Vec3f(0.0f, 0.0f, 4.0f), "NEEDSAVE\nTT 9\n", "", &NodeOf(crate), "GEM");
    crate.Reset();
    EXPECT_TRUE(Hidden(gem)) << "a breakable hides what it holds";
    EXPECT_EQ(crate.collectiblesInside, 1);
    // The hitting body's position is also where the gem's hop begins, so it sets the numbers
    // checked further down.
    const Vec3f body(0.0f, 0.0f, -2.0f);
    crate.ConsumeHits(kSpeed3, body, false);
    EXPECT_EQ(crate.lives, 2);
    crate.ConsumeHits(kSpeed3, body, false);
    EXPECT_EQ(crate.lives, 1);
    EXPECT_TRUE(Hidden(gem));
    EXPECT_EQ(services.broken, 0);
    crate.ConsumeHits(kSpeed3, body, false);
    EXPECT_EQ(crate.lives, 0);
    EXPECT_FALSE(Hidden(gem));
    EXPECT_TRUE(Hidden(crate)) << "its HIDE line ran";
    EXPECT_EQ(services.broken, 1);
    // Both entries come from the TT 7 line. SMASH, HIDE and OUPS queue nothing, as the gem shows
    // later: its text has a TT line but no OUPS, and it queues the same pair.
    EXPECT_EQ(services.queued, (std::vector<std::string>{"AddTextInfos -1 7", "VOID"}));
    crate.ConsumeHits(kSpeed3, body, false);
    EXPECT_EQ(services.broken, 1) << "with no lives left hits do nothing";

    // The hop: 0.7 s from the body's position to home, 0.3 m above the line halfway.
    IT_COLLECTMove_G& mover = *gem.Mover();
    services.camera = Vec3f(0.0f, 0.0f, 2.0f);
    // Half of the 0.7 s hop. Between the start at z -2 and home at z 4 the midpoint is z 1, and
    // the arc adds its full height of 0.3 there.
    Run(mover, 0.35f);
    EXPECT_NEAR(At(gem).y, 0.3f, 1e-3f);
    EXPECT_NEAR(At(gem).z, 1.0f, 1e-3f);
    // ready is still 0 during the hop, so this call must be refused without side effects. The flag
    // turns 1 on landing, and the same call succeeds below.
    gem.Collect(nullptr);
    EXPECT_EQ(gem.collected, 0) << "nothing is taken before it lands";
    Run(mover, 0.35f);
    EXPECT_NEAR(At(gem).z, 4.0f, 1e-3f);
    EXPECT_EQ(gem.ready, 1);

    // Then it flies to player 0, whatever its distance.
    services.player = Vec3f(0.0f, 0.0f, 30.0f);
    // The player is 26 units from the gem's home, yet after four updates the gem must already have
    // covered more than half a unit towards it.
    Run(mover, 0.2f);
    EXPECT_GT(At(gem).z, 4.5f);
    // The crate's own two lines are still queued; clearing them lets the next comparison see only
    // what the gem adds.
    services.queued.clear();
    gem.Collect(nullptr);
    EXPECT_EQ(gem.collected, 1);
    EXPECT_TRUE(Hidden(gem));
    EXPECT_EQ(services.collected, 1);
    EXPECT_EQ(services.queued, (std::vector<std::string>{"AddTextInfos -1 9", "VOID"})) << "its own action lines ran";
}

// The first half shows that a single strong contact can use up several lives: 25 is above 16, so
// two hits meet two lives. The second half breaks a crate quietly, which changes its state but
// reports nothing.
TEST_F(BreakWorld, AHitAtSpeedFiveBreaksTwoEmptyLivesAtOnceAndAQuietBreakOnlyHidesAndSleeps)
{
    auto& box = Place<IT_Break>("IT_Break", Vec3f(10.0f, 0.0f, 0.0f), "NBLIFES 2\n");
    box.Reset();
    box.ConsumeHits(kSpeed5, Vec3f(), false);
    EXPECT_EQ(box.lives, 0);
    EXPECT_EQ(box.broken, 1);
    EXPECT_EQ(services.broken, 1);

    auto& quiet = Place<IT_Break>("IT_Break", Vec3f(20.0f, 0.0f, 0.0f), "HIDE\nTT 3\nPLAYFX boom\n");
    auto& inside = Place<IT_COLLECT_G>("IT_COLLECT_G", Vec3f(20.0f, 0.0f, 0.0f), "", "", &NodeOf(quiet));
    quiet.Reset();
    // The quiet break still hides the crate, but its TT line is not queued and services.broken
    // stays at the 1 left by the first box. The held item is ready at once because there is no hop
    // to wait for.
    quiet.BreakAll(true);
    EXPECT_TRUE(Hidden(quiet));
    EXPECT_TRUE(services.queued.empty()) << "a quiet break shows no text";
    EXPECT_EQ(services.broken, 1) << "and tells no mission";
    EXPECT_EQ(inside.ready, 1) << "nothing pops out";
    EXPECT_NE(quiet.GetFlags() & IT_Break::kAsleepFlag, 0u);
}

// CUBE, read here from the node's own text, is what makes a breakable react to props; the two
// breakables are otherwise alike. The contact carries a plain speed, not a square, so 3.0 is worth
// one hit.
TEST_F(BreakWorld, APropRunningIntoAOneShotBreakableDealsItsHitsAndAnyOtherBreakableIgnoresIt)
{
    auto& cube = Place<IT_Break>("IT_Break", Vec3f(30.0f, 0.0f, 0.0f), "", "NBLIFES 3\nCUBE\n");
    auto& plain = Place<IT_Break>("IT_Break", Vec3f(40.0f, 0.0f, 0.0f), "", "NBLIFES 3\n");
    cube.Reset();
    plain.Reset();
    auto& prop = *Get<IT_DYNOBJMove_G>(classes->NewObjectAutoName("IT_DYNOBJMove_G"));
    PhysContact contact;
    contact.normalSpeed = 3.0f;
    for (IT_Break* breakable : {&cube, &plain}) {
        // The prop finds what it ran into through the handle value of the node, not that of the
        // agent.
        contact.objectKey = NodeOf(*breakable).GetHandle().Value();
        EXPECT_TRUE(prop.OnCollide(nullptr, contact));
    }
    EXPECT_EQ(cube.lives, 2);
    EXPECT_EQ(plain.lives, 3);
    contact.objectKey = NodeOf(cube).GetHandle().Value();
    // The frame counter has not moved since the first contact, so this one belongs to the same
    // touch. Without that rule a prop resting against a crate would take a life with each contact.
    prop.OnCollide(nullptr, contact);
    EXPECT_EQ(cube.lives, 2) << "a second contact of the same touch deals nothing";
    // Moving on by two frames is enough for the next contact to count as a new touch, so the
    // refusal that follows is due to the speed of 1.9 alone.
    gData.frameCounter += 2;
    contact.normalSpeed = 1.9f;
    prop.OnCollide(nullptr, contact);
    EXPECT_EQ(cube.lives, 2) << "slower than 2 deals no hit";
    gData.frameCounter += 2;
    contact.normalSpeed = 3.0f;
    prop.OnCollide(nullptr, contact);
    EXPECT_EQ(cube.lives, 1) << "a new touch hits again";
}

// The pulse is sampled every hundredth of a second over twenty seconds, and the assertions stop at
// the first value out of range instead of reporting thousands.
TEST_F(BreakWorld, TheGlowStaysBetweenHalfAndFullColourAndIsFullOnceBroken)
{
    auto& crate = Place<IT_Break>("IT_Break", Vec3f(), "NBLIFES 1\n");
    auto& glow = *dynamic_cast<IT_BreakMove*>(crate.glowMover.Get());
    for (float t = 0.0f; t < 20.0f; t += 0.01f) {
        const float value = glow.GlowAt(t);
        ASSERT_GE(value, 0.5f);
        ASSERT_LE(value, 1.0f);
    }
    crate.Reset();
    crate.ConsumeHits(kSpeed3, Vec3f(), true);
    // Breaking sets the factor to full colour wherever the pulse stood, and the glow mover is
    // inactive afterwards, so no later update dims the node again.
    EXPECT_FLOAT_EQ(NodeOf(crate).extraFactors[0], 1.0f);
    EXPECT_FALSE(glow.IsActive());
}

// The object name IT_LIFE makes the services stub report full life for this item. A refusal leaves
// it uncollected and starts a blink of its alpha, the fourth extra factor.
TEST_F(BreakWorld, ALifeItemAtFullLifeIsRefusedAndBlinksToOneFifthAndBackInSixTenths)
{
    auto& life = Place<IT_COLLECT_G>("IT_COLLECT_G", Vec3f(0.0f, 0.0f, 5.0f), "", "", nullptr, "IT_LIFE");
    IT_COLLECTMove_G& mover = *life.Mover();
    services.camera = Vec3f(0.0f, 0.0f, 4.0f);
    Run(mover, 0.3f);
    services.lifeFull = true;
    life.Collect(nullptr);
    EXPECT_EQ(life.collected, 0);
    struct Sample {
        float after;
        float alpha;
    };
    float elapsed = 0.0f;
    // The sample times count from the refusal, and each pass runs only the difference: from 0.15
    // to 0.3 that is 15 steps of 0.01. The alpha is lowest at 0.3, halfway through, and is back to
    // full by 0.65, when the blink has ended. The tolerance leaves room for the step size.
    for (const Sample s : {Sample{0.15f, 0.68f}, Sample{0.3f, 0.2f}, Sample{0.45f, 0.6f}, Sample{0.65f, 1.0f}}) {
        Run(mover, s.after - elapsed, 0.01f);
        elapsed = s.after;
        EXPECT_NEAR(NodeOf(life).extraFactors[3], s.alpha, 0.07f) << s.after;
    }
    EXPECT_EQ(mover.blinking, 0);
    services.lifeFull = false;
    life.Collect(nullptr);
    EXPECT_EQ(life.collected, 1) << "at lower life it is taken";
}

// The camera starts at the origin, 25 units from the item, and is later moved to 15 units from it,
// so the two runs lie on either side of the limit of twenty.
TEST_F(BreakWorld, BeyondTwentyMetresOfTheCameraAnItemNeitherSpinsNorPulsesButFinishesItsFadeIn)
{
    auto& item = Place<IT_COLLECT_G>("IT_COLLECT_G", Vec3f(0.0f, 0.0f, 25.0f));
    IT_COLLECTMove_G& mover = *item.Mover();
    // Being far must hold back only the turning. The fade keeps running, otherwise an item first
    // seen from a distance could stay partly transparent.
    mover.ResetFade(false);
    const Quat rest = NodeOf(item).worldRotation;
    Run(mover, 1.0f);
    EXPECT_EQ(mover.far, 1);
    EXPECT_FLOAT_EQ(NodeOf(item).extraFactors[3], 1.0f);
    EXPECT_FLOAT_EQ(NodeOf(item).worldRotation.w, rest.w);
    services.camera = Vec3f(0.0f, 0.0f, 10.0f);
    Run(mover, 0.5f);
    EXPECT_EQ(mover.far, 0);
    EXPECT_NE(NodeOf(item).worldRotation.w, rest.w) << "near, it turns";
}

// Three items differ only in their effect key: a real name, the default and the word none. The
// last two must both start nothing.
TEST_F(BreakWorld, AnItemsEffectRunsOnItsNodeWhileItShowsAndIsReleasedOnceItIsCollected)
{
    classes->RegisterClass("Agent_Z", "ParticlesAgent_Z", &Construct<ParticlesAgent_Z>);
    classes->RegisterClass("BaseObject_Z", "GameParticleMgr_G", &Construct<GameParticleMgr_G>);
    const auto& particles = *Get<GameParticleMgr_G>(classes->NewObjectAutoName("GameParticleMgr_G"));
    auto& gem = Place<IT_COLLECT_G>("IT_COLLECT_G", Vec3f(0.0f, 0.0f, 5.0f));
    auto& plain = Place<IT_COLLECT_G>("IT_COLLECT_G", Vec3f(1.0f, 0.0f, 5.0f));
    auto& none = Place<IT_COLLECT_G>("IT_COLLECT_G", Vec3f(2.0f, 0.0f, 5.0f));
    gem.effectKey = NameKeyOf("FX_SPARKLE");
    none.effectKey = NameKeyOf("none");
    services.camera = Vec3f(0.0f, 0.0f, 4.0f);
    // Each mover gets two updates of 0.05 s, so a count of 1 for the gem shows that the second
    // update did not start another effect.
    for (IT_COLLECT_G* item : {&gem, &plain, &none})
        Run(*item->Mover(), 0.1f);
    EXPECT_EQ(particles.CountRunning(NodeOf(gem).GetHandle()), 1) << "started once, then only followed";
    EXPECT_EQ(particles.CountRunning(NodeOf(plain).GetHandle()), 0);
    EXPECT_EQ(particles.CountRunning(NodeOf(none).GetHandle()), 0);
    gem.Collect(nullptr);
    ASSERT_TRUE(Hidden(gem));
    // The effect is checked after one more update because the mover, not the Collect call, is
    // given the chance to let go of it.
    Run(*gem.Mover(), 0.05f);
    EXPECT_EQ(particles.CountRunning(NodeOf(gem).GetHandle()), 0);
    EXPECT_EQ(gem.Mover()->effectAttached, 0);
}

// Two items share one halo agent and each has its own light, while a third item has the handle but
// not the halo flag. The class ObjectData_Z is registered without a factory because it only serves
// as the parent of LightData_Z here.
TEST_F(BreakWorld, AHaloLightTakesTheHalosColourFollowsTheItemFlickersOncePerFrameAndHidesOnReset)
{
    classes->RegisterClass("ResourceObject_Z", "ObjectData_Z", nullptr);
    classes->RegisterClass("ObjectData_Z", "LightData_Z", &Construct<LightData_Z>);
    auto& gem = Place<IT_COLLECT_G>("IT_COLLECT_G", Vec3f(3.0f, 1.0f, 5.0f));
    auto& other = Place<IT_COLLECT_G>("IT_COLLECT_G", Vec3f(0.0f, 0.0f, 5.0f));
    auto& plain = Place<IT_COLLECT_G>("IT_COLLECT_G", Vec3f(1.0f, 0.0f, 5.0f));
    // The world here has no "Halo" library object: the halo agent is put in by hand.
    Handle_Z haloHandle;
    scripts.NewAgentByClassName("CountingAgent", nullptr, haloHandle);
    Node_Z& haloNode = TextNode(root, Vec3f(), "", "", "HALO");
    Get<Agent_Z>(haloHandle)->SetNode(haloNode.GetHandle());
    auto* haloLight = Get<LightData_Z>(classes->NewObjectAutoName("LightData_Z"));
    // A colour other than 1 shows whether it was copied, and a factor of 2 lets the flicker be
    // recovered below as the light's factor divided by 2.
    haloLight->colour[0] = 0.5f;
    haloLight->factor = 2.0f;
    haloNode.datas = haloLight;
    for (IT_COLLECT_G* item : {&gem, &other}) {
        item->halo = 1;
        item->haloHandle = haloHandle;
    }
    plain.haloHandle = haloHandle;

    SeadQuery query;
    const int32_t frame = ItemMgr_G::FrameCounter();
    // The order decides who ends up with the shared halo: the gem at x 3 runs first and the other
    // item at x 0 second, so the halo node must stand at x 0. The gem's own light stays at x 3.
    gem.Mover()->RunCollisionQuery(query, 0.25f);
    other.Mover()->RunCollisionQuery(query, 0.25f);
    const auto& light = *Get<LightData_Z>(gem.Mover()->lightResource);
    EXPECT_FLOAT_EQ(light.colour[0], 0.5f);
    EXPECT_FLOAT_EQ(light.position.x, 3.0f);
    EXPECT_FLOAT_EQ(haloNode.GetWorldMatrix().Translation().x, 0.0f) << "the last item updated holds the halo";
    // Guards the comparison that follows: equal flicker is only promised within one frame, so the
    // counter must not have advanced between the two queries.
    ASSERT_EQ(ItemMgr_G::FrameCounter(), frame);
    const float flicker = light.factor / 2.0f;
    EXPECT_FLOAT_EQ(Get<LightData_Z>(other.Mover()->lightResource)->factor, light.factor)
        << "one flicker for every halo of a frame";
    EXPECT_GE(flicker, 0.0f);
    EXPECT_LE(flicker, 1.0f);
    plain.Mover()->RunCollisionQuery(query, 0.25f);
    EXPECT_FLOAT_EQ(Get<LightData_Z>(plain.Mover()->lightResource)->colour[0], 1.0f) << "no halo flag, no light";

    // The halo's colour is changed after the gem's light has already copied it, and the copy must
    // remain at 0.5.
    haloLight->colour[0] = 0.1f;
    gem.Mover()->RunCollisionQuery(query, 0.25f);
    EXPECT_FLOAT_EQ(light.colour[0], 0.5f) << "settings are taken only while the light has its defaults";

    gem.Reset();
    EXPECT_TRUE((haloNode.flags & Node_Z::kHidden) != 0);
    plain.Reset();
}

// The saved bits must find the same items again after the registries have changed. An item whose
// save flag is off may be collected but must not come back as collected.
TEST_F(BreakWorld, CollectedAndBrokenStatesSurviveARoundTripAfterAnEarlierItemLeft)
{
    auto& first = Place<IT_COLLECT_G>("IT_COLLECT_G", Vec3f(0.0f, 0.0f, 100.0f), "NEEDSAVE\n");
    auto& second = Place<IT_COLLECT_G>("IT_COLLECT_G", Vec3f(0.0f, 0.0f, 110.0f), "NEEDSAVE\n");
    auto& unsaved = Place<IT_COLLECT_G>("IT_COLLECT_G", Vec3f(0.0f, 0.0f, 120.0f), "NEEDSAVE\n", "DONTNEEDSAVE\n");
    auto& firstBox = Place<IT_Break>("IT_Break", Vec3f(0.0f, 0.0f, 130.0f), "NEEDSAVE\nNBLIFES 1\n");
    auto& secondBox = Place<IT_Break>("IT_Break", Vec3f(0.0f, 0.0f, 140.0f), "NEEDSAVE\nNBLIFES 1\n");
    EXPECT_EQ(unsaved.needsSave, 0) << "DONTNEEDSAVE on the node wins over NEEDSAVE";
    second.Collect(nullptr);
    unsaved.Collect(nullptr);
    secondBox.Reset();
    secondBox.ConsumeHits(kSpeed3, Vec3f(), false);
    // Taken as separate copies before anything is reset, so the resets below cannot alter what is
    // restored.
    const std::vector<uint8_t> collectedBits = IT_COLLECT_G::CollectedBits();
    const std::vector<uint8_t> brokenBits = IT_Break::BrokenBits();

    // The first of each leaves: the registry positions shift, the save indices stay.
    first.RemoveFromWorld();
    firstBox.RemoveFromWorld();
    // The second item has moved up to the front of the registry. A restore that went by position
    // in the registry would now read the wrong bit for it.
    ASSERT_EQ(IT_COLLECT_G::Registered()[0], &second);
    // Every item and box is returned to its untouched state first, so the states seen after the
    // restore can only come from the bits.
    for (IT_COLLECT_G* item : IT_COLLECT_G::Registered())
        item->Reset();
    IT_Break::ResetAllBreakables();
    EXPECT_EQ(second.collected, 0);
    EXPECT_EQ(secondBox.broken, 0);

    IT_COLLECT_G::RestoreCollected(collectedBits);
    IT_Break::RestoreBrokenBreakables(brokenBits);
    EXPECT_EQ(second.collected, 1);
    EXPECT_TRUE(Hidden(second));
    EXPECT_EQ(unsaved.collected, 0);
    EXPECT_EQ(secondBox.broken, 1);
}

// Covers three properties of pick-ups in turn: the angle is a function of the clock alone, the
// pick-up distance is exclusive, and a reset clears the taken mark without showing the node.
TEST_F(BreakWorld, APickUpTurnsWithTheClockIsTakenNearerThanTwoAndAHalfMetresAndStaysHiddenAfterReset)
{
    struct AngleCase {
        uint64_t clock;
        float angle;
    };
    const float tau = 2.0f * std::numbers::pi_v<float>;
    // One turn takes 1000 ms, so 250 is a quarter and 1500, with 500 left over, a half. The last
    // case leaves 999 ms of a huge clock; the remainder has to be taken before converting to
    // float, which cannot hold so many digits.
    for (const AngleCase c : {AngleCase{0, 0.0f}, AngleCase{250, tau / 4.0f}, AngleCase{1500, tau / 2.0f},
                              AngleCase{123456789999, tau * 0.999f}})
        EXPECT_NEAR(IT_SPINCOLLECTManipulator_G::SpinAngle(c.clock), c.angle, 1e-4f) << c.clock;

    struct DistanceCase {
        float distance;
        bool taken;
    };
    for (const DistanceCase c : {DistanceCase{2.49f, true}, DistanceCase{2.5f, false}, DistanceCase{3.0f, false}}) {
        auto& yurn = Place<IT_YURN>("IT_YURN", Vec3f(50.0f, 0.0f, 50.0f));
        auto& mover = *dynamic_cast<IT_SPINCOLLECTManipulator_G*>(yurn.GetMove().Get());
        // Offsets the player along x only, so the distance is exactly the number in the case; 52.5
        // is exact in float, which makes the limit itself testable.
        services.player = Vec3f(50.0f + c.distance, 0.0f, 50.0f);
        mover.Update(0.02f);
        EXPECT_EQ(mover.taken != 0, c.taken) << c.distance;
        EXPECT_EQ(Hidden(yurn), c.taken) << c.distance;
        if (!c.taken)
            continue;
        // Moved away before the reset so that the player's nearness cannot explain the item still
        // being hidden.
        services.player = Vec3f(0.0f, 0.0f, 1000.0f);
        yurn.Reset();
        EXPECT_EQ(mover.taken, 0);
        EXPECT_TRUE(Hidden(yurn)) << "its placer shows it again";
    }

    // Two items placed apart show one angle, and a power-job marker turns with them; a livery
    // never turns.
    services.player = Vec3f(0.0f, 0.0f, 1000.0f);
    auto& early = Place<IT_YURN>("IT_YURN", Vec3f(60.0f, 0.0f, 0.0f));
    // The clock is moved between the two placements. Equal angles afterwards show that the turn
    // does not start from the moment an item was placed.
    services.clock = 1250;
    auto& late = Place<IT_YURN>("IT_YURN", Vec3f(70.0f, 0.0f, 0.0f));
    auto& livery = Place<IT_LIVERY>("IT_LIVERY", Vec3f(80.0f, 0.0f, 0.0f));
    auto& powerJob = Place<IT_POWERJOB_G>("IT_POWERJOB_G", Vec3f(90.0f, 0.0f, 0.0f));
    const Quat still = NodeOf(livery).worldRotation;
    for (BaseAgent_G* agent : {static_cast<BaseAgent_G*>(&early), static_cast<BaseAgent_G*>(&late),
                               static_cast<BaseAgent_G*>(&livery), static_cast<BaseAgent_G*>(&powerJob)})
        dynamic_cast<Manipulator_Z*>(agent->GetMove().Get())->Update(0.02f);
    EXPECT_FLOAT_EQ(NodeOf(early).worldRotation.y, NodeOf(late).worldRotation.y);
    // At 1250 ms the remainder is 250, a quarter turn. A quaternion holds the sine of half the
    // angle, hence an eighth of a full turn, about 0.707.
    EXPECT_NEAR(NodeOf(early).worldRotation.y, std::sin(tau / 8.0f), 1e-4f);
    EXPECT_FLOAT_EQ(NodeOf(powerJob).worldRotation.y, NodeOf(early).worldRotation.y);
    EXPECT_FLOAT_EQ(NodeOf(livery).worldRotation.y, still.y);
}

namespace {

/// An object whose resource names the breakable's collision sphere.
class SphereNamingObject : public NodeObject_Z {
public:
    // Answers for one key only and leaves out untouched for another. The sphere is given relative
    // to the object, two units above its origin, and the lamp test reads it back in world
    // coordinates.
    bool FindNamedSphere(uint32_t key, Sphere& out) const override
    {
        if (key != NameKeyOf(kBreakCollisionSphereName))
            return false;
        out = Sphere{Vec3f(0.0f, 2.0f, 0.0f), 0.5f};
        return true;
    }
};

} // namespace

// An attack has to pass several conditions before anything breaks: the breakable takes that kind
// of hit, is active and is within reach of the attack's sphere. Punch and baton report a break by
// a blow, charge and stomp a plain break, and the caller's follow-up runs only for a blow.
TEST_F(BreakWorld, ACreaturesAttackBreaksABreakableItsTypeAndSphereReach)
{
    using Outcome = IT_Break::AttackOutcome;
    auto& crate = Place<IT_Break>("IT_Break", Vec3f(50.0f, 0.0f, 0.0f), "PUNCH\nCHARGE\nCOEFRAYON 2\n");
    crate.sphereRadius = 1.0f;   // the object's bounding sphere, doubled by the radius factor
    // The crate's radius 1 doubled plus 0.6 gives a reach of 2.6. This sphere is 2.5 away and
    // touches, while the one at 53 is 3 away and does not. Without the factor the reach would be
    // 1.6 and both would miss.
    const Sphere near{Vec3f(52.5f, 0.0f, 0.0f), 0.6f};
    EXPECT_EQ(crate.HitByAttack(BreakHit::kStomp, near, nullptr), Outcome::Missed) << "a kind it does not take";
    EXPECT_EQ(crate.HitByAttack(BreakHit::kPunch, Sphere{Vec3f(53.0f, 0.0f, 0.0f), 0.6f}, nullptr), Outcome::Missed)
        << "out of reach";
    crate.SetActive(false);
    EXPECT_EQ(crate.HitByAttack(BreakHit::kPunch, near, nullptr), Outcome::Missed) << "inactive";
    crate.SetActive(true);
    // Starts at a value that broken is not expected to take, so a follow-up that did not run
    // cannot be mistaken for one that ran before the break.
    int32_t brokenAtFollowUp = -1;
    const auto followUp = [&] { brokenAtFollowUp = crate.broken; };
    EXPECT_EQ(crate.HitByAttack(BreakHit::kPunch, near, nullptr, followUp), Outcome::BrokenByBlow);
    EXPECT_EQ(brokenAtFollowUp, 0) << "the attacker follows its blow up before the crate breaks";
    EXPECT_EQ(crate.broken, 1);
    EXPECT_EQ(services.broken, 1) << "the missions are told";

    // TESTCOL is why the attacker's position is passed here: the way from it to the post has to be
    // clear. The spheres overlap, being 1 apart with radii that add up to 1.5.
    auto& post = Place<IT_Break>("IT_Break", Vec3f(60.0f, 0.0f, 0.0f), "CHARGE\nTESTCOL\n");
    post.sphereRadius = 1.0f;
    const Vec3f attacker(58.0f, 0.0f, 0.0f);
    bool chargeFollowedUp = false;
    EXPECT_EQ(post.HitByAttack(BreakHit::kCharge, Sphere{Vec3f(59.0f, 0.0f, 0.0f), 0.5f}, &attacker,
                               [&] { chargeFollowedUp = true; }),
              Outcome::Broken)
        << "nothing between the attacker and the post";
    EXPECT_FALSE(chargeFollowedUp) << "only a blow is followed up";

    // A sphere named by the object's resource stands for the bounding sphere.
    classes->RegisterClass("NodeObject_Z", "SphereNamingObject", &Construct<SphereNamingObject>);
    auto& lamp = Place<IT_Break>("IT_Break", Vec3f(70.0f, 0.0f, 0.0f), "STOMP\n");
    auto* named = Get<SphereNamingObject>(classes->NewObjectAutoName("SphereNamingObject"));
    // The new object takes over the old one's text, so the STOMP keyword still applies after the
    // swap.
    named->datas = NodeOf(lamp).object->datas;
    NodeOf(lamp).SetObject(named);
    // Place has already added the lamp with its former object; it is added again after the swap,
    // before its sphere is read.
    lamp.AddToWorld(game->GetHandle());
    EXPECT_FLOAT_EQ(lamp.WorldCollisionSphere().centre.y, 2.0f);
    EXPECT_FLOAT_EQ(lamp.WorldCollisionSphere().radius, 0.5f);
    EXPECT_EQ(lamp.HitByAttack(BreakHit::kStomp, Sphere{Vec3f(70.0f, 0.0f, 0.0f), 0.5f}, nullptr), Outcome::Missed)
        << "the foot of the lamp is not its sphere";
    // The named sphere is centred at y 2 and the radii add up to 1. From y 0 the distance is 2 and
    // the stomp misses; from y 1.2 it is 0.8 and the stomp lands.
    EXPECT_EQ(lamp.HitByAttack(BreakHit::kStomp, Sphere{Vec3f(70.0f, 1.2f, 0.0f), 0.5f}, nullptr), Outcome::Broken);

    // So does a sphere that a line of the object's user-define text names.
    auto& sign = Place<IT_Break>("IT_Break", Vec3f(80.0f, 0.0f, 0.0f), "BATON\nCOLLISION 0 3 0 0.25\n");
    EXPECT_FLOAT_EQ(sign.WorldCollisionSphere().centre.y, 3.0f);
    EXPECT_FLOAT_EQ(sign.WorldCollisionSphere().radius, 0.25f);
    EXPECT_EQ(sign.HitByAttack(BreakHit::kBaton, Sphere{Vec3f(80.0f, 0.0f, 0.0f), 0.5f}, nullptr), Outcome::Missed)
        << "the sign's post is not its sphere";
    // The radii add up to 0.75 and the centre is at y 3: from y 2.5 the distance is 0.5, a hit,
    // while the swing at ground level was 3 away.
    EXPECT_EQ(sign.HitByAttack(BreakHit::kBaton, Sphere{Vec3f(80.0f, 2.5f, 0.0f), 0.5f}, nullptr), Outcome::BrokenByBlow);
}
