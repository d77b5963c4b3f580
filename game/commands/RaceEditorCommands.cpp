/*
 * Builds race descriptions from console lines and ends the running race on demand. EMD_Begin opens
 * a race in the script manager's race editor, the EMD_Set lines change the one that is current,
 * EMD_End closes it and EMD_Save writes the editor's race list as a script. Between Begin and End
 * the current race is the state the handlers share; nearly all the setters answer false without
 * one. The place commands at the end work on the mission status and mission manager of the running
 * game instead and need no race in the editor.
 */
#include "game/commands/RaceEditorCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/io/OutputTextFile.h"
#include "game/ai/AiClasses.h"
#include "game/career/UnlockList.h"
#include "game/level/MissionManager_G.h"
#include "game/commands/RaceScriptWriter.h"
#include "game/level/ScriptManager_G.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The largest count accepted, itself included: 32 passes and 33 is refused.
constexpr int32_t kMaxRaceAi = 32;
// This and the next are exclusive limits: scenarios run from 0 to 14 and modes from 0 to 6.
constexpr int32_t kRaceScenarioCount = 15;
constexpr int32_t kRaceModeCount = 7;
// The two allowed limits size fixed arrays in the allowed filters, so the word count must be
// checked against them before the arrays are filled. The second one serves classes and groups
// alike.
constexpr int32_t kRaceMaxAllowedVehicles = 31;
constexpr int32_t kRaceMaxAllowedClasses = 10;
// How many numbers an allowed filter goes through when it works out the forbidden ones: classes 0
// to 2 and groups 0 to 9.
constexpr int32_t kRaceClassCount = 3;
constexpr int32_t kRaceGroupCount = 10;

const Console_Z& RaceCon()
{
    return *gData.console;
}

// Null both without a script manager and without a race being built. A result that is not null
// therefore also proves gData.scriptManager, which the filter code and CmdEmdEnd use without
// testing it again.
RaceDesc* CurrentRace()
{
    return gData.scriptManager != nullptr ? gData.scriptManager->raceEditor.Current() : nullptr;
}

int32_t RaceInt(int index)
{
    return RaceCon().IntValue(index);
}

// Reads three words in a row from first on; callers check the word count beforehand.
Vec3f RaceVec3(int first)
{
    const Console_Z& con = RaceCon();
    return {con.Value(first), con.Value(first + 1), con.Value(first + 2)};
}

// Accepts digits with an optional leading minus: "12" and "-3" pass, while "", "-", "+5" and "1.5"
// do not. This settles whether a filter word is a number or a name.
bool IsDecimalWord(const char* word)
{
    const char* p = word[0] == '-' ? word + 1 : word;
    if (*p == '\0')
        return false;
    for (; *p != '\0'; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

// Folds only the letters a to z, by subtracting 32 ('a' is 97 and 'A' is 65); all other bytes must
// match exactly. The loop stops at the end of the shorter text, and the last comparison then
// rejects a mere prefix such as "GT" against "GT3".
bool SameTextNoCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        const char ca = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 32) : *a;
        const char cb = (*b >= 'a' && *b <= 'z') ? static_cast<char>(*b - 32) : *b;
        if (ca != cb)
            return false;
    }
    return *a == *b;
}

// A vehicle of a filter: its catalogue index as a decimal number, or its display name; -1 when
// no display name matches.
int32_t ReadFilterVehicle(const char* word)
{
    // The number test comes first, so a display name made only of digits can't be reached by name:
    // "350" means index 350. The index is passed on without being compared with the catalogue's
    // size.
    if (IsDecimalWord(word))
        return std::atoi(word);
    const VehiclesDataMgr_G& vehicles = gData.scriptManager->vehicles;
    // The first match wins if two vehicles share a display name.
    for (int32_t i = 0; i < vehicles.Count(); ++i)
        if (SameTextNoCase(vehicles.entries[static_cast<size_t>(i)].pictureName, word))
            return i;
    return -1;
}

// A word that is not a number counts as 0, so in an allowed list it stands for class or group 0.
int32_t DecimalOrZero(const char* word)
{
    return IsDecimalWord(word) ? std::atoi(word) : 0;
}

bool CmdEmdBegin()
{
    return gData.scriptManager != nullptr && gData.scriptManager->raceEditor.Begin();
}

bool CmdEmdSetName()
{
    RaceDesc* race = CurrentRace();
    if (race == nullptr || RaceCon().WordCount() < 2)
        return false;
    const char* name = RaceCon().Word(1);
    // A name that is too long is refused and not cut, and the race keeps the name it had; the
    // longest accepted has kNameBytes - 1 characters.
    if (std::strlen(name) >= RaceDesc::kNameBytes)
        return false;
    std::snprintf(race->name, sizeof(race->name), "%s", name);
    return true;
}

