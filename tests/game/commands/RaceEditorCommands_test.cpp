/*
 * Builds races with EMD console lines, saves them as scripts and reads those scripts back through
 * the console interpreter to check that nothing is lost. EMD_Begin opens the current race, the
 * setters change it, and EMD_End finishes it and leaves no race current. The other tests cover the
 * argument limits, the vehicle filters and the rules applied when a race is ended or written. The
 * fixture shares its temporary folder with the script reader through a file-level pointer, because
 * the reader is a plain function.
 */
#include "game/commands/RaceEditorCommands.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "game/ai/AiClasses.h"
#include "game/gps/RaceListExports.h"
#include "game/commands/RaceScriptWriter.h"
#include "tests/support/LevelFlowFixture.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <string>

namespace {

// Points at the folder of the running test; null between tests.
TempFolder* gRaceScriptFolder = nullptr;

// Looks a script up in the current test's folder. An empty file counts as not found, just like a
// missing one.
bool ReadRaceScriptFromFolder(const char* name, std::string& text)
{
    text = TempFolder::Read(*gRaceScriptFolder / name);
    return !text.empty();
}

/// The game's commands on a module, with the output folder in a fresh temporary folder.
class RaceEditorTest : public LevelFlowFixture {
protected:
    RaceEditorTest()
    {
        saved = gData.paths[kPathOutput];
        std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", folder.Path().c_str());
        gRaceScriptFolder = &folder;
    }
    // The interpreter's reader is static and would otherwise still lead to this fixture's folder,
    // which is destroyed right after this body.
    ~RaceEditorTest() override
    {
        std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", saved.c_str());
        gRaceScriptFolder = nullptr;
        ConsoleInterp_Z::SetScriptReader(nullptr);
    }

    RaceEditorList& Races() { return module->raceEditor; }
    RaceDesc& Race(size_t index) { return Races().races[index]; }

    /// Runs the script as "BSource" runs it, to its end.
    void SourceFromOutputFolder(const char* name)
    {
        // The reader has to be in place before OpenScript, which fetches the text through it.
        ConsoleInterp_Z::SetScriptReader(&ReadRaceScriptFromFolder);
        ConsoleInterp_Z& interp = GetConsoleInterp();
        ASSERT_TRUE(interp.OpenScript(name, {}, true));
        // Runs until the interpreter is idle, but for at most 1000 ticks of 1/60 s, about 17
        // seconds of script time, so a script that hangs ends the loop and fails the checks that
        // follow.
        for (int i = 0; i < 1000 && (interp.IsInterpBusy() || interp.GetInterpState() > 0); ++i)
            interp.Tick(1.0f / 60.0f);
    }

    // A vehicle's position in this list is the number that filters and the name export use, so the
    // order of the names matters: the second one becomes vehicle 1.
    void AddVehicles(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            VehiclesDataMgr_G::Entry entry;
            std::snprintf(entry.pictureName, sizeof(entry.pictureName), "%s", name);
            module->vehicles.entries.push_back(entry);
        }
    }

    TempFolder folder;
    std::string saved;
};

