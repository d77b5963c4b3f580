/*
 * Breaks, attracts and plays sounds with scenery items in a small world and checks that a reset
 * puts back what a break took away. The fixture supplies an item manager and a library of two
 * pieces, from which broken decor and bases draw what stands in their place. Bases are driven by
 * messages, so a break takes effect only when the scripts are next updated, while decor breaks
 * directly on contact. Decor and magnets are found through class-wide lists and the stunt draw is
 * class-wide too, so state outlives a single object. The sound tests put their own sound manager
 * into the global slot for the length of the test.
 */
#include "game/items/DecorKeywords.h"
#include "game/items/ItemCareer.h"
#include "game/items/ItemAgents.h"
#include "game/items/ItemMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/items/ItemSphereQueries.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/Game_SoundMgr.h"
#include "tests/engine/play/SpawnFixture.h"
#include "tests/support/MathsExpect.h"

#include <string>
#include <vector>

namespace {

/// A sound manager whose stopped tracks are freed at once, so that a test sees a sound stop.
struct StoppingSounds : SoundManager_Z {
    void StopTrack(int track) override { ResetTrack(track); }
};

/// A game on the world "TRACK" with an item manager and a library "LIB" of two pieces, PLANK and
/// POST; decor and bases are made on nodes of the world's root.
class DecorWorld : public SpawnFixture {
protected:
    DecorWorld()
    {
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
        classes->RegisterClass("ObjectGame_Z", "ItemMgr_G", &Construct<ItemMgr_G>);
        classes->RegisterClass("Agent_Z", "GameAgent_G", &Construct<GameAgent_G>);
        classes->RegisterClass("GameAgent_G", "IT_DECORDYNMESH_G", &Construct<IT_DECORDYNMESH_G>);
        classes->RegisterClass("Agent_Z", "IT_MAGNET", &Construct<IT_MAGNET>);
        classes->RegisterClass("LodMove_Z", "PhysicObj_Z", &Construct<PhysicObj_Z>);
        classes->RegisterClass("PhysicObj_Z", "PhysicObj_G", &Construct<PhysicObj_G>);
        classes->RegisterClass("PhysicObj_G", "IT_DYNOBJMove_G", &Construct<IT_DYNOBJMove_G>);
        classes->RegisterClass("Agent_Z", "IT_DECORMESH_G", &Construct<IT_DECORMESH_G>);
        classes->RegisterClass("ObjectGame_Z", "Game_SoundMgr", &Construct<Game_SoundMgr>);
        IT_BREAKBASE_G::RegisterBehaviors();
        classes->RegisterClass("Agent_Z", "IT_BREAKBASE_G", &Construct<IT_BREAKBASE_G>);
        // The two pieces get no parent, so they stand outside the world and serve only as the
        // library's models. They are made before the library that lists their keys.
        MakeTyped("PLANK", nullptr, 0);
        MakeTyped("POST", nullptr, 0);
        AddLibrary("LIB", {NameKeyOf("PLANK"), NameKeyOf("POST")});
        const Handle_Z items = classes->NewObjectAutoName("ItemMgr_G");
        game->AddManager(items);
        itemManager = Get<ItemMgr_G>(items);
    }
    ~DecorWorld() override
    {
        // Only agents made through Place are listed here. A test that creates one by hand has to
        // take it out of the world itself, as the sound decor test does.
        for (Agent_Z* agent : agents)
            agent->RemoveFromWorld();
        IT_BREAKBASE_G::UnregisterBehaviors(scripts);
    }

