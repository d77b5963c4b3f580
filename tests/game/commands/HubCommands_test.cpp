/*
 * Checks the console lines that describe career hubs, and the code that later uses those
 * descriptions: unlock rules, world traffic, rewards and the rebuilding of the race list. Script
 * lines fill static hub records and the race list of the started world, with hubs and races found
 * by name and then referred to by index. Unlock passes and granted rewards then change the flags
 * in those records. The last tests cover how a hub volume makes and removes its record and what a
 * player sets up on joining a world. Static state, such as the hub list, the hub counter and the
 * message box hook, is reset or restored by the fixture.
 */
#include "game/commands/HubCommands.h"

#include "engine/agents/CameraAgent_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Log_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "game/agents/VolumeAgents.h"
#include "game/career/CareerClasses.h"
#include "game/ai/AiClasses.h"
#include "game/ai/HubElement.h"
#include "game/ai/HubTrafficLinks.h"
#include "game/career/HubInfo.h"
#include "game/items/ItemCareer.h"
#include "game/level/ScriptManager_G.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/level/ModuleClasses.h"
#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/gps/RaceListBuild.h"
#include "worldgen/roads/StockRoads.h"
#include "game/player/PlayerAgents.h"
#include "tests/support/LevelAgentFixture.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

// The hook receives no pointer to the fixture, so it leaves the text here, where the tests can
// read it. A later box overwrites an earlier one.
std::string gHubTestBox;

int RecordHubTestBox(uint32_t, const char*, const char* text)
{
    gHubTestBox = text;
    return 1;
}

// Two playable levels; a shown game whose race list holds DUNES, QUARRY and CANYON; the hub
// records WEST and EAST, as the level's hub volumes would make them.
class HubCareerTest : public LevelAgentFixture {
protected:
    HubCareerTest()
    {
        Define({"AddLevel L1 WL1 0 0", "AddLevel L2 WL2 0 1"});
        HubInfo::List().clear();
        Game_Z& game = MakeGame("TRACK");
        // The race list belongs to a manager of the started world, so Races() is usable from here
        // on.
        module->StartWorld(game.GetHandle());
        shown = &game;
        // The tests rely on this order: DUNES is race 0, QUARRY 1 and CANYON 2. Below, WEST is hub
        // 0 and EAST hub 1.
        for (const char* name : {"DUNES", "QUARRY", "CANYON"}) {
            MissionInfo race;
            std::snprintf(race.name, sizeof(race.name), "%s", name);
            Races().push_back(race);
        }
        for (const char* name : {"WEST", "EAST"}) {
            HubInfo hub;
            hub.SetName(name);
            HubInfo::List().push_back(hub);
        }
        // The counter moves on before a hub gets its number, so starting from -1 gives the first
        // hub 0.
        HubVolumeAgent_G::hubCounter = -1;
        HubVolumeAgent_G::hubByte = 0;
        // The earlier hook is kept so that the destructor can put it back.
        previousBox = SetMessageBoxHook(&RecordHubTestBox);
        gHubTestBox.clear();
    }
    ~HubCareerTest() override
    {
        SetMessageBoxHook(previousBox);
        HubInfo::List().clear();
    }

    std::vector<MissionInfo>& Races()
    {
        return *Get<VisibleObjectMgr_G>(module->GetWorldManager(WorldManagerSlot::VisibleObjects))->RaceList();
    }
    HubInfo& Hub(int index) { return HubInfo::List()[static_cast<size_t>(index)]; }
    UnlockList& Rules() { return module->Progression().rules; }

    Game_Z* shown = nullptr;
    MessageBoxHook previousBox = nullptr;
};

} // namespace