// The saved form of the race the golden test builds, byte for byte.
const char kGoldenRaceScript[] =
    "\n"
    "EMD_Begin\n"
    "//Nom de la mission\n"
    "EMD_SetName \"Test race\"\n"
    "//Mettre le nombre de tours (Circuits ou Baja uniquement)\n"
    "EMD_SetNbLoop 0\n"
    "//Choisir le nombre de concurrents IA\n"
    "EMD_SetNbIA 3\n"
    "// Mettre le temps imparti (Time Attack)\n"
    "EMD_SetTimer 0.000000\n"
    "// Mettre le bonus de temps imparti au Checkpoint (Time Attack)\n"
    "EMD_SetTimerCheckBonus 0.000000\n"
    "// Type de m\xE9t\xE9o\n"
    "EMD_SetWeatherScenario 0\n"
    "// Type de la course (7 = baja, 0 = automatique)\n"
    "EMD_SetRaceScenario 4\n"
    "// Mode de la course (-1 = undefined, 0=AB, 1=Check, 2=KnockOut 3=TimeTrial 4=Circuit 5=Baja 6= Raid)\n"
    "EMD_SetRaceMode 3\n"
    "//Type de vehicule IA dans la course\n"
    "EMD_SetFilterIA 2 5 \n"
    "//Type de vehicule interdits pour le joueur\n"
    "EMD_SetPlayerForbiddenVehiculeFilter \n"
    "//classes interdites pour le joueur ( 0=brindel 1=road 2=allroad)\n"
    "EMD_SetPlayerForbiddenClassFilter 0 2 \n"
    "//groupes interdits pour le joueur\n"
    "EMD_SetPlayerForbiddenGroupFilter \n"
    "//Positions depart.Checkpoints.arriv\xE9"
    "e\n"
    "EMD_SetStartPos 1.000000 2.000000 3.000000\n"
    "EMD_SetStartRot 0.000000 1.570796 0.000000 1.000000\n"
    "EMD_SetEndPos 10.000000 20.000000 30.500000\n"
    "EMD_SetEndRot 0.000000 0.000000 0.000000 1.000000\n"
    "EMD_SetAIElasticParam 1.500000 0.500000 350.000000\n"
    "EMD_SetCheckpoint 5.000000 6.000000 7.000000 0.000000 0.000000 0.000000 1.000000 1\n"
    "EMD_SetCheckpoint 8.000000 9.000000 10.000000 0.100000 0.200000 0.300000 1.000000 3\n"
    "EMD_End\n"
    "\n"
    "\n";

TEST_F(RaceEditorTest, ASavedRaceIsTheGoldenScriptAndReadsBackToTheSameBytes)
{
    // Several golden lines are derived. The single angle 90 is in degrees and becomes 1.570796 in
    // y; scenario 4 without a mode is written with mode 3; allowing class 1 forbids classes 0 and
    // 2. The first checkpoint gets the default rotation and kind 1. With 0 laps EMD_End leaves the
    // end where it was set.
    Define({"EMD_Begin", "EMD_SetName \"Test race\"", "EMD_SetNbIA 3", "EMD_SetRaceScenario 4",
            "EMD_SetStartPos 1 2 3", "EMD_SetStartRot 90", "EMD_SetEndPos 10 20 30.5", "EMD_SetCheckpoint 5 6 7",
            "EMD_SetCheckpoint 8 9 10 0.1 0.2 0.3 1 3", "EMD_SetFilterIA 2 5", "EMD_SetPlayerAllowedClassFilter 1",
            "EMD_End", "EMD_Save"});
    // EMD_Save without a name writes miss.tsc.
    const std::string first = TempFolder::Read(folder / "miss.tsc");
    EXPECT_EQ(first, std::string(kGoldenRaceScript));

    // Emptied first, so that what is found afterwards can come only from the script.
    Races().races.clear();
    SourceFromOutputFolder("miss.tsc");
    ASSERT_EQ(Races().races.size(), 1u);
    EXPECT_EQ(Races().current, -1);
    // Saved under another name, so the comparison cannot pass by reading the first file again.
    ASSERT_TRUE(console.Run("EMD_Save again.tsc"));
    EXPECT_EQ(TempFolder::Read(folder / "again.tsc"), first);
}

TEST_F(RaceEditorTest, WhatTheOriginalBlockLeftOutIsSavedAndReadBack)
{
    // The checkpoint timer bonus, the forced start and the hidden start and end have no line in
    // the golden script, whose race does not use them. Here they are set, so they have to be
    // written and survive the reading.
    Define({"EMD_Begin", "EMD_SetName Kept", "EMD_SetTimer 60", "EMD_SetCheckpointTimerBonus 4.5",
            "EMD_ForceStartPosition 7 8", "EMD_HideStartEnd", "EMD_End", "EMD_Save kept.tsc"});
    Races().races.clear();
    SourceFromOutputFolder("kept.tsc");
    ASSERT_EQ(Races().races.size(), 1u);
    const RaceDesc& race = Race(0);
    ASSERT_EQ(race.checkpointTimeBonuses.GetCount(), 1u);
    EXPECT_FLOAT_EQ(race.checkpointTimeBonuses[0], 4.5f);
    ASSERT_EQ(race.forcedStarts.GetCount(), 1u);
    EXPECT_FLOAT_EQ(race.forcedStarts[0].y, 8.0f);
    EXPECT_EQ(race.shown, 0);
    EXPECT_FLOAT_EQ(race.timer, 60.0f);
}

