/*
 * Checks the class registry that the engine and the game fill together: which records it holds and
 * in what order, what its creators build, and how pooled objects and behaviour tables are counted
 * and released. The fixture installs the game's hooks, registers the engine's classes and runs the
 * module's Init before a test, so the tests can ask the class manager for objects by name. Pools,
 * instance counters and behaviour tables are reached through static functions and outlive a single
 * object, so tests compare with a value read beforehand or empty the state first.
 */
#include "game/module/GameClasses.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/InGameDatas_Z.h"
#include "engine/agents/MovingAgent_Z.h"
#include "engine/agents/Throwable_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/main/EngineClasses.h"
#include "engine/main/EngineHooks.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/VolumeAgents.h"
#include "game/career/PaddleChecker_G.h"
#include "game/items/ItemMovers.h"
#include "game/commands/ClassLog.h"
#include "game/module/GameAgentClasses.h"
#include "game/level/GamePools.h"
#include "game/level/LevelManipulator_G.h"
#include "game/level/LoadingDraw_C.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ScriptManager_G.h"
#include "game/module/GameStartup.h"
#include "game/player/Enemies_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "game/weather/TornadoAgents.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

/// The engine's classes with the game's last, then the engine's and the game's agent classes,
/// as start-up and the game module's initialisation register them.
class GameRegistryTest : public ::testing::Test {
protected:
    // The nodes' matrix pools outlive the class manager, which deletes the nodes it still holds.
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    // Members are destroyed in reverse order of declaration, so the module and the class manager
    // go first, then these slots, and the buffers they point at last. Moving the buffers below the
    // class manager would take the matrices away from nodes that are still to be deleted.
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodeMatrices};
    ScopedSlot<Mat4x4Buffer_Z> frameSlot{gData.matrixBuffer2, &frameMatrices};
    TestClassManager classes;
    ScriptManager_G module;

    void SetUp() override
    {
        EngineHooks hooks;
        // The hooks go in before the engine's classes are registered, and the module's Init comes
        // last. The class log test depends on the resulting order: plain game classes first, agent
        // classes somewhere after them.
        InstallGameHooks(hooks);
        SetEngineHooks(hooks);
        RegisterEngineClasses(*classes);
        module.Init();
    }
    void TearDown() override
    {
        // Objects are deleted while the module and the hooks are still in place. The live count
        // must reach zero before the module shuts down.
        classes.DeleteAll();
        EXPECT_EQ(classes.LiveCount(), 0u);
        module.Shutdown();
        // Default-constructed hooks replace the game's, so that none of them is still set when the
        // next test begins.
        SetEngineHooks(EngineHooks{});
        classes->Minimize();
    }

    NameKey_Z Key(const char* name) { return NameKeyOf(name); }
    // Creates an object through its registered creator and drops the handle, so the object stays
    // with the class manager until DeleteAll. Callers test the pointer before they use it; a test
    // that has to delete the object itself calls NewObject and keeps the handle.
    template <class T>
    T* Make(const char* className)
    {
        return classes.Get<T>(classes->NewObject(Key(className), 0));
    }
};

// A final newline adds no empty element: "a\nb\n" gives two lines, and an empty text gives none.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// The "name parent maker" part of a record line (after its index).
std::string RecordOf(const std::string& line)
{
    // Drops everything up to the first space, so "12 Node_Z ResourceObject_Z pooled" becomes
    // "Node_Z ResourceObject_Z pooled". In a line without a space find gives npos, which wraps to
    // 0 when 1 is added, and the whole line comes back.
    return line.substr(line.find(' ') + 1);
}

