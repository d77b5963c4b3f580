/*
 * Runs console lines in a started game and checks what they leave behind: markers and races in the
 * visible object manager, points in the generated terrain, road editor state, weather overrides
 * and files in the output folder. The fixture points the output path at a temporary folder, makes
 * the game, starts its world and then looks up the manager that holds the markers. Files the
 * commands write are read back from that folder, and the damaged-file test alters one before
 * handing it to the loading command.
 */
#include "game/commands/MarkerCommands.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Log_Z.h"
#include "game/career/HubInfo.h"
#include "game/gps/MarkerVisibleObject.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/commands/FlyVideoPath.h"
#include "game/commands/ScriptInputCommands.h"
#include "game/weather/WeatherClasses.h"
#include "tests/support/LevelAgentFixture.h"
#include "tests/support/TempFolder.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

/// A started game (so the world's managers are bound) and the output folder in a fresh folder.
class MarkerTest : public LevelAgentFixture {
protected:
    // The old output path is copied before it is overwritten, because gData is global and outlives
    // the fixture. The manager can be looked up only once StartWorld has run.
    MarkerTest()
    {
        saved = gData.paths[kPathOutput];
        std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", folder.Path().c_str());
        Game_Z& game = MakeGame("TRACK");
        module->StartWorld(game.GetHandle());
        visible = Get<VisibleObjectMgr_G>(module->GetWorldManager(WorldManagerSlot::VisibleObjects));
    }
    // The destructor body runs before the members are destroyed, so saved still holds the old path
    // here.
    ~MarkerTest() override { std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", saved.c_str()); }

    // Follows the slot links from the front of the list, so the names come in list order. Slot 0
    // is the end mark and holds no marker; an empty list gives an empty vector.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        const MarkerVisibleObject& markers = *visible->markers;
        for (uint16_t slot = markers.First(); slot != 0; slot = markers.At(slot).next)
            names.emplace_back(markers.At(slot).name);
        return names;
    }

    TempFolder folder;
    std::string saved;
    VisibleObjectMgr_G* visible = nullptr;
};

// Sits at file level because the message box hook is a plain function and has no fixture to write
// to. It keeps its contents between tests, so a user clears it first.
std::vector<std::string> gPointMessages;

// Stands in for the message box: stores a copy of the text and returns at once, so an error
// message does not stop the run.
int KeepPointMessage(uint32_t, const char*, const char* text)
{
    gPointMessages.emplace_back(text);
    return 0;
}

} // namespace