    /// A node of the world at the position whose object's text (pieces) and own text are given.
    Node_Z& TextNode(const Vec3f& at, const char* objectText, const char* ownText)
    {
        const std::string name = "DECOR_NODE_" + std::to_string(++nodeCount);
        Node_Z& node = MakeTyped(name.c_str(), root, 5, at);
        auto* objectDefine = Get<UserDefine_Z>(classes->NewObjectAutoName("UserDefine_Z"));
        objectDefine->SetText(objectText);
        node.object->datas = objectDefine->GetHandle();
        auto* ownDefine = Get<UserDefine_Z>(classes->NewObjectAutoName("UserDefine_Z"));
        ownDefine->SetText(ownText);
        node.linkedObject = ownDefine;
        node.LinkSeads(false);
        return node;
    }
    /// Gives the node's object a bank of one sound, symbol `symbol` playing a sample named `sample`,
    /// under the pair (its key, its key) a level-of-detail object's sounds are kept by.
    [[nodiscard]] bool GiveOneSound(SoundManager_Z& sounds, Node_Z& node, uint32_t symbol, const char* sample,
                                    int32_t& bank)
    {
        // The object's key is used for both halves of the pair, so the bank belongs to the object
        // and is found by an agent set on a node with that object.
        const NameKey_Z key = node.object->GetNameKey();
        bank = -1;
        sounds.GetBankTable().FindOrAdd(bank, key, key, true);
        std::vector<uint8_t> members;
        ByteWriter writer(members);
        // Writes a bank as it would be read from data: the number of sounds, then for each its
        // symbol and the handle of its sample.
        writer.WriteU32(1);
        writer.WriteU32(symbol);
        writer.WriteU32(classes->NewNamedObject(NameKeyOf("NodeObject_Z"), NameKeyOf(sample)).Value());
        // Created only after the last write, because the vector may move its storage while it
        // grows and the reader keeps a pointer into it.
        ByteReader reader(members.data(), members.size());
        return sounds.GetBankTable().ReadMembers(bank, reader);
    }
    template <class T>
    T& Place(const char* className, const Vec3f& at, const char* objectText = "", const char* ownText = "")
    {
        Handle_Z handle;
        scripts.NewAgentByClassName(className, nullptr, handle);
        T& agent = *Get<T>(handle);
        agent.SetNode(TextNode(at, objectText, ownText).GetHandle());
        agent.AddToWorld(game->GetHandle());
        agents.push_back(&agent);
        return agent;
    }
    static Node_Z& NodeOf(const Agent_Z& agent) { return *dynamic_cast<Node_Z*>(agent.GetNode().Get()); }
    // Unlike NodeOf, this accepts an empty handle or an instance that is no agent and answers with
    // null, since a piece or replacement may not have been spawned.
    static Node_Z* NodeOfInstance(Handle_Z instance)
    {
        const auto* agent = dynamic_cast<const Agent_Z*>(instance.Get());
        return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
    }
    static bool Hidden(const Node_Z& node) { return (node.flags & Node_Z::kHidden) != 0; }

    ItemMgr_G* itemManager = nullptr;
    std::vector<Agent_Z*> agents;
    int nodeCount = 0;
};

} // namespace

// The object's text has a blank line, a name followed by another word and a name the library does
// not know. The blank line is skipped, only the first word of a line counts, and the unknown name
// still takes up a slot, which gives three entries.
TEST_F(DecorWorld, AHitAtSixPutsTheDecorsLibraryPiecesInItsPlaceOnceAndAResetGivesThemBack)
{
    auto& decor = Place<IT_DECORDYNMESH_G>("IT_DECORDYNMESH_G", Vec3f(10.0f, 2.0f, 300.0f), "PLANK\n\nPOST rest\nNOPE\n");
    EXPECT_EQ(decor.kindFlags & IT_DECORDYNMESH_G::kDecorKinds, IT_DECORDYNMESH_G::kDecorKinds);
    EXPECT_NE(decor.GetFlags() & 0x40000u, 0u) << "asleep until something wakes it";
    ASSERT_EQ(IT_DECORDYNMESH_G::Registered().GetCount(), 1u);

    // A prop's body runs into it: at a closing speed of 4 it bounces, at 6 the decor breaks.
    auto& prop = *Get<IT_DYNOBJMove_G>(classes->NewObjectAutoName("IT_DYNOBJMove_G"));
    PhysContact contact;
    contact.objectKey = NodeOf(decor).GetHandle().Value();
    contact.normalSpeed = 4.0f;
    // The return value tells the prop whether to bounce: true at speed 4, where the decor holds,
    // and false at 6, where it gives way. The limit lies somewhere between the two.
    EXPECT_TRUE(prop.OnCollide(nullptr, contact));
    EXPECT_EQ(decor.spawned.GetCount(), 0u);
    contact.normalSpeed = 6.0f;
    EXPECT_FALSE(prop.OnCollide(nullptr, contact));
    EXPECT_EQ(decor.broken, 1);
    EXPECT_TRUE(Hidden(NodeOf(decor)));
    ASSERT_EQ(decor.spawned.GetCount(), 3u) << "an unknown name keeps its empty handle";
    EXPECT_EQ(decor.spawned[2], Handle_Z());
    // The nodes are remembered here because the reset empties the decor's own list, and the pieces
    // still have to be checked afterwards.
    std::vector<Node_Z*> pieces;
    for (int i = 0; i < 2; ++i) {
        Node_Z* piece = NodeOfInstance(decor.spawned[static_cast<uint32_t>(i)]);
        ASSERT_NE(piece, nullptr);
        EXPECT_FALSE(Hidden(*piece));
        ExpectNear(piece->GetWorldMatrix().Translation(), Vec3f(10.0f, 2.0f, 300.0f));
        pieces.push_back(piece);
    }
    // Tries both ways in again, a contact and a direct call; the broken mark has to stop each of
    // them until a reset.
    prop.OnCollide(nullptr, contact);
    decor.Break();
    EXPECT_EQ(decor.spawned.GetCount(), 3u) << "a second break spawns nothing";

    IT_DECORDYNMESH_G::ResetAll();
    EXPECT_EQ(decor.broken, 0);
    for (const Node_Z* piece : pieces)
        EXPECT_TRUE(Hidden(*piece));
    EXPECT_EQ(decor.spawned.GetCount(), 0u);
    // Two and not three: the slot of the unknown name never had an instance to give back.
    EXPECT_EQ(game->FirstPool().GetItemCount(), 2) << "the pieces wait in the pool";
    EXPECT_FALSE(Hidden(NodeOf(decor))) << "the decor stands again and can break again";
    decor.Break();
    EXPECT_EQ(decor.broken, 1);
}

