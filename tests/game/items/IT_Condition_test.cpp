/*
 * Checks how the CONDITION_OBJECT text on a node becomes a record, and how evaluating that record
 * hides, teleports, animates or streams the node. The fixture installs a fake ItemServices whose
 * fields the tests set, and builds nodes through MakeNode. Scan has to run before Evaluate or
 * EvaluateWith, because evaluation works on the records a scan made. Results are read back from
 * the node's hidden flag, the record's fields and the fake's queue of console lines. The last test
 * makes no nodes and calls SetRoadClosedNear on a small road network instead.
 */
#include "game/items/IT_Condition.h"

#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "engine/world/WorldRef_Z.h"
#include "game/items/ConditionRoads.h"
#include "game/items/ItemServices.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "worldgen/roads/RoadRecord.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// The game as the switches see it, set by each test; records the console lines it is given.
class FakeItemServices : public ItemServices {
public:
    // Only MISSION_GLOBAL1 resolves, to reference 1. Any other key gives 0, for which the two
    // queries below answer false, so a line naming MISSION_GLOBAL2 stays unfired even while open
    // is set.
    int32_t FindMissionReference(NameKey_Z key) override { return key == NameKeyOf("MISSION_GLOBAL1") ? 1 : 0; }
    bool IsMissionOpen(int32_t reference) override { return reference == 1 && open; }
    bool IsMissionWon(int32_t reference) override { return reference == 1 && won; }
    int32_t GetListedMissionState(int32_t) override { return listedState; }
    int32_t GetLaunchMode() override { return launchMode; }
    bool IsDemo() override { return demo; }
    int32_t GetRaceState() override { return raceState; }
    NameKey_Z GetCurrentMissionKey() override { return currentMission; }
    // Index 0 is a valid level here and -1 means not found, so a caller must not take 0 for a
    // failed lookup.
    int32_t FindLevelIndex(const char* name) override { return std::string(name) == "SampleWorld" ? 0 : -1; }
    bool IsLevelOpen(int32_t index) override { return index == 0 && levelOpen; }
    // Needs the flag and the ACTOR key together, while the two queries below depend on the flag
    // alone.
    bool IsCutSceneOfObjectPlaying(NameKey_Z key) override { return cutScenePlaying && key == NameKeyOf("ACTOR"); }
    bool IsCutScenePlaying() override { return cutScenePlaying; }
    bool IsCutSceneHidingWorld() override { return cutScenePlaying; }
    // Inserts at the front because the line given last runs first. To have A, B, C run in that
    // order a caller must give C, then B, then A.
    void RunNext(const char* line) override { queued.insert(queued.begin(), line); }
    // Compares whole lines with what is still in the queue, so a test that clears the queue makes
    // each line new again.
    bool IsLineQueued(const char* line) override
    {
        for (const std::string& q : queued)
            if (q == line)
                return true;
        return false;
    }

    bool open = false;
    bool won = false;
    int32_t listedState = kNotListed;
    int32_t launchMode = 0;
    bool demo = false;
    int32_t raceState = 0;
    // Key 0 stands for no current mission.
    NameKey_Z currentMission = 0;
    bool levelOpen = false;
    bool cutScenePlaying = false;
    /// The queue in run order: each line given runs next.
    std::vector<std::string> queued;
};