TEST_F(MarkerTest, PointsOfInterestJoinOnlyAGeneratedWorldWithTheirKindHubAndNumber)
{
    // The first line gives NONE and names its hub at the end; the second gives HUB with a number
    // and no hub name. Both are run three ways below: without a generated world, with one, and
    // (the first line) during a big file build.
    const char* const lines[] = {"AddTypePointOfInterest Teleport NONE 0 10 20 TRUCK_STOP CAMP",
                                 "AddTypePointOfInterest VP HUB 6.6 1.5 2.5 VISTA"};
    auto* world = Get<World_Z>(games->GetGame(0)->GetWorld());
    // Kept so that the handle can be cleared for the refusal case and put back afterwards; the
    // terrain is looked up while the handle is still set.
    const Handle_Z generated = world->resources.generatedWorld;
    auto* terrain = Get<GenWorldTerrain_Z>(generated);
    ASSERT_NE(terrain, nullptr);
    world->resources.generatedWorld = Handle_Z();
    for (const char* line : lines)
        EXPECT_FALSE(console.Run(line)) << "the world has no generated world: " << line;
    world->resources.generatedWorld = generated;
    // The terrain may already hold points, so the new ones are looked for from this index on.
    const size_t filePoints = terrain->PointsOfInterest().size();

    // Gives the name CAMP a hub to resolve to. The hub list is reached through a static call and
    // is not part of the fixture, so the entry is popped again below.
    HubInfo camp;
    camp.SetName("CAMP");
    camp.number = 5;
    HubInfo::List().push_back(camp);
    gPointMessages.clear();
    const MessageBoxHook previous = SetMessageBoxHook(&KeepPointMessage);
    for (const char* line : lines)
        EXPECT_TRUE(console.Run(line)) << line;
    EXPECT_TRUE(console.Run("AddTypePointOfInterest VP NONE 3 0 0 VISTA_WITHOUT_NUMBER CAMP"));
    // Two faults in one line, an unknown kind and a name of 40 characters, and still the command
    // succeeds: the point is added with kind 0 and its name cut, and each fault gives one message.
    EXPECT_TRUE(console.Run("AddTypePointOfInterest Cave NONE 0 0 0 A_NAME_OF_FORTY_CHARACTERS_0123456789012"));
    EXPECT_FALSE(console.Run("AddTypePointOfInterest VP NONE 3 0 0")) << "no name";
    classes->SetBigFileWrite(true);
    EXPECT_FALSE(console.Run(lines[0])) << "refused while big files are built";
    classes->SetBigFileWrite(false);
    SetMessageBoxHook(previous);
    HubInfo::List().pop_back();

    struct Expected {
        uint32_t kind;
        const char* name;
        int32_t hub;
        int32_t number;
        float a;
        float b;
    };
    // HUB 6.6 is rounded to 7 and fills both the hub and the number. With NONE the number stays
    // -1, even when a 3 is given, and the hub comes from the trailing name: CAMP gives 5, no name
    // gives -1. The long name keeps its first 31 characters.
    const Expected expected[] = {{4, "TRUCK_STOP", 5, -1, 10.0f, 20.0f},
                                 {3, "VISTA", 7, 7, 1.5f, 2.5f},
                                 {3, "VISTA_WITHOUT_NUMBER", 5, -1, 0.0f, 0.0f},
                                 {0, "A_NAME_OF_FORTY_CHARACTERS_0123", -1, -1, 0.0f, 0.0f}};
    const std::vector<GenWorldTerrain_Z::PointOfInterest>& points = terrain->PointsOfInterest();
    ASSERT_EQ(points.size(), filePoints + std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        const GenWorldTerrain_Z::PointOfInterest& point = points[filePoints + i];
        EXPECT_EQ(point.kind, expected[i].kind);
        EXPECT_STREQ(reinterpret_cast<const char*>(point.data), expected[i].name);
        EXPECT_EQ(point.hubNumber, expected[i].hub);
        EXPECT_EQ(point.number, expected[i].number);
        EXPECT_FLOAT_EQ(point.values[0], expected[i].a);
        EXPECT_FLOAT_EQ(point.values[1], expected[i].b);
    }
    ASSERT_EQ(gPointMessages.size(), 2u);
    // rfind with position 0 matches only at the start, so the text after the prefix is left open.
    // The unknown kind is reported before the long name, and the second message quotes the name
    // uncut.
    EXPECT_EQ(gPointMessages[0].rfind("AddTypePointOfInterest inconnu Cave", 0), 0u) << gPointMessages[0];
    EXPECT_EQ(gPointMessages[1].rfind("AddTypePointOfInterest nom trop long A_NAME_OF_FORTY_CHARACTERS_0123456789012", 0),
              0u)
        << gPointMessages[1];
}

TEST_F(MarkerTest, MarkersAreNamedOnceCutTo31CharactersAndPutInFront)
{
    ASSERT_NE(visible, nullptr);
    // The number 7.9 is truncated to 7, unlike the hub number of a point of interest, which is
    // rounded. Without a name the second marker becomes Marker1, and the 40 digits are cut to 31.
    Define({"ADdMarKer A 7.9", "ADdMarKer", "ADdMarKer 0123456789012345678901234567890123456789"});
    EXPECT_FALSE(console.Run("ADdMarKer A"));
    // The first 31 characters equal those of the marker above and XYZ falls away, so duplicates
    // are judged on the cut name.
    EXPECT_FALSE(console.Run("ADdMarKer 0123456789012345678901234567890XYZ")) << "the same name once cut";
    EXPECT_EQ(Names(), (std::vector<std::string>{"0123456789012345678901234567890", "Marker1", "A"}));
    EXPECT_EQ(visible->markers->At(visible->markers->Last()).number, 7);

    EXPECT_FALSE(console.Run("ReMoveMarKer Nobody"));
    // -1 removes the marker at the end of the list. New markers go in front, so that is the oldest
    // one, A.
    ASSERT_TRUE(console.Run("ReMoveMarKer -1"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"0123456789012345678901234567890", "Marker1"}));
    ASSERT_TRUE(console.Run("ReMoveMarKer Marker1"));
    ASSERT_TRUE(console.Run("ReMoveMarKer"));
    EXPECT_EQ(visible->markers->Count(), 0u);
}