// The member pointer says which position is written, so the start and end commands share one body
// and can't drift apart.
template <Vec3f RaceDesc::*Field>
bool CmdEmdSetPosition()
{
    RaceDesc* race = CurrentRace();
    if (race == nullptr || RaceCon().WordCount() < 4)
        return false;
    race->*Field = RaceVec3(1);
    return true;
}

template <RaceOrientation RaceDesc::*Field>
bool CmdEmdSetRotation()
{
    RaceDesc* race = CurrentRace();
    const Console_Z& con = RaceCon();
    if (race == nullptr)
        return false;
    // The word count picks the form: one value is a yaw, four values are a whole rotation, and any
    // other count changes nothing and answers false.
    if (con.WordCount() == 2) {
        race->*Field = RotationFromYaw(con.Value(1));
        return true;
    }
    if (con.WordCount() == 5) {
        race->*Field = RaceOrientation{RaceVec3(1), con.Value(4)};
        return true;
    }
    return false;
}

bool CmdEmdSetCheckpoint()
{
    RaceDesc* race = CurrentRace();
    const Console_Z& con = RaceCon();
    // Arguments 1 to 3 are the position, 4 to 7 the rotation, 8 the kind and 9 a yaw. Only a
    // complete group counts, so with four to six arguments the extra ones are ignored.
    const int arguments = con.WordCount() - 1;
    if (race == nullptr || arguments < 3)
        return false;
    // Without rotation values the checkpoint keeps the identity, so the lists stay in step.
    RaceOrientation rotation;
    if (arguments >= 7)
        rotation = RaceOrientation{RaceVec3(4), con.Value(7)};
    // A ninth argument replaces the rotation read from arguments 4 to 7, which must still be there
    // as place holders.
    if (arguments >= 9)
        rotation = RotationFromYaw(con.Value(9));
    // The default kind depends on the scenario set so far: 2 for scenarios 7 and 8, otherwise 1. A
    // script that relies on it must give EMD_SetRaceScenario before its checkpoints, since kinds
    // already stored are not revised.
    int32_t kind = (race->raceScenario == 7 || race->raceScenario == 8) ? 2 : 1;
    if (arguments >= 8)
        kind = RaceInt(8);
    // The three lists run in parallel: index i in each describes the same checkpoint. Every
    // checkpoint must add one element to all of them, which is why the early return comes before
    // the first Add.
    race->checkpoints.Add(RaceVec3(1));
    race->orientations.Add(rotation);
    race->checkpointKinds.Add(kind);
    return true;
}

bool CmdEmdSetNbIA()
{
    RaceDesc* race = CurrentRace();
    if (race == nullptr || RaceInt(1) > kMaxRaceAi)
        return false;
    race->aiCount = RaceInt(1);
    return true;
}

bool CmdEmdSetNbLoop()
{
    RaceDesc* race = CurrentRace();
    if (race == nullptr)
        return false;
    race->lapCount = RaceInt(1);
    return true;
}

// Shared by the timer and the single checkpoint bonus; a later line overwrites the value.
template <float RaceDesc::*Field>
bool CmdEmdSetSeconds()
{
    RaceDesc* race = CurrentRace();
    if (race == nullptr)
        return false;
    race->*Field = RaceCon().Value(1);
    return true;
}

// Appends where EMD_SetTimerCheckBonus overwrites: each line adds one more bonus, in the order of
// the script.
bool CmdEmdSetCheckpointTimerBonus()
{
    RaceDesc* race = CurrentRace();
    if (race == nullptr)
        return false;
    race->checkpointTimeBonuses.Add(RaceCon().Value(1));
    return true;
}

// Accepts the line without reading its value or touching the race, and answers true even when no
// race is being built.
bool CmdEmdSetWeatherScenario()
{
    return true;
}

bool CmdEmdSetRaceScenario()
{
    RaceDesc* race = CurrentRace();
    const int32_t value = RaceInt(1);
    if (race == nullptr || value < 0 || value >= kRaceScenarioCount)
        return false;
    // Reached only with 0 to 14; a value outside leaves the earlier scenario in place.
    race->raceScenario = value;
    return true;
}

bool CmdEmdSetRaceMode()
{
    RaceDesc* race = CurrentRace();
    const int32_t value = RaceInt(1);
    if (race == nullptr || value < 0 || value >= kRaceModeCount)
        return false;
    race->raceMode = value;
    return true;
}