TEST_F(GameRegistryTest, TheClassLogListsTheGameClassesAndAgentClassesInTableOrder)
{
    const std::vector<std::string> lines = Lines(ClassLogText(*classes));
    size_t plainCount = 0;
    const GameClassLine* plain = GameClassLines(plainCount);
    size_t agentCount = 0;
    const GameAgentClassLine* agents = GameAgentClassLines(agentCount);
    // The table sizes are pinned, so adding or dropping a class means changing the number here as
    // well. Both functions return the table and write its length through their argument.
    ASSERT_EQ(plainCount, 84u);
    ASSERT_EQ(agentCount, 86u);
    EXPECT_STREQ(agents[0].name, "BaseAgent_G");
    EXPECT_STREQ(agents[agentCount - 1].name, "KillVolume_G");

    size_t first = 0;
    // The start of the game's records is searched for because the engine's come before them. rfind
    // with position 0 matches at the start of the record alone, and the space after the name keeps
    // out longer names that begin the same way.
    while (first < lines.size() && RecordOf(lines[first]).rfind("PhysicObj_G ", 0) != 0)
        ++first;
    // If the search found nothing, first equals lines.size() and the test stops here, before the
    // loop would read past the end. The comparison is strict because agent records must still
    // follow the plain ones.
    ASSERT_LT(first + plainCount, lines.size());
    // The records must stand one after another in table order: a foreign record between them
    // shifts the rest and fails the rows after it. Each plain class must also have a creator.
    for (size_t i = 0; i < plainCount; ++i) {
        SCOPED_TRACE(plain[i].name);
        EXPECT_EQ(RecordOf(lines[first + i]), std::string(plain[i].name) + " " + plain[i].parent + " creator");
    }
    size_t agentFirst = first + plainCount;
    // The search goes on from the end of the plain block, so agent classes registered ahead of it
    // would not be found. Equality is allowed in the check below, since the agent records may be
    // the last lines of the log.
    while (agentFirst < lines.size() && RecordOf(lines[agentFirst]).rfind("BaseAgent_G ", 0) != 0)
        ++agentFirst;
    ASSERT_LE(agentFirst + agentCount, lines.size());
    for (size_t i = 0; i < agentCount; ++i) {
        SCOPED_TRACE(agents[i].name);
        // A row without a factory is still recorded, with "none" as its maker: such a class cannot
        // be created but can serve as a parent.
        const char* maker = agents[i].factory ? " creator" : " none";
        EXPECT_EQ(RecordOf(lines[agentFirst + i]), std::string(agents[i].name) + " " + agents[i].parent + maker);
    }

    for (const char* pooled : {"Node_Z ResourceObject_Z pooled", "Bitmap_Z ResourceObject_Z pooled",
                               "Material_Z ResourceObject_Z pooled", "SuperSpray_Z PlayParticles_Z pooled"}) {
        SCOPED_TRACE(pooled);
        int found = 0;
        for (const std::string& line : lines)
            found += RecordOf(line) == pooled ? 1 : 0;
        EXPECT_EQ(found, 1) << "the engine's record is taken over, not repeated";
    }
    // This test makes no node, so in-use and capacity are 0. The high-water number is left out of
    // the match because it survives the freeing of empty blocks and may stem from an earlier test.
    EXPECT_NE(ClassLogText(*classes).find("pool Node_Z in-use 0 capacity 0 high-water"), std::string::npos);
}