TEST_F(MarkerTest, SavedMarkersLoadBackInReversedOrder)
{
    // Adding in front makes the list C, B, A, and the file keeps that order. Loading puts each
    // marker in front again, which turns it into A, B, C.
    Define({"ADdMarKer A", "ADdMarKer B", "ADdMarKer C", "SaveMarKer marks.bin"});
    // A 4-byte count is followed by 44 bytes for each marker: 4 + 44 * 3 = 136 bytes.
    EXPECT_EQ(TempFolder::Read(folder / "marks.bin").size(), 4u + 44u * 3u);
    Define({"ReMoveMarKer", "LoadMarKer marks.bin"});
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    // The listing numbers the markers from the end of the list, so after loading A, B, C the first
    // entry is C and the third is A.
    Define({"LiSTMarKer list.txt"});
    const std::string list = TempFolder::Read(folder / "list.txt");
    // The first entry is 40 + 49 = 89 characters long, counting both line ends. No player was
    // added, so the marker has a zero position and an identity rotation.
    EXPECT_EQ(list.substr(0, 89), "1:C = x:0.000000  y:0.000000 z:0.000000\nrx:0.000000  ry:0.000000 rz:0.000000 rw:1.000000\n");
    EXPECT_NE(list.find("3:A = "), std::string::npos);
    // Saving needs a file name, a name with a folder part is refused for saving and loading, and a
    // file that does not exist cannot be loaded.
    for (const char* line : {"SaveMarKer", "SaveMarKer ../marks.bin", "LoadMarKer sub/marks.bin", "LoadMarKer none.bin"})
        EXPECT_FALSE(console.Run(line)) << line;
}

TEST_F(MarkerTest, ADamagedMarkerFileIsRefusedWhole)
{
    Define({"ADdMarKer A", "SaveMarKer marks.bin"});
    std::string bytes = TempFolder::Read(folder / "marks.bin");
    // One byte short: 47 bytes where a count of 1 needs 4 + 44 = 48.
    folder.Write("short.bin", bytes.substr(0, bytes.size() - 1));
    // The low byte of the count comes first, so this claims two markers while the data of just one
    // follows.
    bytes[0] = 2;
    folder.Write("count.bin", bytes);
    // A count of 0x0FFFFFFF with no data behind it. Times 44 it no longer fits in 32 bits, so the
    // size check has to hold for such counts too.
    folder.Write("huge.bin", std::string("\xff\xff\xff\x0f", 4));
    for (const char* line : {"LoadMarKer short.bin", "LoadMarKer count.bin", "LoadMarKer huge.bin"})
        EXPECT_FALSE(console.Run(line)) << line;
    // The marker that was there before the refused loads is still there, and none was added from
    // the part of a file that could be read.
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    EXPECT_TRUE(HasLog(">? LoadMarKer:"));
}

TEST_F(MarkerTest, RaceRecordingKeepsAWholeRaceAndPostsTheSave)
{
    ASSERT_TRUE(console.Run("BeginRaceRecord"));
    ASSERT_EQ(module->raceEditor.races.size(), 1u);
    EXPECT_STREQ(module->raceEditor.races[0].name, "unnamed edit race");
    ASSERT_TRUE(console.Run("EndRaceRecord"));
    EXPECT_TRUE(module->raceEditor.races.empty()) << "a recording without start and end is dropped";
    EXPECT_EQ(Posted().back(), "EMD_Save");

    ASSERT_TRUE(console.Run("BeginRaceRecord Drive"));
    // The gate is put into the description by hand instead of being driven. Checkpoints and
    // orientations are parallel arrays, so both get an entry, and recordedPoints = 2 stands for a
    // recorded start and end.
    module->raceEditor.races[0].checkpoints.Add({5, 0, 5});
    module->raceEditor.races[0].orientations.Add({});
    visible->markers->recordedPoints = 2;
    const size_t racesBefore = visible->RaceList()->size();
    ASSERT_TRUE(console.Run("EndRaceRecord"));
    ASSERT_EQ(visible->RaceList()->size(), racesBefore + 1);
    EXPECT_STREQ(visible->RaceList()->back().name, "Drive");
    EXPECT_EQ(module->raceEditor.races.size(), 1u) << "the description stays for the next build";
}

TEST_F(MarkerTest, GeneratedRacesAreLeftOutOnceEach)
{
    EXPECT_FALSE(console.Run("RemoveGeneratedMission"));
    // 5.7 is truncated to 5 and the second 4 is dropped, so the list holds 4 and 5 in the order
    // given.
    Define({"RemoveGeneratedMission 4 5.7 4"});
    EXPECT_EQ(visible->leftOutRaces, (std::vector<int32_t>{4, 5}));
}