bool CmdEmdSetAIElasticParam()
{
    RaceDesc* race = CurrentRace();
    // All three values must be present, so the race never ends up with a half-changed set.
    if (race == nullptr || RaceCon().WordCount() < 4)
        return false;
    for (int i = 0; i < 3; ++i)
        race->elasticIA[i] = RaceCon().Value(i + 1);
    return true;
}

bool CmdEmdSetFilterIA()
{
    RaceDesc* race = CurrentRace();
    const Console_Z& con = RaceCon();
    if (race == nullptr || con.WordCount() < 2)
        return false;
    // Adds to the list without emptying it, unlike the player filters below, so several lines
    // build up one filter. A name that matches no vehicle adds -1.
    for (int i = 1; i < con.WordCount(); ++i)
        race->filterIA.Add(ReadFilterVehicle(con.Word(i)));
    return true;
}

bool CmdEmdSetPlayerForbiddenVehiculeFilter()
{
    RaceDesc* race = CurrentRace();
    const Console_Z& con = RaceCon();
    if (race == nullptr)
        return false;
    // Each line replaces the filter. The bare command leaves the list empty, so it forbids
    // nothing.
    race->forbiddenVehicles.SetCount(0, false);
    for (int i = 1; i < con.WordCount(); ++i)
        race->forbiddenVehicles.Add(ReadFilterVehicle(con.Word(i)));
    return true;
}

// The race stores only forbidden vehicles, so an allowed list is turned round: every catalogue
// index not named is forbidden. With five vehicles, "1 3" leaves 0, 2 and 4 forbidden.
bool CmdEmdSetPlayerAllowedVehiculeFilter()
{
    RaceDesc* race = CurrentRace();
    const Console_Z& con = RaceCon();
    if (race == nullptr || con.WordCount() - 1 > kRaceMaxAllowedVehicles)
        return false;
    int32_t allowed[kRaceMaxAllowedVehicles] = {};
    const int count = con.WordCount() - 1;
    // An unknown name becomes -1, which equals no catalogue index and so allows nothing.
    for (int i = 0; i < count; ++i)
        allowed[i] = ReadFilterVehicle(con.Word(i + 1));
    race->forbiddenVehicles.SetCount(0, false);
    // Searches only the first count elements, because the unused rest of the array holds zeros
    // that would otherwise allow vehicle 0. With no words at all the search finds nothing and the
    // whole catalogue is forbidden.
    for (int32_t vehicle = 0; vehicle < gData.scriptManager->vehicles.Count(); ++vehicle)
        if (std::find(allowed, allowed + count, vehicle) == allowed + count)
            race->forbiddenVehicles.Add(vehicle);
    return true;
}

template <DynArray_Z<int32_t, 32> RaceDesc::*Field>
bool CmdEmdSetForbiddenNumbers()
{
    RaceDesc* race = CurrentRace();
    const Console_Z& con = RaceCon();
    if (race == nullptr)
        return false;
    (race->*Field).SetCount(0, false);
    // Words that are not whole numbers are skipped, so "1 x 2" forbids 1 and 2.
    for (int i = 1; i < con.WordCount(); ++i)
        if (IsDecimalWord(con.Word(i)))
            (race->*Field).Add(std::atoi(con.Word(i)));
    return true;
}

// The same turning round for classes and groups, over the numbers 0 to Count - 1. For the three
// classes, "0 2" leaves only 1 forbidden, and a bare command forbids all three.
template <DynArray_Z<int32_t, 32> RaceDesc::*Field, int32_t Count>
bool CmdEmdSetAllowedNumbers()
{
    RaceDesc* race = CurrentRace();
    const Console_Z& con = RaceCon();
    if (race == nullptr || con.WordCount() - 1 > kRaceMaxAllowedClasses)
        return false;
    int32_t allowed[kRaceMaxAllowedClasses] = {};
    const int count = con.WordCount() - 1;
    for (int i = 0; i < count; ++i)
        allowed[i] = DecimalOrZero(con.Word(i + 1));
    (race->*Field).SetCount(0, false);
    for (int32_t value = 0; value < Count; ++value)
        if (std::find(allowed, allowed + count, value) == allowed + count)
            (race->*Field).Add(value);
    return true;
}

bool CmdEmdForceStartPosition()
{
    RaceDesc* race = CurrentRace();
    if (race == nullptr || RaceCon().WordCount() < 3)
        return false;
    // Each line adds another start, so repeated lines give a list and do not replace one another.
    race->forcedStarts.Add(Vec2f{RaceCon().Value(1), RaceCon().Value(2)});
    return true;
}