TEST_F(HubCareerTest, TargetInfosNumberTheHubsInScriptOrderAndSetTheirOpeningRule)
{
    // The line answers false in every case, as the hub scripts expect of it.
    EXPECT_FALSE(console.Run("SetHubTargetInfos EAST x 940 x 5 QUARRY"));
    EXPECT_FALSE(console.Run("SetHubTargetInfos WEST x 941.6 x 0 NONE"));
    EXPECT_EQ(Hub(1).number, 0);
    EXPECT_EQ(Hub(1).nameTextId, 940);
    EXPECT_EQ(Hub(1).neededScore, 5);
    EXPECT_EQ(Hub(1).initialNeededScore, 5);
    EXPECT_EQ(Hub(1).prerequisiteRace, 1);
    EXPECT_EQ(Hub(1).openAnnounced, 0);
    EXPECT_EQ(Hub(0).number, 1);
    EXPECT_EQ(Hub(0).nameTextId, 942) << "rounded";
    EXPECT_EQ(Hub(0).prerequisiteRace, -1);
    // WEST needs a score of 0 and no race, so nothing keeps it closed.
    EXPECT_EQ(Hub(0).openAnnounced, 1) << "a hub open from the start is never announced";

    EXPECT_FALSE(console.Run("SetHubTargetInfos NORTH x 1 x 1 NONE"));
    EXPECT_FALSE(console.Run("SetHubTargetInfos WEST"));
    EXPECT_EQ(HubVolumeAgent_G::hubCounter, 1) << "an unknown hub or a short line numbers nothing";
    EXPECT_EQ(Hub(0).number, 1);

    // Sorting moves the records themselves, so an index or reference taken earlier stands for
    // another hub afterwards.
    ASSERT_TRUE(console.Run("SortHubListByUID"));
    EXPECT_STREQ(Hub(0).name, "EAST");
    EXPECT_STREQ(Hub(1).name, "WEST");
}

TEST_F(HubCareerTest, RaceTablesHoldEachRaceOnceWithItsTextsAndCareerOrder)
{
    // Race names match whatever their case: this line and the next both mean race 1, so the table
    // gets one entry and the second line just updates the race.
    ASSERT_TRUE(console.Run("AddHubCareerRaces WEST quarry 200 300"));
    ASSERT_TRUE(console.Run("AddHubCareerRaces WEST QUARRY 201 NONE"));
    ASSERT_TRUE(console.Run("AddHubCareerRaces WEST DUNES 202 302"));
    ASSERT_TRUE(console.Run("AddHubTutorialRaces EAST CANYON 203 303"));
    ASSERT_TRUE(console.Run("AddHubCHallengeRaces EAST DUNES 204 304"));
    EXPECT_EQ(Hub(0).careerRaces, (std::vector<int32_t>{1, 0})) << "a race joins a table once";
    // Three career lines ran. QUARRY took 1 and then 2, and DUNES took 3, so numbers can be
    // skipped, and the order reflects a race's last line.
    EXPECT_EQ(Races()[1].careerOrder, 2) << "the career order advances with every line";
    EXPECT_EQ(Races()[0].careerOrder, 3);
    EXPECT_EQ(Races()[1].displayTextId, 201);
    EXPECT_EQ(Races()[1].descriptionTextId, 300) << "NONE keeps the description";
    EXPECT_EQ(Races()[1].ownIndex, 1);
    EXPECT_EQ(Hub(1).tutorialRaces, (std::vector<int32_t>{2}));
    EXPECT_EQ(Races()[2].tutorialFlag, 1);
    EXPECT_EQ(Races()[2].careerOrder, 0) << "tutorials have no career order";
    EXPECT_EQ(Hub(1).challengeRaces, (std::vector<int32_t>{0}));
    // The texts belong to the race and not to the table, so EAST's challenge line replaced the 202
    // given by WEST's career line.
    EXPECT_EQ(Races()[0].displayTextId, 204);
    // DUNES is in WEST's career table and EAST's challenge table. WEST comes first in the list and
    // decides both the kind and the hub.
    EXPECT_EQ(HubInfo::GetRaceHubKind(0), HubInfo::kCareer) << "the first hub that lists it";
    EXPECT_EQ(HubInfo::GetRaceHubKind(2), HubInfo::kTutorial);
    EXPECT_EQ(HubInfo::FindHubOfRace(0), &Hub(0)) << "the first hub that lists it";
    EXPECT_EQ(HubInfo::FindHubOfRace(2), &Hub(1));
    EXPECT_EQ(HubInfo::FindHubOfRace(7), nullptr);

    // An unknown race still answers true and shows no box, whereas an unknown hub makes the line
    // fail.
    ASSERT_TRUE(console.Run("AddHubCareerRaces WEST NOWHERE 1 1")) << "an unknown race changes nothing";
    EXPECT_EQ(Hub(0).careerRaces.size(), 2u);
    EXPECT_TRUE(gHubTestBox.empty());
}