TEST_F(MarkerTest, RoadEditorModesAreHandedToTheMapPage)
{
    // The commands leave their request in this state: a mode, plus a file name or a type and
    // value. Without arguments EditMakeRoad sets type -1 and value 1; given 3.9 and 2.5, it
    // truncates the type to 3 and keeps the fraction of the value.
    const GameCommandState& state = module->commands;
    Define({"LoadRoadFile roads.bin"});
    EXPECT_EQ(state.roadEditorMode, 1);
    EXPECT_STREQ(state.roadEditorFile, "roads.bin");
    Define({"EditMakeRoad"});
    EXPECT_EQ(state.roadEditorMode, 5);
    EXPECT_EQ(state.roadEditorType, -1);
    EXPECT_FLOAT_EQ(state.roadEditorValue, 1.0f);
    Define({"EditMakeRoad 3.9 2.5"});
    EXPECT_EQ(state.roadEditorType, 3);
    EXPECT_FLOAT_EQ(state.roadEditorValue, 2.5f);
    Define({"EditCutRoad"});
    EXPECT_EQ(state.roadEditorMode, 8);
}

TEST_F(MarkerTest, TheWeatherScenarioTestForcesWhatItsBitsSay)
{
    auto* weather = Get<WeatherManager_G>(module->GetWorldManager(WorldManagerSlot::Weather));
    ASSERT_NE(weather, nullptr);
    Define({"TestWeatherScenario 77454"});  // 0x12E8E: time (bits 0xC = 12), both switches, level 0x2000
    EXPECT_EQ(weather->overrides[WeatherManager_G::kForceTime], 1);
    EXPECT_FLOAT_EQ(weather->forcedTime, 0.9f);
    EXPECT_EQ(weather->overrides[WeatherManager_G::kForceRain], 1);
    EXPECT_FLOAT_EQ(weather->forcedRain, 1.0f);
    EXPECT_EQ(weather->overrides[WeatherManager_G::kForceSnow], 1);
    EXPECT_FLOAT_EQ(weather->forcedSnow, 1.0f);
    EXPECT_EQ(weather->overrides[WeatherManager_G::kForceFog], 1);
    EXPECT_FLOAT_EQ(weather->forcedFog, 0.66f);
    // Without a number the command clears the override flags; the forced values themselves are not
    // checked.
    Define({"TestWeatherScenario"});
    for (uint8_t flag : weather->overrides)
        EXPECT_EQ(flag, 0);
}

TEST_F(MarkerTest, WithoutAGeneratedWorldTheRaceListKeepsItsRaces)
{
    MissionInfo kept;
    std::snprintf(kept.name, sizeof(kept.name), "%s", "Kept");
    // Put straight into the list, so it can be told apart from the race described by the EMD
    // lines, which must not appear after the build.
    visible->RaceList()->push_back(kept);
    Define({"EMD_Begin", "EMD_SetName First", "EMD_End", "BuildMissionList", "GAMEStarted"});
    ASSERT_EQ(visible->RaceList()->size(), 1u);
    EXPECT_STREQ(visible->RaceList()->front().name, "Kept");
    EXPECT_FALSE(console.Run("SaVeBasegeneratedMission"));
    ASSERT_TRUE(console.Run("SaVeBasegeneratedMission list.txt"));
    EXPECT_EQ(TempFolder::Read(folder / "list.txt"), "0;;Kept;0.000000\n");
}

TEST_F(MarkerTest, MarkersTakePlayerZerosPlaceAndTheFlyVideoMovesIt)
{
    Game_Z& game = *games->GetGame(0);
    Agent_Z* player = AddPlayer(game, {3.0f, 4.0f, 5.0f});
    ASSERT_NE(player, nullptr);
    Define({"ADdMarKer Here"});
    EXPECT_FLOAT_EQ(visible->markers->At(visible->markers->First()).position.y, 4.0f);

    // MakeFlyVideo is registered here and not by the fixture, so this has to come before the line
    // that runs it.
    RegisterScriptInputCommands(*console);
    Define({"MakeFlyVideo 10"});
    const Vec3f placed = Get<Node_Z>(player->GetNode())->GetWorldMatrix().Translation();
    // The player lands 5 units further along the path's direction than its point 10, within 0.05
    // in x and z. The height comes from flyVideoHeight and not from the path.
    const Vec3f expected = FlyVideoPath::PointOf(10);
    EXPECT_NEAR(placed.x, expected.x + 5.0f * FlyVideoPath::Direction().x, 0.05f);
    EXPECT_NEAR(placed.z, expected.z + 5.0f * FlyVideoPath::Direction().z, 0.05f);
    EXPECT_FLOAT_EQ(placed.y, module->commands.flyVideoHeight);
    // A static member outlives this test's world, so it is set back to -1 for the tests that
    // follow.
    WeatherManager_G::forcedDayTime = -1;
}