class ConditionTest : public ::testing::Test {
protected:
    // The classes are registered before a test body runs because MakeNode and the tests create
    // their objects by class name.
    void SetUp() override
    {
        classes->RegisterClass(nullptr, "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass(nullptr, "UserDefine_Z", &Construct<UserDefine_Z>);
        classes->RegisterClass(nullptr, "WorldRef_Z", &Construct<WorldRef_Z>);
        ItemServices::Install(&services);
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it is taken out before the
        // fixture is destroyed.
        ItemServices::Install(nullptr);
        // Cuts the links first, so that no node still points at a parameter object while DeleteAll
        // destroys both.
        for (Node_Z* node : nodes)
            node->linkedObject = nullptr;
        classes.DeleteAll();
    }

    /// A node of that name carrying the parameter text (";" separates lines), hung under the parent.
    Node_Z& MakeNode(const char* name, const char* text, Node_Z* parent = nullptr)
    {
        Node_Z& node = classes.Make<Node_Z>("Node_Z", name);
        if (text != nullptr) {
            auto& params = *classes.Get<UserDefine_Z>(classes->NewObject(NameKeyOf("UserDefine_Z"), 0));
            std::string lines(text);
            for (char& c : lines)
                c = c == ';' ? '\n' : c;
            params.SetText(lines);
            node.linkedObject = &params;
        }
        if (parent != nullptr)
            Hang(node, *parent);
        nodes.push_back(&node);
        return node;
    }
    // Appends the node as the parent's last child. The walk holds the address of the link and not
    // the node, so an empty list and a filled one end in the same store. The node must not hang
    // anywhere yet, since nothing unlinks it from an earlier parent.
    static void Hang(Node_Z& node, Node_Z& parent)
    {
        node.parent = &parent;
        Node_Z** slot = &parent.firstChild;
        while (*slot != nullptr) {
            // Overwritten at each step, so it ends as the last child: under a parent with children
            // A and B it is A, then B. A first child keeps the value it had.
            node.prevSibling = *slot;
            slot = &(*slot)->nextSibling;
        }
        *slot = &node;
    }
    static bool Hidden(const Node_Z& node) { return (node.flags & Node_Z::kHidden) != 0; }

    TestClassManager classes;
    Mat4x4Buffer_Z nodePool;
    // Declared after the pool whose address it takes, so it is destroyed before that pool.
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    FakeItemServices services;
    IT_Condition conditions;
    // Holds the nodes in creation order; the deep tree test relies on this when it takes nodes[1].
    std::vector<Node_Z*> nodes;
};

TEST_F(ConditionTest, TokenFamiliesShowOrHideTheNodeByTheMissionStateAndTheEvent)
{
    struct State {
        bool open = false;
        bool won = false;
        int32_t listedState = ItemServices::kNotListed;
        int32_t launchMode = 0;
        int32_t raceState = 0;
        const char* current = "";
        bool levelOpen = false;
        bool cutScene = false;
        bool demo = false;
    };
    struct Case {
        const char* text;
        State state;
        // The rows use 6 for a mission start, 1 for a teleport, 7 for a mission end, 13 for a
        // death of the player and 0 where no event is meant.
        int32_t eventKind;
        const char* eventMission;
        const char* player;
        bool hidden;
        // One bit for each kept entry, bit 0 being the first. DEFAULTHIDE and HIDEBYRTC are not
        // entries and take no bit, so in a row that begins with DEFAULTHIDE the line after it owns
        // bit 0.
        uint8_t fired;
    };
    // Take the first three-line row with open and won both set: the node starts hidden, entry 0
    // shows it, entry 1 hides it again, and the mask is 0x3. With open alone entry 1 does not
    // fire, leaving the node shown and the mask 0x1. In the STOP_ row entries 0 and 1 fire and
    // entry 2 is not reached, so the mask is 0x3 and not 0x7. In the HIDEBYRTC row with a
    // cut-scene the M_CLOSED condition holds, yet the mask stays 0: the hiding comes from the
    // flag, not from an entry.
    const Case cases[] = {
        // Mission starts: a line without a name fires on a key-less start only.
        {"HIDE_M_START", {}, 6, "", "", true, 0x1},
        {"HIDE_M_START", {}, 6, "RACE1", "", false, 0x0},
        {"HIDE_M_START RACE1", {}, 6, "RACE1", "", true, 0x1},
        {"HIDE_M_START RACE1", {}, 0, "", "", false, 0x0},
        {"HIDE_M_TELEPORT RACE1", {}, 1, "RACE1", "", true, 0x1},
        {"HIDE_M_TELEPORT RACE1", {}, 1, "RACE2", "", false, 0x0},
        {"HIDE_M_END RACE1", {}, 7, "RACE1", "", true, 0x1},
        {"HIDE_M_END RACE1", {}, 6, "RACE1", "", false, 0x0},
        {"HIDE_P_DIED", {}, 13, "RACE9", "", true, 0x1},
        // Mission records, later entries winning.
        {"DEFAULTHIDE;UNHIDE_M_OPEN MISSION_GLOBAL1;HIDE_M_WON MISSION_GLOBAL1", {.open = true, .won = true}, 0, "", "", true, 0x3},
        {"DEFAULTHIDE;UNHIDE_M_OPEN MISSION_GLOBAL1;HIDE_M_WON MISSION_GLOBAL1", {.open = true}, 0, "", "", false, 0x1},
        {"DEFAULTHIDE", {}, 0, "", "", true, 0x0},
        {"HIDE_M_CLOSED MISSION_GLOBAL1", {}, 0, "", "", true, 0x1},
        {"HIDE_M_NOTOPEN MISSION_GLOBAL1", {.open = true}, 0, "", "", false, 0x0},
        {"HIDE_M_OPEN MISSION_GLOBAL2", {.open = true}, 0, "", "", false, 0x0},
        {"HIDE_M_WONCLOSED MISSION_GLOBAL1", {.won = true}, 0, "", "", true, 0x1},
        {"HIDE_M_WONCLOSED MISSION_GLOBAL1", {.won = true, .listedState = 9}, 0, "", "", true, 0x1},
        {"HIDE_M_WONCLOSED MISSION_GLOBAL1", {.won = true, .listedState = 2}, 0, "", "", false, 0x0},
        // The race state machine past its preparation, on that mission.
        {"HIDE_M_RUNNING RACE1", {.raceState = 5, .current = "RACE1"}, 0, "", "", true, 0x1},
        {"HIDE_M_RUNNING RACE1", {.raceState = 1, .current = "RACE1"}, 0, "", "", false, 0x0},
        {"HIDE_M_RUNNING RACE1", {.raceState = 5, .current = "RACE2"}, 0, "", "", false, 0x0},
        // Cut-scenes, levels, the player, the platform and the launch.
        {"HIDE_R_RUNNING ACTOR", {.cutScene = true}, 0, "", "", true, 0x1},
        {"HIDE_L_OPEN SampleWorld", {.levelOpen = true}, 0, "", "", true, 0x1},
        {"HIDE_L_OPEN Elsewhere", {.levelOpen = true}, 0, "", "", false, 0x0},
        {"HIDE_P_PLAYER P_BUGGY", {}, 0, "", "P_BUGGY", true, 0x1},
        {"HIDE_P_PLAYER P_BUGGY", {}, 0, "", "P_QUAD", false, 0x0},
        {"HIDE_PLATEFORM_WII", {}, 0, "", "", false, 0x0},
        {"HIDE_G_DEMO", {.demo = true}, 0, "", "", true, 0x1},
        {"HIDE_LAUNCHED_FROM_STORY", {}, 0, "", "", true, 0x1},
        {"HIDE_LAUNCHED_FROM_MENU", {}, 0, "", "", false, 0x0},
        {"HIDE_LAUNCHED_FROM_MENU", {.launchMode = 1}, 0, "", "", true, 0x1},
        // A fired STOP_ ends the loop; the visibility so far stands.
        {"DEFAULTHIDE;UNHIDE_M_OPEN MISSION_GLOBAL1;STOP_M_OPEN MISSION_GLOBAL1;HIDE_M_OPEN MISSION_GLOBAL1",
         {.open = true}, 0, "", "", false, 0x3},
        // HIDEBYRTC without R_RUNNING does nothing else; DONTHIDEUNHIDE never changes the visibility.
        {"HIDEBYRTC;HIDE_M_OPEN MISSION_GLOBAL1", {.open = true}, 0, "", "", false, 0x0},
        {"HIDEBYRTC;HIDE_M_CLOSED MISSION_GLOBAL1", {.cutScene = true}, 0, "", "", true, 0x0},
        {"DONTHIDEUNHIDE;HIDE_M_OPEN MISSION_GLOBAL1", {.open = true}, 0, "", "", false, 0x1},
        // Lines without both a condition and an action are not kept.
        {"HIDE_SOMETHING;M_OPEN MISSION_GLOBAL1;hide_m_open MISSION_GLOBAL1", {.open = true}, 0, "", "", false, 0x0},
    };
    // Each state field of the fake is written again for each row, so no row depends on the one
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        services.open = c.state.open;
        services.won = c.state.won;
        services.listedState = c.state.listedState;
        services.launchMode = c.state.launchMode;
        services.raceState = c.state.raceState;
        services.currentMission = c.state.current[0] != '\0' ? NameKeyOf(c.state.current) : 0;
        services.levelOpen = c.state.levelOpen;
        services.cutScenePlaying = c.state.cutScene;
        services.demo = c.state.demo;
        Node_Z& node = MakeNode("SWITCH", (std::string("CONDITION_OBJECT;") + c.text).c_str());
        // A scan skips nodes it already knows and adds to the records, so without this the record
        // at index 0 would still be that of the first row.
        conditions.Clear();
        conditions.Scan(node.GetHandle(), false);
        ASSERT_EQ(conditions.Records().GetCount(), 1u);
        // The row supplies event, mission and player itself, which is why EvaluateWith is called
        // and not Evaluate.
        ConditionContext context;
        context.eventKind = c.eventKind;
        context.missionKey = c.eventMission[0] != '\0' ? NameKeyOf(c.eventMission) : 0;
        context.playerKey = c.player[0] != '\0' ? NameKeyOf(c.player) : 0;
        conditions.EvaluateWith(context);
        EXPECT_EQ(Hidden(node), c.hidden);
        EXPECT_EQ(conditions.Records()[0].lastFired, c.fired);
        node.LinkSeads(false);
    }
}