TEST_F(HubCareerTest, AnUnknownHubFailsWithItsMessage)
{
    const struct {
        const char* line;
        const char* box;
    } cases[] = {
        {"AddHubCareerRaces NORTH DUNES 1 1", "Career Hub +NORTH+ non connue"},
        {"AddHubTutorialRaces NORTH DUNES 1 1", "Tutorial Hub +NORTH+ non connue"},
        {"AddHubCHallengeRaces NORTH DUNES 1 1", ""},
        {"AddHubTrafficVehicle NORTH Vehicle MESH 0 10 0 10 NONE", "Career Hub +NORTH+ non connue"},
    };
    for (const auto& c : cases) {
        gHubTestBox.clear();
        EXPECT_FALSE(console.Run(c.line)) << c.line;
        // rfind with position 0 compares at the start of the text alone, so whatever follows the
        // expected words may vary.
        EXPECT_EQ(gHubTestBox.rfind(c.box, 0), 0u) << c.line << ": " << gHubTestBox;
    }
    // Still the starting value: a line that fails on its hub leaves the race it names untouched.
    EXPECT_EQ(Races()[0].displayTextId, -1);
}

TEST_F(HubCareerTest, ATrafficVehicleLineFillsItsHubsEntryAndJoinsTheWorldsTraffic)
{
    struct Case {
        const char* line;
        int32_t hub;
        int32_t reward;
        float rect[4];
        float green;
        const char* race;
    };
    // The numbers come as two pairs, one for each axis, and are stored as both minima and then
    // both maxima. In the first line, 100 9500 and 200 50 become {100, 50, 9500, 200}, with the
    // second pair put in order.
    const Case cases[] = {
        {"AddHubTrafficVehicle WEST Radar_VistaPoint MESH_A 100 9500 200 50 NONE", 0, HubElement::kVistaPoint,
         {100, 50, 9500, 200}, 0.5f, nullptr},
        {"AddHubTrafficVehicle WEST vehicle MESH_B 0 10 0 10 QUARRY", 0, HubElement::kVehicle, {0, 0, 10, 10}, 0.5f,
         "QUARRY"},
        {"AddHubTrafficVehicle EAST Radar_Challenge MESH_C 0 10 0 10 NOWHERE", 1, HubElement::kChallenge, {0, 0, 10, 10},
         0.0f, nullptr},
        {"AddHubTrafficVehicle EAST Balloon MESH_D 0 10 0 10", 1, HubElement::kNoReward, {0, 0, 10, 10}, 0.5f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(console.Run(c.line));
        // A new element goes to the end of its hub's list, so back() is the one this line made. A
        // type that is not recognised, or a race that is not in the list, still adds an element,
        // with no reward or with race key 0.
        const HubElement& e = Hub(c.hub).trafficElements.back();
        EXPECT_EQ(e.rewardType, c.reward);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(e.rect[k], c.rect[k]);
        EXPECT_FLOAT_EQ(e.colour[1], c.green);
        EXPECT_EQ(e.raceKey, c.race != nullptr ? NameKeyOf(c.race) : 0u);
        EXPECT_EQ(e.caught, 0);
    }
    // A coordinate that is not a number refuses the whole line, so WEST keeps its two elements.
    EXPECT_FALSE(console.Run("AddHubTrafficVehicle WEST Vehicle MESH_E 0 x 0 10"));
    EXPECT_EQ(Hub(0).trafficElements.size(), 2u);
    EXPECT_EQ(Hub(0).radarIconCount, 1);
    EXPECT_EQ(Hub(0).vehicleCount, 1);
    EXPECT_EQ(Hub(1).radarIconCount, 1);
    EXPECT_EQ(Hub(0).trafficElements[1].vehicleKey, NameKeyOf("MESH_B"));

    // The world's traffic holds them by hub and entry, the wide rectangle cut to 8000.
    auto* traffic = Get<TrafficManipulator_G>(module->GetWorldManager(WorldManagerSlot::Traffic));
    ASSERT_NE(traffic, nullptr);
    ASSERT_EQ(traffic->hubTraffic.ItemCount(), 4);
    // The first rectangle runs from 100 to 9500, which is 9400 wide. Cut to 8000 it ends at 8100,
    // and the box holds half of that, 4050.
    EXPECT_EQ(traffic->hubTraffic.Item(0).box[2], 4050);
    // Entries are counted within their hub, so the fourth item is hub 1, entry 1.
    EXPECT_EQ(traffic->hubTraffic.Item(3).hubIndex, 1);
    EXPECT_EQ(traffic->hubTraffic.Item(3).entryIndex, 1);
    // A world bound afterwards gets every hub's vehicles.
    Game_Z& later = MakeGame("LATER");
    module->StartWorld(later.GetHandle());
    // The manager is fetched again because StartWorld has bound another world.
    traffic = Get<TrafficManipulator_G>(module->GetWorldManager(WorldManagerSlot::Traffic));
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(traffic->hubTraffic.ItemCount(), 4);
}

TEST_F(HubCareerTest, ACaughtTrafficVehiclesRewardOpensItsHubsEntriesOrGivesItsVehicle)
{
    // Two vista points, of which the second is checked, so that revealing just the first would not
    // pass.
    Hub(0).vistaPoints.resize(2);
    // The two liveries are for the same vehicle but differ in their hub and last field. Getting
    // the vehicle unlocks the one with 0 and leaves the one with 1 locked.
    Hub(0).liveries.push_back(HubLivery{0, 0, NameKeyOf("MESH_B"), 0});
    Hub(1).liveries.push_back(HubLivery{0, 0, NameKeyOf("MESH_B"), 1});
    Hub(0).challengeRaces = {2};
    const int32_t vehicle = module->vehicles.AddVehicle("MESH_B", "BUGGY", "OFF", 0, "VEH_B", -1, 0, "BUGGY");
    HubTrafficHost& host = *module->hubTrafficHost;
    HubElement element;

    element.rewardType = HubElement::kVistaPoint;
    host.GrantReward(0, element);
    EXPECT_EQ(Hub(0).vistaPoints[1].revealed, 1);
    EXPECT_EQ(Hub(0).liveries[0].revealed, 0);
    element.rewardType = HubElement::kVehicleLivery;
    host.GrantReward(0, element);
    EXPECT_EQ(Hub(0).liveries[0].revealed, 1);
    // Revealed and unlocked are separate steps: a livery reward shows the livery, and it takes the
    // vehicle itself to unlock it.
    EXPECT_EQ(Hub(0).liveries[0].unlocked, 0);
    element.rewardType = HubElement::kChallenge;
    host.GrantReward(0, element);
    // The reward reaches the races in the hub's challenge table, here race 2, and leaves the
    // others hidden.
    EXPECT_EQ(Races()[2].revealed, 1);
    EXPECT_EQ(Races()[1].revealed, 0);
    element.rewardType = HubElement::kVehicle;
    // The other rewards used the hub index alone, but this one finds its vehicle in the catalogue
    // by the key of its mesh name.
    element.vehicleKey = NameKeyOf("MESH_B");
    host.GrantReward(0, element);
    EXPECT_EQ(std::as_const(module->vehicles).At(vehicle)->owned, 1);
    EXPECT_EQ(std::as_const(module->vehicles).At(vehicle)->unlocked, 1);
    EXPECT_EQ(Hub(0).liveries[0].unlocked, 1) << "the vehicle's liveries that every owner gets";
    EXPECT_EQ(Hub(1).liveries[0].unlocked, 0);

    // The message joins player 0's page with the notice of its kind.
    MessagesHUD* page = GetPlayerMessagesHUD();
    // The page and the notifier are shared objects, so they are emptied before the check and again
    // after it.
    page->Clear();
    UnlockNotifier::Instance().Clear();
    // Message kind 10 puts notice 7 into the notifier's queue.
    host.ShowMessage(-1, 10, 5.0f);
    ASSERT_EQ(page->Queued().size(), 1u);
    EXPECT_EQ(page->Queued()[0].kind, 10);
    EXPECT_EQ(UnlockNotifier::Instance().Queued(), (std::vector<int32_t>{7}));
    page->Clear();
    UnlockNotifier::Instance().Clear();
}

TEST_F(HubCareerTest, CareerConditionsNameAHubsRaceAndOpenWithItsMedal)
{
    ASSERT_TRUE(console.Run("AddHubCareerRaces WEST QUARRY 200 300"));
    ASSERT_TRUE(console.Run("UnlockNeed M_CAREER WEST quarry ALWAYS x"));
    ASSERT_TRUE(console.Run("UnlockNeed LEVEL WL2 M_CAREER WEST QUARRY"));
    ASSERT_EQ(Rules().Count(), 2u);
    EXPECT_EQ(Rules()[0].target.kind, UnlockCondition::kCareer);
    EXPECT_EQ(Rules()[0].target.value2, 1) << "the race's index in the race list";
    // The text keeps the spelling of the line, although the race was found without regard to case.
    EXPECT_STREQ(Rules()[0].target.text, "M WEST quarry");
    module->ApplyUnlocks();
    // The same condition means different things on each side of a rule. As a target it sets the
    // race's unlocked flag; as a requirement it looks at the race's medal, so an open race does
    // not yet open the level.
    EXPECT_EQ(Races()[1].unlocked, 1) << "a career race opens as a target";
    EXPECT_EQ(Level(1)->progress.unlocked, 0) << "it holds as a requirement only with a medal";
    Races()[1].medalState = 2;
    module->ApplyUnlocks();
    EXPECT_EQ(Level(1)->progress.unlocked, 1);
}

TEST_F(HubCareerTest, AVehicleRuleUnlocksTheVehicleOnceItsCareerRaceHasAMedal)
{
    module->vehicles.AddVehicle("MESH_ID_TRUCK_ALL_1", "TRUCK", "ALL", 1, "VEH_TRUCK_ALL_1", 15001, 1, "TRUCK");
    ASSERT_TRUE(console.Run("AddHubCareerRaces WEST QUARRY 200 300"));
    ASSERT_TRUE(console.Run("UnlockNeed VEHICLE MESH_ID_TRUCK_ALL_1 M_CAREER WEST QUARRY"));
    ASSERT_EQ(Rules().Count(), 1u);
    // This refers into the catalogue's entries, so it is taken after the vehicle is added, and no
    // other vehicle is added while it is in use.
    const VehicleInfo& truck = module->vehicles.entries[0];
    module->ApplyUnlocks();
    EXPECT_EQ(truck.unlocked, 0) << "the race has no medal";
    // Medal state 1 satisfies the requirement here, just as 2 did in the test before.
    Races()[1].medalState = 1;
    module->ApplyUnlocks();
    EXPECT_EQ(truck.unlocked, 1);
    EXPECT_EQ(truck.owned, 1) << "through the catalogue's unlock: a vehicle without a price is owned";
}

TEST_F(HubCareerTest, CareerConditionsWithoutTheirHubOrRaceAddNoRule)
{
    // A hub or race that cannot be found drops the rule, whether it is named in the target or in
    // the requirement. The line still answers true, so the count is what shows it.
    for (const char* line : {"UnlockNeed M_CAREER NORTH QUARRY ALWAYS x", "UnlockNeed M_CAREER WEST NOWHERE ALWAYS x",
                             "UnlockNeed LEVEL WL2 M_CAREER NORTH QUARRY"})
        ASSERT_TRUE(console.Run(line)) << line;
    EXPECT_EQ(Rules().Count(), 0u);
}

TEST_F(HubCareerTest, UnlockingAHubOpensTheRacesOfItsTables)
{
    ASSERT_TRUE(console.Run("AddHubCareerRaces EAST DUNES 1 1"));
    ASSERT_TRUE(console.Run("AddHubCHallengeRaces EAST CANYON 1 1"));
    // UnlockAll reaches the races through the hubs: both the career and the challenge tables are
    // opened, while QUARRY, listed in neither, stays shut.
    ASSERT_TRUE(console.Run("UnlockAll"));
    EXPECT_EQ(Races()[0].unlocked, 1);
    EXPECT_EQ(Races()[2].unlocked, 1);
    EXPECT_EQ(Races()[1].unlocked, 0) << "a race of no hub";
}

TEST_F(HubCareerTest, ARebuiltRaceListKeepsEachRacesCareerState)
{
    // QUARRY was race 1 and comes first in the new list, so its career state has to be carried
    // over by name and not by position.
    RaceDescArray scripted(2);
    std::snprintf(scripted[0].name, sizeof(scripted[0].name), "QUARRY");
    std::snprintf(scripted[1].name, sizeof(scripted[1].name), "MESA");
    for (RaceDesc& race : scripted)
        race.kind = RaceEditorList::kClosedState;
    // Medal state 0 is a real state, distinct from the kNoMedal that a new race starts with, so
    // the check below can tell kept from fresh.
    Races()[1].medalState = 0;
    Races()[1].unlocked = 1;
    Races()[1].careerOrder = 4;
    StockRoads roads;
    RaceDescArray generated;
    RaceListSources sources;
    // The sources are plain pointers to the locals above, which must stay alive until the list is
    // built.
    sources.roads = &roads;
    sources.generated = &generated;
    sources.scripted = &scripted;
    BuildRaceList(*Get<VisibleObjectMgr_G>(module->GetWorldManager(WorldManagerSlot::VisibleObjects))->generatedRaces,
                  sources, false);
    ASSERT_EQ(Races().size(), 2u);
    EXPECT_EQ(Races()[0].medalState, 0);
    EXPECT_EQ(Races()[0].unlocked, 1);
    EXPECT_EQ(Races()[0].careerOrder, 4);
    // The own index is not carried over; it is set to the race's place in the new list.
    EXPECT_EQ(Races()[0].ownIndex, 0);
    EXPECT_EQ(Races()[1].medalState, MissionInfo::kNoMedal) << "a new race starts without a medal";
    EXPECT_EQ(Races()[1].ownIndex, 1);
}

TEST_F(HubCareerTest, AHubVolumeMakesItsNamedRecordOnceAndTakesItAway)
{
    // WEST and EAST are removed so that the count below covers the volume's record alone.
    HubInfo::List().clear();
    Node_Z& node = MakeNode(RootOf(*shown));
    // The name comes from the node's parameters. Spaces and line ends around it are trimmed, while
    // the space inside is kept.
    SetParams(node, "  SOUTH CAMP \r\n");
    Handle_Z agent;
    module->NewAgentByClassName("HubVolumeAgent_G", nullptr, agent);
    auto* volume = Get<HubVolumeAgent_G>(agent);
    ASSERT_NE(volume, nullptr);
    volume->SetNode(node.GetHandle());
    volume->AddToWorld(shown->GetWorld());
    volume->AddToWorld(shown->GetWorld());
    ASSERT_EQ(HubInfo::List().size(), 1u) << "a volume added twice keeps one record";
    EXPECT_STREQ(HubInfo::List()[0].name, "SOUTH CAMP");
    EXPECT_EQ(HubInfo::List()[0].number, -1) << "no uid before the hub script";
    EXPECT_EQ(HubInfo::List()[0].neededScore, -1);
    EXPECT_NE(HubInfo::FindHubByName("south camp"), nullptr);
    // The record goes when the volume leaves the world, so pointers from FindHubByName must not be
    // kept beyond this.
    volume->RemoveFromWorld();
    EXPECT_TRUE(HubInfo::List().empty());
}

TEST_F(HubCareerTest, APlayerMakesItsInGameLayerWithItsRacePageWhenItJoinsTheWorld)
{
    Agent_Z* player = AddPlayer(*shown, {0.0f, 0.0f, 0.0f});
    auto* agent = Get<Player_G>(player->GetHandle());
    ASSERT_NE(agent, nullptr);
    auto* layer = Get<InGamePlayer_G>(agent->inGameLayer);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->missionHud.present, 1);
    EXPECT_EQ(module->GetPlayerLayer(), agent->inGameLayer) << "player 0's layer";
    const Handle_Z first = agent->inGameLayer;
    // Joining again must not make a second layer, since the module still holds the handle of the
    // first.
    agent->AddToWorld(shown->GetHandle());
    EXPECT_EQ(agent->inGameLayer, first) << "one layer for the player's life";
}

TEST_F(HubCareerTest, APlayersMoverJoinsItsSlotWhereTheCameraFollowsItAndRunsWithThePlayerMovers)
{
    Agent_Z* player = AddPlayer(*shown, {0.0f, 0.0f, 0.0f});
    auto* agent = Get<Player_G>(player->GetHandle());
    ASSERT_NE(agent, nullptr);
    auto* move = Get<ObjectMove_Z>(agent->GetMove());
    ASSERT_NE(move, nullptr);
    // The slot and the camera hold the player's mover and not the agent itself, so the two handles
    // are compared with GetMove().
    EXPECT_EQ(shown->GetTarget(0), agent->GetMove());
    EXPECT_EQ(Get<CameraAgent_Z>(shown->GetCameraAgent(0))->GetTarget(), agent->GetMove());
    EXPECT_EQ(move->GetGroup(), kGroupPlayer);
}