TEST_F(RaceEditorTest, TheWrittenScenarioAndModeFollowTheRaceRules)
{
    struct Case {
        const char* name;
        int32_t scenario;
        int32_t mode;
        int32_t writtenScenario;
        int32_t writtenMode;
    };
    // The name CRoad turns scenario 2 into 9. With the mode left at -1, scenario 4 is written with
    // mode 3 and scenario 7 with mode 5, while 9 keeps -1. A mode that was set, such as 6, is
    // written unchanged.
    const Case cases[] = {
        {"CRoad", 2, -1, 9, -1}, {"Plain", 4, -1, 4, 3}, {"Plain", 9, -1, 9, -1},
        {"Plain", 7, -1, 7, 5},  {"Plain", 1, 6, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaceDescArray races(1);
        std::snprintf(races[0].name, sizeof(races[0].name), "%s", c.name);
        races[0].raceScenario = c.scenario;
        races[0].raceMode = c.mode;
        const std::string text = WriteRaceScript(races);
        // The line end is part of the search, so that scenario 1 is not found in a line that says
        // 14.
        EXPECT_NE(text.find("EMD_SetRaceScenario " + std::to_string(c.writtenScenario) + "\n"), std::string::npos);
        EXPECT_NE(text.find("EMD_SetRaceMode " + std::to_string(c.writtenMode) + "\n"), std::string::npos);
        // WriteRaceScript changes the races it is given: the adjusted scenario is stored back, but
        // the derived mode goes only into the text.
        EXPECT_EQ(races[0].raceScenario, c.writtenScenario) << "the record keeps the written scenario";
        EXPECT_EQ(races[0].raceMode, c.mode) << "the record keeps its own mode";
    }
}

TEST_F(RaceEditorTest, EndingALoopClosesItOnItsStartAndGivesTheDefaultTimer)
{
    // Two laps with the start at 1,0,1 and the end at 9,0,9: EMD_End turns the old end into a
    // second gate and moves the end, with its rotation, onto the start. No timer was set and there
    // are no AI drivers, so the timer becomes 1200.
    Define({"EMD_Begin", "EMD_SetNbLoop 2", "EMD_SetStartPos 1 0 1", "EMD_SetStartRot 0 0.5 0 1",
            "EMD_SetEndPos 9 0 9", "EMD_SetCheckpoint 4 0 4 0 0 0 1 5", "EMD_End"});
    const RaceDesc& race = Race(0);
    ASSERT_EQ(race.checkpoints.GetCount(), 2u);
    EXPECT_FLOAT_EQ(race.checkpoints[1].x, 9.0f);
    EXPECT_EQ(race.checkpointKinds[1], 5) << "the new gate is of the last gate's kind";
    EXPECT_FLOAT_EQ(race.endPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(race.endRotation.rotation.y, 0.5f);
    EXPECT_FLOAT_EQ(race.timer, 1200.0f);
    // Just the low byte is compared; the higher bits of kind are left open.
    EXPECT_EQ(race.kind & 0xFFu, 0x1Cu);

    // Start and end are both at their default place here, so the loop is already closed.
    Define({"EMD_Begin", "EMD_SetNbLoop 2", "EMD_SetNbIA 4", "EMD_End"});
    EXPECT_EQ(Race(1).checkpoints.GetCount(), 0u) << "an end on the start needs no gate";
    EXPECT_FLOAT_EQ(Race(1).timer, 0.0f) << "AI drivers keep the timer off";
}

TEST_F(RaceEditorTest, CommandsRefuseBadArgumentsAndWorkOnlyOnTheCurrentRace)
{
    // Run before the first EMD_Begin, while there is no race to change.
    for (const char* line : {"EMD_SetName x", "EMD_SetTimer 5", "EMD_HideStartEnd", "EMD_End"})
        EXPECT_FALSE(console.Run(line)) << line << " without a current race";
    ASSERT_TRUE(console.Run("EMD_Begin"));
    EXPECT_FALSE(console.Run("EMD_Begin")) << "one race at a time";
    // Mostly values one step outside a limit or argument lists that are too short. The scenario
    // runs from 0 to 14, the mode ends at 6 and the AI count at 32. The name of 34 characters is
    // refused, not cut as a marker's name is, and so is a filter of 11 values. The edge values are
    // accepted below.
    for (const char* line :
         {"EMD_SetRaceScenario 15", "EMD_SetRaceScenario -1", "EMD_SetRaceMode 7", "EMD_SetNbIA 33",
          "EMD_SetStartPos 1 2", "EMD_SetStartRot 1 2", "EMD_SetCheckpoint 1 2", "EMD_SetAIElasticParam 1 2",
          "EMD_SetFilterIA", "EMD_ForceStartPosition 1", "EMD_SetName 0123456789012345678901234567890123",
          "EMD_SetPlayerAllowedClassFilter 0 1 2 3 4 5 6 7 8 9 10"})
        EXPECT_FALSE(console.Run(line)) << line;
    EXPECT_TRUE(console.Run("EMD_SetRaceScenario 14"));
    EXPECT_TRUE(console.Run("EMD_SetRaceMode 6"));
    EXPECT_TRUE(console.Run("EMD_SetNbIA 32"));
    // Accepted so that scripts holding this line still run, since the saved form writes one.
    EXPECT_TRUE(console.Run("EMD_SetWeatherScenario 5"));
    EXPECT_EQ(Race(0).weatherScenario, 0) << "the weather scenario is not stored";
    EXPECT_TRUE(console.Run("EMD_End"));
}

TEST_F(RaceEditorTest, VehicleFiltersTakeNumbersOrDisplayNames)
{
    AddVehicles({"Buggy", "Truck", "Quad"});
    // A number is taken as it is, even 7 with three vehicles loaded. A name is looked up without
    // regard to case, so truck gives 1, and an unknown name gives -1. The allowed filters store
    // the opposite: allowing QUAD, vehicle 2, forbids 0 and 1.
    Define({"EMD_Begin", "EMD_SetFilterIA 7 truck Nothing", "EMD_SetPlayerAllowedVehiculeFilter QUAD",
            "EMD_SetPlayerAllowedGroupFilter 2 x"});
    const RaceDesc& race = Race(0);
    ASSERT_EQ(race.filterIA.GetCount(), 3u);
    EXPECT_EQ(race.filterIA[0], 7);
    EXPECT_EQ(race.filterIA[1], 1);
    EXPECT_EQ(race.filterIA[2], -1);
    ASSERT_EQ(race.forbiddenVehicles.GetCount(), 2u);
    EXPECT_EQ(race.forbiddenVehicles[0], 0);
    EXPECT_EQ(race.forbiddenVehicles[1], 1);
    // Ten groups less the two allowed ones leave eight.
    EXPECT_EQ(race.forbiddenGroups.GetCount(), 8u) << "2 and 0 (for x) are allowed";
    // Three arguments leave two entries, so the word in the middle adds none of its own.
    EXPECT_TRUE(console.Run("EMD_SetPlayerForbiddenClassFilter 1 road 2"));
    EXPECT_EQ(race.forbiddenClasses.GetCount(), 2u);
}

TEST_F(RaceEditorTest, TheVehicleNameListAndTheFileNames)
{
    AddVehicles({"Buggy", "Truck"});
    ASSERT_TRUE(console.Run("EMD_ExportVehicleName"));
    EXPECT_EQ(TempFolder::Read(folder / "VehicleNames.txt"), "0 -> \"Buggy\"\n1 -> \"Truck\"\n");
    // A file name that leads out of the output folder or into a subfolder is refused, and so is a
    // bare "..".
    for (const char* line : {"EMD_ExportVehicleName ../names.txt", "EMD_Save sub/miss.tsc", "EMD_Save .."})
        EXPECT_FALSE(console.Run(line)) << line;
}

TEST_F(RaceEditorTest, TheRaceEndCommandsNeedAMissionStatus)
{
    for (const char* line : {"1ST", "2ND", "3RD", "4TH", "NOTimeLimit"})
        EXPECT_FALSE(console.Run(line)) << line;
}

TEST_F(RaceEditorTest, TheListsRaceScriptReadsBackToTheSameRaces)
{
    // The first race sets nearly everything; its end lies on its start, so EMD_End adds no closing
    // gate, neither now nor on reading back. The second leaves most values at their defaults and
    // carries the checkpoint bonus.
    Define({"EMD_Begin", "EMD_SetName \"Dust bowl\"", "EMD_SetNbLoop 3", "EMD_SetNbIA 5", "EMD_SetTimer 61.5",
            "EMD_SetRaceScenario 6", "EMD_SetRaceMode 4", "EMD_SetFilterIA 2 5", "EMD_SetPlayerForbiddenVehiculeFilter 1",
            "EMD_SetStartPos 1 2 3", "EMD_SetStartRot 0 0.5 0 1", "EMD_SetEndPos 1 2 3", "EMD_SetAIElasticParam 2 1 300",
            "EMD_SetCheckpoint 5 6 7 0.1 0.2 0.3 1 2", "EMD_SetCheckpoint 8 9 10", "EMD_End",
            "EMD_Begin", "EMD_SetStartPos 4 0 4", "EMD_SetEndPos 9 0 9", "EMD_SetTimerCheckBonus 4.5", "EMD_End"});
    // A copy, because the editor's list is cleared before the script is read.
    const RaceDescArray before = Races().races;
    std::string script;
    for (const RaceDesc& desc : before) {
        MissionInfo race;
        // Fills the RaceDesc part of the MissionInfo and leaves its own fields at their defaults.
        static_cast<RaceDesc&>(race) = desc;
        // The bonus is moved out of its usual field into the kept one. If the writer took
        // checkTimeBonus, the second race would come back with 0 instead of 4.5.
        race.checkTimeBonus = 0.0f;
        race.keptCheckTimeBonus = desc.checkTimeBonus;
        // This overload appends to the text, so both races end up in one script, in order.
        WriteRaceScript(script, race);
    }
    folder.Write("locked.tsc", script);
    Races().races.clear();
    SourceFromOutputFolder("locked.tsc");
    ASSERT_EQ(Races().races.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        const RaceDesc& a = before[i];
        const RaceDesc& b = Race(i);
        EXPECT_STREQ(b.name, a.name);
        EXPECT_EQ(b.lapCount, a.lapCount);
        EXPECT_EQ(b.aiCount, a.aiCount);
        EXPECT_FLOAT_EQ(b.timer, a.timer);
        EXPECT_FLOAT_EQ(b.checkTimeBonus, a.checkTimeBonus) << "the kept bonus is written";
        EXPECT_EQ(b.raceScenario, a.raceScenario);
        EXPECT_EQ(b.raceMode, a.raceMode);
        EXPECT_EQ(b.filterIA.GetCount(), a.filterIA.GetCount());
        EXPECT_EQ(b.forbiddenVehicles.GetCount(), a.forbiddenVehicles.GetCount());
        EXPECT_FLOAT_EQ(b.startPosition.z, a.startPosition.z);
        EXPECT_FLOAT_EQ(b.startRotation.rotation.y, a.startRotation.rotation.y);
        EXPECT_FLOAT_EQ(b.endPosition.x, a.endPosition.x);
        EXPECT_FLOAT_EQ(b.elasticIA[2], a.elasticIA[2]);
        // Asserted because the loop below indexes both races with one count. Checkpoints,
        // orientations and kinds are parallel arrays, so the same index serves all three.
        ASSERT_EQ(b.checkpoints.GetCount(), a.checkpoints.GetCount());
        for (uint32_t k = 0; k < a.checkpoints.GetCount(); ++k) {
            EXPECT_FLOAT_EQ(b.checkpoints[k].y, a.checkpoints[k].y);
            EXPECT_FLOAT_EQ(b.orientations[k].rotation.z, a.orientations[k].rotation.z);
            EXPECT_EQ(b.checkpointKinds[k], a.checkpointKinds[k]);
        }
    }
}

} // namespace