TEST_F(ConditionTest, ReadingKeepsFourLinesSetsTheFlagsAndHidesADefaultHiddenNodeWithItsSons)
{
    // Nine lines go in. The first three only set fields of the record, R_RUNNING_X has no action
    // and is skipped, and the next four become entries 0 to 3 in text order. HIDE_M_CLOSED would
    // be the fifth entry and is dropped with a message.
    Node_Z& node = MakeNode("GATE", "CONDITION_OBJECT sons;DEFAULTHIDE;HIDEBYRTC;R_RUNNING_X ACTOR;UNHIDE_M_OPEN A;"
                                    "HIDE_R_RUNNING ACTOR;STARTANIM_M_START C TRANSITIONFREEZEDWHILEANIM;RESET_M_END D;"
                                    "HIDE_M_CLOSED E");
    Node_Z& son = MakeNode("GATE_PART", nullptr, &node);
    Node_Z& grandson = MakeNode("GATE_BOLT", nullptr, &son);
    // The capture has to start before the scan, because the message about the dropped line is
    // written while the text is read.
    testing::internal::CaptureStderr();
    conditions.Scan(node.GetHandle(), false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("HIDE_M_CLOSED\" is dropped"), std::string::npos);

    const ConditionRecord& record = conditions.Records()[0];
    EXPECT_EQ(record.sons, 1);
    EXPECT_EQ(record.visibleByDefault, 0);
    EXPECT_EQ(record.hideInCutScene, 1);
    EXPECT_EQ(record.hasCutSceneCondition, 1);
    EXPECT_EQ(record.freezeTransition, 1);
    EXPECT_EQ(record.entryCount, 4) << "a line without an action is not kept, the fifth kept line is dropped";
    EXPECT_EQ(record.entries[0].condition, ConditionKind::MissionOpen);
    EXPECT_EQ(record.entries[0].action, ConditionAction::Unhide);
    EXPECT_EQ(record.entries[0].missionKey, NameKeyOf("A"));
    // A cut-scene condition keeps its name in cutSceneKey, where the mission condition above keeps
    // it in missionKey.
    EXPECT_EQ(record.entries[1].cutSceneKey, NameKeyOf("ACTOR"));
    EXPECT_EQ(record.entries[2].condition, ConditionKind::MissionStart);
    EXPECT_EQ(record.entries[2].action, ConditionAction::StartAnim);
    EXPECT_EQ(record.entries[3].action, ConditionAction::Reset);
    // No evaluation has run yet, so the scan itself applies the default. The grandson shows that
    // the sons option reaches the whole subtree and not just the direct children.
    EXPECT_TRUE(Hidden(node) && Hidden(son) && Hidden(grandson));
}