TEST_F(GameRegistryTest, WriteClassLogWritesIntoTheOutputFolderOnly)
{
    TestConsole console;
    ScopedPaths paths;
    TempFolder folder;
    ScopedPaths::Set(kPathOutput, folder.Path().c_str());
    RegisterGameCommands(*console);

    EXPECT_TRUE(console.Run("WriteClassLog classes.txt"));
    // The log text includes the pools' counts, so the file equals a freshly made text only because
    // no object is created or deleted between the two.
    EXPECT_EQ(TempFolder::Read(folder / "classes.txt"), ClassLogText(*classes));
    // The command takes a bare file name. Refused are a step to the parent folder, a subfolder
    // written with either kind of slash, ".." alone and a line without a name.
    for (const char* line : {"WriteClassLog ../classes.txt", "WriteClassLog sub/classes.txt",
                             "WriteClassLog sub\\classes.txt", "WriteClassLog ..", "WriteClassLog"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(console.Run(line));
    }
    // A false result would not prove that nothing was written, so the place the first refused line
    // points at is looked at too.
    EXPECT_TRUE(TempFolder::Read(folder.Path() + "../classes.txt").empty());
}

TEST_F(GameRegistryTest, KindTestsAndCreationsFollowTheRegisteredParents)
{
    struct Kind {
        const char* cls;
        const char* ancestor;
        bool kind;
    };
    // Kinship is followed over several steps: P_TRUCK counts as Creatures_G, BaseAgent_G and
    // Agent_Z alike. The one false row is needed because a lookup that answered true to everything
    // would pass the others.
    const Kind kinds[] = {
        {"P_TRUCK", "Creatures_G", true},           {"P_TRUCK", "BaseAgent_G", true},
        {"P_TRUCK", "Agent_Z", true},               {"IT_DynPilotMove_G", "LodMove_Z", true},
        {"IT_DynPilotMove_G", "PhysicObj_G", false}, {"PaddleChecker_G", "Manipulator_Z", true},
        {"CHECKPOINT_FLAG_LEFT", "Agent_Z", true},  {"CHECKPOINT_FLAG_LEFT", "BaseSharingPlayAnimAgent_G", true},
        {"Tornade", "LodAgent_Z", true},            {"SaveVolumeAgent_G", "VolumeAgent_Z", true},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(std::string(k.cls) + " of " + k.ancestor);
        EXPECT_EQ(classes->IsKindOf(Key(k.cls), Key(k.ancestor)), k.kind);
    }

    struct Made {
        const char* cls;
        // A reference, because type_info cannot be copied; the objects that typeid gives live
        // until the program ends.
        const std::type_info& type;
    };
    // The registered name and the C++ type may differ: BaseInGameDatas_G makes an InGameDatas_Z,
    // and CameraUser_Z makes a CameraUser_C.
    const Made made[] = {
        {"EnemiesMove_G", typeid(EnemiesMove_G)},
        {"BaseInGameDatas_G", typeid(InGameDatas_Z)},
        {"CameraUser_Z", typeid(CameraUser_C)},
        {"P_TRUCK", typeid(P_TRUCK)},
    };
    for (const Made& m : made) {
        SCOPED_TRACE(m.cls);
        const BaseObject_Z* object = Make<BaseObject_Z>(m.cls);
        ASSERT_NE(object, nullptr);
        // typeid looks at the object itself, not at the pointer's type, and would throw on a null
        // pointer, hence the assertion before it.
        EXPECT_EQ(typeid(*object), m.type);
    }
    // The parent's record stands directly before the marker's, so it is already there when the
    // marker is registered.
    EXPECT_EQ(classes->FindClassIndex(Key("BaseSharingPlayAnimAgent_G")) + 1,
              classes->FindClassIndex(Key("CHECKPOINT_FLAG_LEFT")));
    // A class that is registered without a creator answers with a null handle, although the kind
    // test above finds it as an ancestor.
    EXPECT_TRUE(classes->NewObject(Key("BaseSharingPlayAnimAgent_G"), 0).IsNull()) << "it has no creator";

    Handle_Z marker;
    module.NewAgentByClassName("CHECKPOINT_FLAG_LEFT", "Marker", marker);
    EXPECT_NE(classes.Get<ABC_Agent>(marker), nullptr) << "the markers' parent makes them agents";
}

TEST_F(GameRegistryTest, CreatorsSetTheDefaultsThatLaterPartsRead)
{
    const MissionManager_G* missions = Make<MissionManager_G>("MissionManager_G");
    ASSERT_NE(missions, nullptr);
    // The loop below runs to kFlagCount, so this array needs one entry for each flag. Flags 2, 3,
    // 6, 7, 9 and 10 start at 1.
    const uint8_t expectedFlags[12] = {0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 0};
    // The loop variable must be a reference: the priority check recognises kind 0 by its address,
    // which a copy would not have.
    for (const MissionKindOptions& options : missions->kindOptions) {
        EXPECT_EQ(options.displayFlags, 0u);
        // Creation runs the manager's Init, which lowers kind 0's priority alone.
        EXPECT_EQ(options.priority, &options == &missions->kindOptions[0] ? 0 : 1);
        for (int i = 0; i < MissionKindOptions::kFlagCount; ++i)
            EXPECT_EQ(options.flags[i], expectedFlags[i]) << "flag " << i;
        EXPECT_EQ(options.spare, 0);
        EXPECT_EQ(options.saveResults, 1);
    }

    const LevelManipulator_G* level = Make<LevelManipulator_G>("LevelManipulator_G");
    ASSERT_NE(level, nullptr);
    // Half a turn is also the heading that the teleport command uses when it is given no third
    // number.
    EXPECT_FLOAT_EQ(level->ownRequest.heading, 3.1415927f);
    EXPECT_EQ(level->ownRequest.wait, 1);
    EXPECT_EQ(level->ownRequest.fullTeleport, 0);
    EXPECT_FLOAT_EQ(level->ownRequest.cameraPosition.x + level->ownRequest.cameraTarget.z, 0.0f);

    const LoadingDraw_C* loading = Make<LoadingDraw_C>("LoadingDraw_C");
    ASSERT_NE(loading, nullptr);
    // A scale of 1 and an index of -1 are values that zeroed memory would not give, so they show
    // that the creator filled in each entry.
    for (const LoadingDraw_C::Entry& entry : loading->entries) {
        EXPECT_FLOAT_EQ(entry.scaleA, 1.0f);
        EXPECT_FLOAT_EQ(entry.scaleB, 1.0f);
        EXPECT_EQ(entry.indexA, -1);
        EXPECT_EQ(entry.indexB, -1);
    }
    EXPECT_EQ(loading->GetGroup(), kGroupDraw) << "no creator changes the base's group";

    // The pads are stamped with the time at which the checker is created, so the clock is set just
    // before. It goes back to 0 before the assertion, which leaves the test at once on failure and
    // would otherwise let 12.5 reach later tests.
    gData.totalTime = 12.5f;
    const PaddleChecker_G* pads = Make<PaddleChecker_G>("PaddleChecker_G");
    gData.totalTime = 0.0f;
    ASSERT_NE(pads, nullptr);
    for (int i = 0; i < PaddleChecker_G::kPadCount; ++i) {
        EXPECT_EQ(pads->pads[i].number, i);
        EXPECT_EQ(pads->pads[i].wordA, -1);
        EXPECT_EQ(pads->pads[i].wordB, -1);
        EXPECT_FLOAT_EQ(pads->pads[i].stamp, 12.5f);
        EXPECT_EQ(pads->pads[i].flags, 0u);
    }

    const LightVolumeAgent_G* light = Make<LightVolumeAgent_G>("LightVolumeAgent_G");
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->size, -1.0f);

    // The counter is static, so the test checks the change and not a fixed number. The handle is
    // kept here because the volume has to be deleted within the test.
    const int32_t before = TornadoEventVolumeAgent_G::InstanceCount();
    const Handle_Z volume = classes->NewObject(Key("TornadoEventVolumeAgent_G"), 0);
    EXPECT_EQ(TornadoEventVolumeAgent_G::InstanceCount(), before + 1);
    classes->Delete(volume, false);
    EXPECT_EQ(TornadoEventVolumeAgent_G::InstanceCount(), before);
}