bool CmdEmdHideStartEnd()
{
    RaceDesc* race = CurrentRace();
    if (race == nullptr)
        return false;
    race->shown = 0;
    return true;
}

// Ending without a race being built answers false, so a script that lost its "EMD_Begin" shows.
bool CmdEmdEnd()
{
    if (CurrentRace() == nullptr)
        return false;
    gData.scriptManager->raceEditor.End();
    return true;
}

// Writes the editor's whole race list and needs no race being built. EndRaceRecord in the marker
// commands posts this command without a name, which is when the default file name applies.
bool CmdEmdSave()
{
    const Console_Z& con = RaceCon();
    if (gData.scriptManager == nullptr)
        return false;
    const char* name = con.WordCount() >= 2 ? con.Word(1) : "miss.tsc";
    if (!IsPlainOutputFileName(name, "EMD_Save"))
        return false;
    return WriteOutputTextFile(name, gData.paths[kPathOutput], WriteRaceScript(gData.scriptManager->raceEditor.races),
                               "EMD_Save");
}

bool CmdEmdExportVehicleName()
{
    const Console_Z& con = RaceCon();
    if (gData.scriptManager == nullptr)
        return false;
    const char* name = con.WordCount() >= 2 ? con.Word(1) : "VehicleNames.txt";
    if (!IsPlainOutputFileName(name, "EMD_ExportVehicleName"))
        return false;
    return WriteOutputTextFile(name, gData.paths[kPathOutput], WriteVehicleNameList(gData.scriptManager->vehicles),
                               "EMD_ExportVehicleName");
}

// Null without a script manager or when the slot holds no mission status; the place commands and
// NOTimeLimit then answer false.
MissionStatus_G* RaceEndStatus()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr
               ? dynamic_cast<MissionStatus_G*>(module->GetWorldManager(WorldManagerSlot::MissionStatus).Get())
               : nullptr;
}

MissionManager_G* RaceEndMissions()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission) : nullptr;
}

// Moves the player by running a "TLP" console line with the x and z of the race's end; the height
// is not passed.
void TeleportToRaceEnd(const MissionStatus_G& status)
{
    char line[96];
    std::snprintf(line, sizeof(line), "TLP %f %f", static_cast<double>(status.endPosition.x),
                  static_cast<double>(status.endPosition.z));
    gData.console->ExecLine(line);
}

// "1ST" ... "3RD" [condition]: the running race ends at that place, won. Without a mission status
// there is no race to end, and the command says so.
template <int32_t Place>
bool CmdRaceEndPlace()
{
    MissionStatus_G* status = RaceEndStatus();
    if (status == nullptr)
        return false;
    // The flag and the place are set before ForceEnd and EndRace are called, so both find them in
    // place.
    status->endedFlag = 1;
    status->place = Place;
    // The next racing frame sees every condition bit before its win check: the race is won.
    status->ForceEnd(Place);
    // The mission manager is optional: without it the race still ends, but no mission is marked as
    // won. Having it proves the script manager, so the reference below needs no test.
    if (MissionManager_G* missions = RaceEndMissions()) {
        ScriptManager_G& module = *gData.scriptManager;
        const char* condition = RaceCon().WordCount() >= 2 ? RaceCon().Word(1) : nullptr;
        const LevelMissionEntry* named = condition != nullptr ? module.FindConditionMission(condition, "") : nullptr;
        // A condition that names a known mission wins that one; without a condition, or when
        // nothing matches, the current mission's record is used.
        missions->WinMission(named != nullptr ? ReferenceOfMission(module.Levels(), named)
                                              : missions->GetCurrentMissionRecord());
    }
    // EndRace counts places from zero, while Place and the status count from one: "1ST" passes 0
    // and "3RD" passes 2.
    status->EndRace(Place - 1);
    TeleportToRaceEnd(*status);
    return true;
}

bool CmdRaceEndLast()
{
    MissionStatus_G* status = RaceEndStatus();
    if (status == nullptr)
        return false;
    status->lostFlag = 1;
    // The next racing frame sets every condition bit after its win check: the race is lost.
    status->RequestConditionReset();
    if (MissionManager_G* missions = RaceEndMissions())
        missions->LoseCurrentMission();
    // Passes the last place counted from zero: 8 racers give 7. With no racers counted it passes 0
    // and not -1.
    status->EndRace(status->raceEnd.racerCount > 0 ? status->raceEnd.racerCount - 1 : 0);
    TeleportToRaceEnd(*status);
    return true;
}