// Depth 1,100, each level's node with a sibling waiting: 1,100 branches pending at the deepest point.
TEST_F(ConditionTest, ScanWalksAWholeDeepTreeSkipsKnownNodesAndAddsNothingTheSecondTime)
{
    constexpr int kDepth = 1100;
    Node_Z& root = MakeNode("ROOT", nullptr);
    Node_Z* parent = &root;
    for (int i = 0; i < kDepth; ++i) {
        // The chain node is made before its side node, so it is the first child and the side node
        // its next sibling. A walk that goes down first therefore leaves one sibling waiting at
        // each level.
        Node_Z& chain = MakeNode(("CHAIN" + std::to_string(i)).c_str(), nullptr, parent);
        // Gives a condition to SIDE0, SIDE100 and so on up to SIDE1000, which is 11 nodes; DEEPEST
        // makes the 12 records expected below.
        MakeNode(("SIDE" + std::to_string(i)).c_str(), i % 100 == 0 ? "CONDITION_OBJECT;HIDE_M_OPEN A" : nullptr, parent);
        parent = &chain;
    }
    Node_Z& deepest = MakeNode("DEEPEST", "CONDITION_OBJECT;HIDE_M_OPEN A", parent);

    conditions.Scan(root.GetHandle(), false);
    ASSERT_EQ(conditions.Records().GetCount(), 12u);
    EXPECT_EQ(conditions.Records()[0].node, deepest.GetHandle()) << "children before the next sibling";

    // A node added since: the known ones are skipped and the scan goes on to it.
    Node_Z& late = MakeNode("LATE", "CONDITION_OBJECT", nodes[1]);
    // LATE hangs under CHAIN0 behind CHAIN1 and SIDE1. It has no condition line at all and still
    // gets a record, from the CONDITION_OBJECT line alone.
    conditions.Scan(root.GetHandle(), false);
    ASSERT_EQ(conditions.Records().GetCount(), 13u);
    EXPECT_NE(conditions.FindRecord(late.GetHandle()), nullptr);
    conditions.Scan(root.GetHandle(), false);
    EXPECT_EQ(conditions.Records().GetCount(), 13u);

    // nodes[1] is CHAIN0. Below it lie SIDE100 to SIDE1000, DEEPEST and LATE, 12 records in all;
    // SIDE0 is its sibling under ROOT and is the one that remains of 13.
    conditions.Scan(nodes[1]->GetHandle(), true);
    EXPECT_EQ(conditions.Records().GetCount(), 1u) << "a removing scan drops the records under its root, not beside it";
    EXPECT_EQ(conditions.FindRecord(late.GetHandle()), nullptr);
}