TEST_F(GameRegistryTest, AgentCreatorsSetTheirFlagBits)
{
    struct Case {
        const char* cls;
        uint32_t flags;         // besides the engine agent bit
        uint32_t kindFlags;
    };
    // Traced for P_TRUCK: 0x4490 without 0x10 and 0x400 is 0x4080, and setting 0x400 again gives
    // 0x4480. The expected words are those left after Init, so the rows noted as waking carry
    // 0x20000 on top and the sleeping animated item carries 0x40000.
    const Case cases[] = {
        // A game agent's kind word has bit 0; a creature clears 0x10 and 0x400, a player sets 0x400 again.
        {"BaseAgent_G", 0x4490, 1},         {"P_TRUCK", 0x4480, 0xB},
        {"IT_DYNBASE_G", 0x4480, 0},        {"IT_Dyn_Vehicle_G", 0x4480, 0x200},
        {"IT_DYNOBJ_G", 0x4480, 0x1000000}, {"ROLLING_BUSH_G", 0x24480, 0x1000000},   // a bush wakes at its Init
        {"Tornade", 0x24480, 1},            {"IT_LIVERY", 0x24480, 1},   // a tornado's Init sets 0x8024000
        {"IT_YURN", 0x24490, 1},            {"IT_ANIMATED", 0x44480, 0x8000000},   // pick-ups wake at Init; animated items sleep
        {"IT_Helico", 0x4480, 0},           {"CameraAgent_G", 0, 0},
        {"IT_BREAKBASE_G", 0, 0x2000},      {"OfflineMissionVolumeAgent_G", 0, 0x40000},
        {"LightVolumeAgent_G", 0, 0x800},   {"CameraFxVolumeAgent_G", 0, 0x1000},
        {"DetectVolumeAgent_G", 0, 0x28000}, {"IT_Break", 0x4000, 0x100000},
        {"LevelAgent_G", 0x200000, 0},      {"IT_Stone_G", 0x4480, 0},
        {"GameLogicAgent_G", 0x200000, 0x10}, {"MenuLogicAgent_G", 0x200000, 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        const Agent_Z* agent = Make<Agent_Z>(c.cls);
        ASSERT_NE(agent, nullptr);
        // A bound mover adds its own bit once Init has made it.
        const uint32_t ignored = AgentFlags::EngineAgent | MovingAgent_Z::kFlagHasMove;
        // The remaining bits are compared for equality, so a bit that should not be set fails the
        // row just as a missing one does.
        EXPECT_EQ(agent->GetFlags() & ~ignored, c.flags);
        EXPECT_EQ(agent->kindFlags, c.kindFlags);
    }
}

TEST_F(GameRegistryTest, ADynamicPropMakesItsOwnRigidBodyAndTheItemBaseNone)
{
    const auto* prop = Make<MovingAgent_Z>("IT_DYNOBJ_G");
    ASSERT_NE(prop, nullptr);
    const auto* body = dynamic_cast<const ObjectMove_Z*>(prop->GetMove().Get());
    ASSERT_NE(body, nullptr);
    // The cast above also accepts classes derived from ObjectMove_Z, so the exact type is checked
    // as well; comparing the names prints both of them on failure.
    EXPECT_STREQ(typeid(*body).name(), typeid(IT_DYNOBJMove_G).name());
    EXPECT_EQ(body->GetOwner(), prop->GetHandle());
    // The distance is kept squared: 75 * 75 = 5625.
    EXPECT_FLOAT_EQ(prop->activationDistanceSq, 5625.0f) << "items wake within 75 units";

    const auto* base = Make<MovingAgent_Z>("IT_DYNBASE_G");
    ASSERT_NE(base, nullptr);
    // An item can thus exist without a mover, and code that handles items has to expect null here.
    EXPECT_EQ(base->GetMove().Get(), nullptr) << "the item base makes no level-of-detail mover";
}

TEST_F(GameRegistryTest, NodesComeFromTheirPoolBlockByBlock)
{
    ClassPool& pool = PooledNodes::Pool();
    // The pool is shared between tests, so it is emptied first; the capacity and block counts
    // below start from nothing.
    pool.FreeAllBlocks();
    std::vector<Handle_Z> nodes;
    // One node more than a block holds: 1024 fill the first block and the last one forces a
    // second, which gives 2 blocks and a capacity of 2048.
    for (int i = 0; i < 1025; ++i)
        nodes.push_back(classes->NewObject(Key("Node_Z"), 0));
    ASSERT_NE(classes.Get<Node_Z>(nodes.back()), nullptr);
    EXPECT_EQ(pool.Capacity(), 2048);
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.InUse(), 1025);
    EXPECT_EQ(pool.HighWater(), 1025);
    EXPECT_NE(ClassLogText(*classes).find("pool Node_Z in-use 1025 capacity 2048 high-water 1025"),
              std::string::npos);

    // Deleting gives the places back but keeps the blocks, so the capacity stays at 2048 until
    // FreeEmptyBlocks is called. The high-water mark is kept even then.
    for (const Handle_Z node : nodes)
        classes->Delete(node, false);
    EXPECT_EQ(pool.InUse(), 0);
    EXPECT_EQ(pool.Capacity(), 2048);
    pool.FreeEmptyBlocks();
    EXPECT_EQ(pool.Capacity(), 0);
    EXPECT_EQ(pool.HighWater(), 1025);

    // This node lives on the stack. Release has to see that its address lies in no block of the
    // pool; the unchanged use count and position show that it did nothing.
    Node_Z outside;
    outside.SetLocalPosition(Vec3f(4.0f, 5.0f, 6.0f));
    PooledNodes::Release(&outside);
    EXPECT_EQ(pool.InUse(), 0);
    EXPECT_FLOAT_EQ(outside.localPosition.x, 4.0f) << "a node that no block holds is left alone";
    pool.FreeAllBlocks();
}