TEST_F(DecorWorld, ATornadoBreaksTheVisibleIntactDecorStrictlyWithinItsRadius)
{
    auto& near = Place<IT_DECORDYNMESH_G>("IT_DECORDYNMESH_G", Vec3f(119.0f, 0.0f, 300.0f), "PLANK\n");
    auto& edge = Place<IT_DECORDYNMESH_G>("IT_DECORDYNMESH_G", Vec3f(100.0f, 0.0f, 320.0f), "PLANK\n");
    // Placed at the very centre of the sphere, so its being hidden is the only thing that can
    // spare it. The first decor is 19 away and breaks.
    auto& hidden = Place<IT_DECORDYNMESH_G>("IT_DECORDYNMESH_G", Vec3f(100.0f, 0.0f, 300.0f), "PLANK\n");
    NodeOf(hidden).Hide(false);
    BreakDecorItemsInSphere(Vec3f(100.0f, 0.0f, 300.0f), 20.0f);
    EXPECT_EQ(near.broken, 1);
    EXPECT_EQ(near.spawned.GetCount(), 1u);
    EXPECT_EQ(edge.broken, 0) << "20 away is not nearer than 20";
    EXPECT_EQ(hidden.broken, 0);
}

// The steps build on each other, since the magnet remembers how long it has held the tornado and
// whether it has let go. Distance is measured on the ground: the tornado is 80 below the magnet,
// and at x 199 the straight distance would be about 214, yet it is attracted.
TEST_F(DecorWorld, AMagnetAttractsBelowTwoHundredHoldsTwoSecondsAndLetsGoUntilTheTornadoLeavesBeyondTwoFifty)
{
    auto& magnet = Place<IT_MAGNET>("IT_MAGNET", Vec3f(0.0f, 30.0f, 400.0f));
    struct Step {
        float x;
        float dt;
        bool attracted;
        const char* why;
    };
    // Holding for exactly 2 s still attracts and the third second ends it. After that, coming back
    // to 150 is not enough; only a step beyond 250 clears the release, and 250 itself does not.
    const Step steps[] = {
        {200.0f, 0.1f, false, "200 does not attract"},
        {199.0f, 0.1f, true, "below 200 attracts"},
        {225.0f, 0.1f, false, "between 200 and 250 nothing starts"},
        {8.0f, 1.0f, true, "held within 10"},
        {8.0f, 1.0f, true, "held for 2 s"},
        {8.0f, 1.0f, false, "then released"},
        {150.0f, 0.1f, false, "a released magnet no longer attracts"},
        {250.0f, 0.1f, false, "250 keeps the release"},
        {150.0f, 0.1f, false, "still released"},
        {250.5f, 0.1f, false, "beyond 250 the magnet resets"},
        {150.0f, 0.1f, true, "and attracts again"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        // A fresh target for every step shows that the magnet's position is written even when the
        // answer is no.
        Vec3f target;
        EXPECT_EQ(IT_MAGNET::Attract(Vec3f(s.x, -50.0f, 400.0f), target, s.dt), s.attracted);
        ExpectNear(target, Vec3f(0.0f, 30.0f, 400.0f));
    }
    EXPECT_FLOAT_EQ(magnet.holdClock, 0.0f);

    auto& later = Place<IT_MAGNET>("IT_MAGNET", Vec3f(100.0f, 0.0f, 400.0f));
    // Both magnets are 50 away along the ground, although the first one is 30 higher. At 49 the
    // first is nearer by two units and wins in spite of its height.
    EXPECT_EQ(IT_MAGNET::FindNearest(Vec3f(50.0f, 0.0f, 400.0f)), &later) << "of two at one distance the later wins";
    EXPECT_EQ(IT_MAGNET::FindNearest(Vec3f(49.0f, 0.0f, 400.0f)), &magnet);
}

// The countdown needs an OBJECT line; without one the message starts no steps. With NUMBER 3 and
// DELAY 0.5 the steps fall at 0.5, 1.0 and 1.5 s, and where NUMBER is absent its default of 1
// gives a single step.
TEST_F(DecorWorld, ABreakMessageCountsDownNumberTimesDelayApartWithAnObjectLine)
{
    struct Case {
        const char* text;
        std::vector<float> steps;
    };
    const Case cases[] = {
        {"NUMBER 3\nDELAY 0.5\nOBJECT CRATE\n", {0.5f, 1.0f, 1.5f}},
        {"NUMBER 3\nDELAY 0.5\n", {}},
        {"OBJECT CRATE\nDELAY 0.25\n", {0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto& base = Place<IT_BREAKBASE_G>("IT_BREAKBASE_G", Vec3f(50.0f, 0.0f, 300.0f), "", c.text);
        base.PostMsgNoSender(IT_BREAKBASE_G::kMsgBreak, 0.0f);
        // An update of zero length delivers the message without using up any of the delay, so the
        // times below count from the break itself.
        scripts.Update(0.0f);
        std::vector<float> seen;
        // Twelve ticks of 0.25 s cover 3 s, twice the longest countdown, so extra steps would be
        // seen. Multiples of 0.25 are exact in float, which allows the recorded times to be
        // compared for equality.
        for (int tick = 1; tick <= 12; ++tick) {
            const int32_t before = base.countdownSteps;
            scripts.Update(0.25f);
            if (base.countdownSteps != before)
                seen.push_back(0.25f * static_cast<float>(tick));
        }
        EXPECT_EQ(seen, c.steps);
        EXPECT_EQ(scripts.GetTimedMsgCount(), 0u);
    }
}

// Breaking reads the base's text anew, and the fields are overwritten by hand to show when that
// happens. A replacement is hung under the base's node and given back to the pool side on reset.
TEST_F(DecorWorld, ABreakableBaseReadsItsDefaultsBreaksOnceAndAResetShowsItAgain)
{
    auto& base = Place<IT_BREAKBASE_G>("IT_BREAKBASE_G", Vec3f(60.0f, 1.0f, 320.0f), "", "REPLACE POST\nHIDESONS\n");
    EXPECT_EQ(base.kindFlags & 0x2000u, 0x2000u);
    Node_Z& child = MakeTyped("BASE_CHILD", &NodeOf(base), 0);
    // The text has no NUMBER line, so the break has to put this back to the default of 1.
    base.number = 7;
    base.PostMsgNoSender(IT_BREAKBASE_G::kMsgBreak, 0.0f);
    scripts.Update(0.0f);
    EXPECT_EQ(base.number, 1);
    EXPECT_FLOAT_EQ(base.delay, 0.2f);
    EXPECT_FLOAT_EQ(base.lifetime, 3.0f);
    EXPECT_TRUE(Hidden(NodeOf(base)));
    // HIDESONS hides the child the base already had, whereas the replacement, also a child of the
    // same node, has to stay visible.
    EXPECT_TRUE(Hidden(child));
    Node_Z* replacement = NodeOfInstance(base.replacement);
    ASSERT_NE(replacement, nullptr);
    EXPECT_FALSE(Hidden(*replacement));
    EXPECT_EQ(replacement->parent, &NodeOf(base));
    ExpectNear(replacement->GetWorldMatrix().Translation(), Vec3f(60.0f, 1.0f, 320.0f));

    const Handle_Z first = base.replacement;
    // This value must survive, which shows that a second message is turned away before the text is
    // read again.
    base.number = 9;
    base.PostMsgNoSender(IT_BREAKBASE_G::kMsgBreak, 0.0f);
    scripts.Update(0.0f);
    EXPECT_EQ(base.number, 9) << "a second break message does nothing";
    EXPECT_EQ(base.replacement, first);

    base.Reset();
    EXPECT_FALSE(Hidden(NodeOf(base)));
    EXPECT_EQ(base.replacement, Handle_Z());
    EXPECT_TRUE(Hidden(*replacement));
    // The replacement leaves the base's node as well as being hidden; if it stayed attached, the
    // next break would find it among the base's children.
    EXPECT_NE(replacement->parent, &NodeOf(base));
    base.PostMsgNoSender(IT_BREAKBASE_G::kMsgBreak, 0.0f);
    scripts.Update(0.0f);
    EXPECT_NE(base.replacement, Handle_Z()) << "after a reset it breaks again";
}

// A number is read as far as it makes sense, so 2x gives 2 and a leading plus is accepted. Words,
// nan and 1e40, which is too large for a float, leave the default in place, while a negative delay
// is taken as written. OBJECT counts even without a name after it.
TEST_F(DecorWorld, ABreakableBaseReadsNumbersAsTheyBeginAndKeepsTheDefaultsOtherwise)
{
    struct Case {
        const char* text;
        int32_t number;
        float delay;
        float lifetime;
        bool hasObject;
    };
    const Case cases[] = {
        {"", 1, 0.2f, 3.0f, false},
        {"number 4\ndelay 1.5\nlifetime 9\nobject X\n", 4, 1.5f, 9.0f, true},
        {"NUMBER 2x\nDELAY abc\nLIFETIME nan\nOBJECT\n", 2, 0.2f, 3.0f, true},
        {"NUMBER +3\nDELAY -0.5\nLIFETIME 1e40\n", 3, -0.5f, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BreakBaseKeywords k = ReadBreakBaseKeywords(TextNode({}, "", c.text));
        EXPECT_EQ(k.number, c.number);
        EXPECT_FLOAT_EQ(k.delay, c.delay);
        EXPECT_FLOAT_EQ(k.lifetime, c.lifetime);
        EXPECT_EQ(k.hasObject, c.hasObject);
    }
}

TEST_F(DecorWorld, ASoundDecorLoopsItsFirstSoundWhileTheListenerIsWithinFiftyUnits)
{
    StoppingSounds sounds;
    // Declared after the sound manager, so the slot is restored before the manager it points to is
    // destroyed. Swapping the two declarations would leave the global dangling for a moment.
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sounds};
    auto& manager = *Get<Game_SoundMgr>(classes->NewObjectAutoName("Game_SoundMgr"));
    // The table of a level-of-detail object: symbol 0 a sound.
    Node_Z& node = TextNode(Vec3f(100.0f, 0.0f, 300.0f), "", "");
    int32_t bank = -1;
    ASSERT_TRUE(GiveOneSound(sounds, node, 0, "HUM", bank));
    Handle_Z handle;
    scripts.NewAgentByClassName("IT_DECORMESH_G", nullptr, handle);
    auto& bell = *Get<IT_DECORMESH_G>(handle);
    // The bank must exist before this call, because the agent looks it up for the node's object,
    // and entering the world registers an emitter only when a bank was found.
    bell.SetNode(node.GetHandle());
    EXPECT_EQ(bell.GetSoundBank(), bank);
    bell.AddToWorld(game->GetHandle());
    EXPECT_EQ(bell.registered, 1);
    ASSERT_EQ(manager.GetEmitters().size(), 1u);
    EXPECT_FLOAT_EQ(manager.GetEmitters()[0].nearDistance, 5.0f);
    EXPECT_FLOAT_EQ(manager.GetEmitters()[0].farDistance, 50.0f);

    auto& silent = Place<IT_DECORMESH_G>("IT_DECORMESH_G", Vec3f(120.0f, 0.0f, 300.0f));
    EXPECT_EQ(silent.registered, 0) << "no bank, no emitter";

    // The listener is exactly 50 away, which still counts as within range; half a unit further
    // stops the sound.
    manager.UpdateEmitters(Vec3f(150.0f, 0.0f, 300.0f));
    EXPECT_EQ(manager.GetEmitters()[0].playing, 1);
    EXPECT_TRUE(bell.IsSoundPlaying(0));
    manager.UpdateEmitters(Vec3f(150.5f, 0.0f, 300.0f));
    EXPECT_EQ(manager.GetEmitters()[0].playing, 0);
    EXPECT_FALSE(bell.IsSoundPlaying(0));
    // Brings the listener back so that the sound is playing again and leaving the world has
    // something to stop.
    manager.UpdateEmitters(Vec3f(100.0f, 0.0f, 300.0f));
    bell.RemoveFromWorld();
    EXPECT_TRUE(manager.GetEmitters().empty());
    EXPECT_FALSE(bell.IsSoundPlaying(0)) << "its sound stops as it leaves";
}

TEST_F(DecorWorld, AHelicopterKeepsItsEngineSoundPlayingOnItsNode)
{
    StoppingSounds sounds;
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sounds};
    // The fixture does not register the helicopter, so this test does so itself and takes the
    // behaviours out again at its end.
    IT_Helico::RegisterBehaviors();
    classes->RegisterClass("LodAgent_Z", "IT_Helico", &Construct<IT_Helico>);
    classes->RegisterClass("LodMove_Z", "IT_HelicoMove", &Construct<IT_HelicoMove>);
    // The helicopter object's bank: symbol 271 is the engine.
    Node_Z& node = TextNode(Vec3f(10.0f, 0.0f, 30.0f), "", "");
    int32_t bank = -1;
    ASSERT_TRUE(GiveOneSound(sounds, node, IT_HelicoMove::kEngineSound, "ROTOR", bank));
    Handle_Z handle;
    scripts.NewAgentByClassName("IT_Helico", nullptr, handle);
    auto& helico = *Get<IT_Helico>(handle);
    // Setting the node is enough to set the helicopter up: it writes the sound distances into the
    // node, joins the scheduled agents and gets its mover. It is never added to the world here.
    helico.SetNode(node.GetHandle());
    EXPECT_FLOAT_EQ(node.userFloat0, IT_Helico::kSoundNear);
    EXPECT_FLOAT_EQ(node.userFloat1, IT_Helico::kSoundFar);
    EXPECT_EQ(helico.GetRunList(), RunList::Scheduled) << "it joins the active agents";
    auto* move = dynamic_cast<IT_HelicoMove*>(helico.GetMove().Get());
    ASSERT_NE(move, nullptr) << "its own mover, no default one";
    EXPECT_FALSE(helico.IsSoundPlaying(IT_HelicoMove::kEngineSound));
    // The engine starts with the first update, and the later ones must leave it playing.
    for (int frame = 0; frame < 3; ++frame) {
        move->Update(0.016f);
        EXPECT_TRUE(helico.IsSoundPlaying(IT_HelicoMove::kEngineSound)) << frame;
    }
    IT_Helico::UnregisterBehaviors(scripts);
}

// The draw is class-wide and is not reset here, so the order of the cases matters: 2.5 is not near
// enough, 2.49 draws, and a distance of 0 afterwards draws nothing because a kind is already set.
TEST(PowerJob, TheFirstApproachNearerThanTwoAndAHalfMetresDrawsTheStuntKindOnce)
{
    struct Case {
        float distance;
        bool draws;
    } const cases[] = {{2.5f, false}, {2.49f, true}, {0.0f, false} /* a second item draws nothing new */};
    for (const Case& c : cases) {
        EXPECT_EQ(IT_POWERJOBManipulator_G::DrawAt(c.distance), c.draws) << c.distance;
        // The kind is looked at only once something has been drawn, and then has to be one of 0 to
        // 4.
        if (StuntChallenge::Drawn()) {
            EXPECT_GE(StuntChallenge::Kind(), 0);
            EXPECT_LT(StuntChallenge::Kind(), 5);
        }
    }
    EXPECT_TRUE(StuntChallenge::Drawn());
}