TEST_F(ConditionTest, TeleportMovesTheNodeOntoItsTargetAndAnUnknownTargetTeleportsNothing)
{
    Node_Z& root = MakeNode("ROOT", nullptr);
    Node_Z& target = MakeNode("MARK", nullptr, &root);
    // A quarter turn about the y axis, since 0.7071068 is both the sine and the cosine of 45
    // degrees. The mover must take over the turn as well as the place.
    target.SetRotation({10.0f, 2.0f, -4.0f}, {0.0f, 0.7071068f, 0.0f, 0.7071068f});
    Node_Z& mover = MakeNode("BOX", "CONDITION_OBJECT;TELEP_M_TELEPORT RACE1 MARK", &root);
    testing::internal::CaptureStderr();
    Node_Z& lost = MakeNode("CRATE", "CONDITION_OBJECT;TELEP_M_TELEPORT RACE1 NOWHERE", &root);
    // Target names are looked up during the scan and not when the line fires, so the message about
    // NOWHERE appears before any event.
    conditions.Scan(root.GetHandle(), false);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Node inconnu dans un IT_Condition : NOWHERE"), std::string::npos) << log;
    root.Update();

    conditions.EvaluateWith({1, NameKeyOf("RACE1"), 0});
    // The checks below read world matrices, so the tree is updated again after the event has moved
    // the node.
    root.Update();
    const Vec3f at = mover.GetWorldMatrix().Translation();
    EXPECT_FLOAT_EQ(at.x, 10.0f);
    EXPECT_FLOAT_EQ(at.z, -4.0f);
    EXPECT_NEAR(mover.worldRotation.y, 0.7071068f, 1e-5f);
    EXPECT_FLOAT_EQ(lost.GetWorldMatrix().Translation().x, 0.0f);
    EXPECT_EQ(conditions.FindRecord(lost.GetHandle())->lastFired, 1u) << "it fires, with nothing to teleport to";
}