TEST_F(GameRegistryTest, SpraysKeepTheEngineCountFromTheirPool)
{
    // The engine's own counter must follow a spray that comes from the pool, both when it is made
    // and when it is deleted.
    const int32_t before = SuperSpray_Z::sprayCount;
    const Handle_Z spray = classes->NewObject(Key("SuperSpray_Z"), 0);
    ASSERT_NE(classes.Get<SuperSpray_Z>(spray), nullptr);
    // Shows that the creator took the spray from a pool block and did not allocate it elsewhere.
    EXPECT_TRUE(PooledSprays::Pool().Holds(classes.Get<SuperSpray_Z>(spray)));
    EXPECT_EQ(SuperSpray_Z::sprayCount, before + 1);
    classes->Delete(spray, false);
    EXPECT_EQ(SuperSpray_Z::sprayCount, before);
}

/// A behaviour that only declares event key 7, to be started by it.
template <int N>
int32_t KeySeven(ABC_Agent& agent, BehaviorCode code, BehaviorInstance* instance)
{
    // N serves only to make separate functions: KeySeven<1> and KeySeven<2> have different
    // addresses and so count as different behaviours. Other codes, and DeclareKeys without an
    // instance, go to the agent's common answer.
    if (code == BehaviorCode::DeclareKeys && instance) {
        agent.DeclareKey(*instance, 7, 1);
        return 1;
    }
    return agent.AnswerCommonCode(BehaviorEntry{&KeySeven<N>}, code, instance);
}