bool CmdNoTimeLimit()
{
    MissionStatus_G* status = RaceEndStatus();
    if (status == nullptr)
        return false;
    // Clears only the time limit bit and leaves the other flags alone. It covers the entries
    // present now; one added later keeps its limit until the command is run again.
    for (MissionStatus_G::TimedEntry& entry : status->timedEntries)
        entry.flags &= ~MissionStatus_G::TimedEntry::kTimeLimited;
    return true;
}

} // namespace

void RegisterRaceEditorCommands(Console_Z& console)
{
    console.RegisterCommand("EMD_Begin", &console, &CmdEmdBegin);
    console.RegisterCommand("EMD_SetName", &console, &CmdEmdSetName);
    console.RegisterCommand("EMD_SetStartPos", &console, &CmdEmdSetPosition<&RaceDesc::startPosition>);
    console.RegisterCommand("EMD_SetEndPos", &console, &CmdEmdSetPosition<&RaceDesc::endPosition>);
    console.RegisterCommand("EMD_SetStartRot", &console, &CmdEmdSetRotation<&RaceDesc::startRotation>);
    console.RegisterCommand("EMD_SetEndRot", &console, &CmdEmdSetRotation<&RaceDesc::endRotation>);
    console.RegisterCommand("EMD_SetCheckpoint", &console, &CmdEmdSetCheckpoint);
    console.RegisterCommand("EMD_SetNbIA", &console, &CmdEmdSetNbIA);
    console.RegisterCommand("EMD_SetNbLoop", &console, &CmdEmdSetNbLoop);
    console.RegisterCommand("EMD_SetTimer", &console, &CmdEmdSetSeconds<&RaceDesc::timer>);
    console.RegisterCommand("EMD_SetTimerCheckBonus", &console, &CmdEmdSetSeconds<&RaceDesc::checkTimeBonus>);
    console.RegisterCommand("EMD_SetCheckpointTimerBonus", &console, &CmdEmdSetCheckpointTimerBonus);
    console.RegisterCommand("EMD_SetWeatherScenario", &console, &CmdEmdSetWeatherScenario);
    console.RegisterCommand("EMD_SetRaceScenario", &console, &CmdEmdSetRaceScenario);
    console.RegisterCommand("EMD_SetRaceMode", &console, &CmdEmdSetRaceMode);
    console.RegisterCommand("EMD_SetAIElasticParam", &console, &CmdEmdSetAIElasticParam);
    console.RegisterCommand("EMD_SetFilterIA", &console, &CmdEmdSetFilterIA);
    console.RegisterCommand("EMD_SetPlayerForbiddenVehiculeFilter", &console, &CmdEmdSetPlayerForbiddenVehiculeFilter);
    console.RegisterCommand("EMD_SetPlayerAllowedVehiculeFilter", &console, &CmdEmdSetPlayerAllowedVehiculeFilter);
    // The forbidden and allowed commands of a pair write the same list and empty it first, so the
    // last line given decides. The same holds for the group pair below.
    console.RegisterCommand("EMD_SetPlayerForbiddenClassFilter", &console,
                            &CmdEmdSetForbiddenNumbers<&RaceDesc::forbiddenClasses>);
    console.RegisterCommand("EMD_SetPlayerAllowedClassFilter", &console,
                            &CmdEmdSetAllowedNumbers<&RaceDesc::forbiddenClasses, kRaceClassCount>);
    console.RegisterCommand("EMD_SetPlayerForbiddenGroupFilter", &console,
                            &CmdEmdSetForbiddenNumbers<&RaceDesc::forbiddenGroups>);
    console.RegisterCommand("EMD_SetPlayerAllowedGroupFilter", &console,
                            &CmdEmdSetAllowedNumbers<&RaceDesc::forbiddenGroups, kRaceGroupCount>);
    console.RegisterCommand("EMD_ForceStartPosition", &console, &CmdEmdForceStartPosition);
    console.RegisterCommand("EMD_HideStartEnd", &console, &CmdEmdHideStartEnd);
    console.RegisterCommand("EMD_End", &console, &CmdEmdEnd);
    console.RegisterCommand("EMD_Save", &console, &CmdEmdSave);
    console.RegisterCommand("EMD_ExportVehicleName", &console, &CmdEmdExportVehicleName);
    console.RegisterCommand("1ST", &console, &CmdRaceEndPlace<1>);
    console.RegisterCommand("2ND", &console, &CmdRaceEndPlace<2>);
    console.RegisterCommand("3RD", &console, &CmdRaceEndPlace<3>);
    // Bound to the last place whatever the size of the field, so with 8 racers "4TH" ends the race
    // in eighth place, as lost.
    console.RegisterCommand("4TH", &console, &CmdRaceEndLast);
    console.RegisterCommand("NOTimeLimit", &console, &CmdNoTimeLimit);
}