TEST_F(ConditionTest, StartAnimFiresOnceUntilTheRecordIsRebuiltAndSkipToEndReportsItsEnd)
{
    services.open = true;
    Node_Z& node = MakeNode("DOOR", "CONDITION_OBJECT;STARTANIM_M_OPEN MISSION_GLOBAL1");
    conditions.Scan(node.GetHandle(), false);
    conditions.Evaluate(0);
    const ConditionRecord* record = conditions.FindRecord(node.GetHandle());
    EXPECT_EQ(record->animationStarted, 1);
    EXPECT_EQ(record->animationEndReported, 0);
    // The argument 1 asks for the animation to be skipped to its end, but the record has already
    // started it, so this call changes nothing.
    conditions.Evaluate(1);
    EXPECT_EQ(record->animationEndReported, 0) << "started once: a second firing does nothing";
    conditions.Update(0.1f);
    EXPECT_EQ(record->animationEndReported, 1) << "a node without an animation counts as ended";

    // Dropping the record also drops its animationStarted mark. The old pointer must not be used
    // after this, which is why the record is looked up again below.
    conditions.Clear();
    conditions.Scan(node.GetHandle(), false);
    conditions.Evaluate(1);
    record = conditions.FindRecord(node.GetHandle());
    EXPECT_EQ(record->animationStarted, 1) << "the rebuilt record starts it again";
    EXPECT_EQ(record->animationEndReported, 1) << "skipped to its end";

    // Both calls append to the same list, so a count of one proves that they added a single handle
    // between them.
    DynArray_Z<Handle_Z, 32> waiting;
    conditions.CollectAnimated(waiting, ConditionKind::MissionOpen, 1);
    conditions.CollectAnimated(waiting, ConditionKind::MissionOpen, 2);
    ASSERT_EQ(waiting.GetCount(), 1u);
    EXPECT_EQ(waiting[0], node.GetHandle());
}