// Walks the agent's linked list of behaviours; an agent without any gives 0.
int CountBehaviors(const ABC_Agent& agent)
{
    int count = 0;
    for (const BehaviorInstance* instance = agent.GetBehaviors(); instance; instance = instance->next)
        ++count;
    return count;
}

TEST_F(GameRegistryTest, ATornadoStartsTheBehavioursOfItsWholeChainOnce)
{
    {
        // These agents only tell RegisterMsgReactions which class's table to fill. They are gone
        // when the block ends, while the tables remain for the Tornade created afterwards.
        Tornade own;
        MotherTornadoAgent_G mother;
        TornadoAgent_G tornado;
        BaseAgent_G base;
        Agent_Z engine;
        SmallTornadoAgent_G sibling;
        ABC_Agent::RegisterMsgReactions(own, BehaviorEntry{&KeySeven<1>});
        // KeySeven<4> is entered here and again for BaseAgent_G below. The chain therefore holds
        // six entries but only five different behaviours, and the duplicate must be started once.
        ABC_Agent::RegisterMsgReactions(own, BehaviorEntry{&KeySeven<4>});
        ABC_Agent::RegisterMsgReactions(mother, BehaviorEntry{&KeySeven<2>});
        ABC_Agent::RegisterMsgReactions(tornado, BehaviorEntry{&KeySeven<3>});
        ABC_Agent::RegisterMsgReactions(base, BehaviorEntry{&KeySeven<4>});
        ABC_Agent::RegisterMsgReactions(engine, BehaviorEntry{&KeySeven<5>});
        ABC_Agent::RegisterMsgReactions(sibling, BehaviorEntry{&KeySeven<6>});
    }
    Tornade* agent = Make<Tornade>("Tornade");
    ASSERT_NE(agent, nullptr);
    agent->ApplyBehaviorSets(7);
    // The five of key 7, the throw behaviour that its engine ancestor starts on key 0 and the game
    // agents' restart behaviour that Init starts.
    EXPECT_EQ(CountBehaviors(*agent), 7);
    EXPECT_NE(agent->FindBehavior(Throwable_Z::kThrowBehavior), nullptr);
    EXPECT_NE(agent->FindBehavior(BaseAgent_G::kRestartBehavior), nullptr);
    for (BehaviorEntry::Function own : {&KeySeven<1>, &KeySeven<2>, &KeySeven<3>, &KeySeven<4>, &KeySeven<5>})
        EXPECT_NE(agent->FindBehavior(BehaviorEntry{own}), nullptr);
    EXPECT_EQ(agent->FindBehavior(BehaviorEntry{&KeySeven<6>}), nullptr) << "a sibling's table is not applied";
    // Applying the same key again finds its behaviours already running and adds none.
    agent->ApplyBehaviorSets(7);
    EXPECT_EQ(CountBehaviors(*agent), 7);
}

TEST_F(GameRegistryTest, ReleasingTheTablesEmptiesEveryGameAgentClassAndMayRunTwice)
{
    {
        P_TRUCK truck;
        // KillVolume_G is the last row of the agent class table and P_TRUCK comes before it, so
        // the release has to reach the table's end.
        KillVolume_G kill;
        ABC_Agent::RegisterMsgReactions(truck, BehaviorEntry{&KeySeven<1>});
        ABC_Agent::RegisterMsgReactions(kill, BehaviorEntry{&KeySeven<2>});
    }
    // A class initialiser declares its ancestors' behaviours again into its own table.
    P_TRUCK::RegisterBehaviors();
    // Without a table to begin with, the null checks below would pass even if nothing had been
    // released.
    ASSERT_NE(P_TRUCK::ClassTable(), nullptr);
    ReleaseGameAgentClassTables(module);
    size_t count = 0;
    const GameAgentClassLine* lines = GameAgentClassLines(count);
    // Goes through the whole class table, so classes that registered nothing in this test must
    // answer null too.
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(lines[i].name);
        EXPECT_EQ(lines[i].table(), nullptr);
    }
    // The second call meets tables that are already null and must leave them so.
    ReleaseGameAgentClassTables(module);
    EXPECT_EQ(KillVolume_G::ClassTable(), nullptr);
}

} // namespace