TEST_F(ConditionTest, StreamQueuesTheReferenceCommandsOnceInTheirOrderAndUnstreamNeedsALoadedPiece)
{
    Node_Z& node = MakeNode("PIECE", "CONDITION_OBJECT;STREAM_M_OPEN MISSION_GLOBAL1;UNSTREAM_M_WON MISSION_GLOBAL1");
    WorldRef_Z& reference = classes.Make<WorldRef_Z>("WorldRef_Z", "PIECE_REF");
    // Mixes the separators on purpose: a carriage return with a line feed and a semicolon both end
    // a command. The last command looks like a format string and must come out of the queue
    // unchanged.
    const std::string text = "OpenBF SamplePiece\r\nCloseBF;%s %n";
    reference.resources.text.assign(text.begin(), text.end());
    node.object = &reference;
    conditions.Scan(node.GetHandle(), false);

    services.open = true;
    conditions.Evaluate(0);
    // The second evaluation finds the condition still true and must not queue the commands again.
    conditions.Evaluate(0);
    // The queue reads in text order although RunNext puts each line in front, so the commands have
    // to be handed over last one first.
    EXPECT_EQ(services.queued, (std::vector<std::string>{"OpenBF SamplePiece", "CloseBF", "%s %n"}));

    // Emptied so that whatever is found next comes from the UNSTREAM line; with open off and won
    // on, only that line's condition holds.
    services.queued.clear();
    services.open = false;
    services.won = true;
    conditions.Evaluate(0);
    EXPECT_EQ(services.queued, std::vector<std::string>{}) << "a piece that is not in the world is not released";

    // Hung into the world, the piece is released and the handle check follows.
    Node_Z& pieceRoot = MakeNode("PIECE_ROOT", nullptr);
    // Insert finds the piece's root by this key, so the key is set first; the root then hangs
    // under the node passed to Insert.
    reference.resources.rootKey = NameKeyOf("PIECE_ROOT");
    reference.flags |= WorldRef_Z::kFlagRemovable;
    ASSERT_TRUE(reference.Insert(node.GetHandle()));
    ASSERT_EQ(pieceRoot.parent, &node);
    conditions.Evaluate(0);
    EXPECT_EQ(services.queued, std::vector<std::string>{"AsynchCheckHandles"});
    EXPECT_EQ(pieceRoot.parent, nullptr);
    // TearDown clears linkedObject but not this link, so it is cut here before the objects are
    // deleted.
    node.object = nullptr;
}

TEST_F(ConditionTest, ARoadBlockingNodeClosesTheNearestRoadWhileShownAndOpensItWhenHidden)
{
    StockRoads roads;
    const Vec2f first[] = {{0.0f, 0.0f}, {100.0f, 0.0f}};
    const Vec2f second[] = {{100.0f, 0.0f}, {150.0f, 20.0f}, {200.0f, 0.0f}};
    int32_t count = 2;
    ASSERT_GE(roads.AddRoad(first, count, 11), 0);
    count = 3;
    ASSERT_GE(roads.AddRoad(second, count, 11), 0);
    // Built once both roads are in, as the searches below have to find either of them.
    ASSERT_TRUE(roads.BuildGrid(true));
    // Set beforehand so that the check after the loop can show that opening the road cleared it.
    roads.Road(1).SetFlags(roadflags::kNoForward);

    struct Case {
        Vec2f at;
        bool closed;
        int32_t road;
    };
    // The nearest point is (150, 20) in each row, at distances 0, 40 and 110. In the second row
    // the end of road 0 at (100, 0) is about 78 away and so also within 100, but the nearer road 1
    // is chosen.
    const Case cases[] = {
        {{150.0f, 20.0f}, true, 1},     // on the road's own point
        {{150.0f, 60.0f}, false, 1},    // opening also clears the one-way flags
        {{150.0f, 130.0f}, true, -1},   // beyond 100 nothing is near
    };
    // The rows share one network and their order matters: the first closes road 1, the second
    // opens it again and the third changes nothing.
    for (const Case& c : cases) {
        EXPECT_EQ(SetRoadClosedNear(roads, c.at, c.closed), c.road);
        // A result of -1 means no road was found and cannot be used as an index.
        if (c.road >= 0) {
            EXPECT_EQ(roads.Road(c.road).HasFlags(roadflags::kClosed), c.closed);
        }
    }
    EXPECT_FALSE(roads.Road(1).HasFlags(roadflags::kNoForward));
    EXPECT_FALSE(roads.Road(0).HasFlags(roadflags::kClosed));
}

} // namespace
