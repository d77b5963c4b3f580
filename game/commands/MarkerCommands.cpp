/*
 * Holds the console handlers for the open world's markers, race recording, generated races, points
 * of interest, road editor and weather, and one function that binds them to their command names. A
 * handler takes no arguments: it reads its words from gData.console, where word 0 is the command
 * and word 1 its first argument. It then looks up the object it needs through gData and passes the
 * values on. Nothing is kept here between calls; the state lives in the marker pool, the visible
 * object manager, the script manager, the weather manager and the generated world. The bool a
 * handler returns is the command's answer.
 */
#include "game/commands/MarkerCommands.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/OutputTextFile.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/world/World_Z.h"
#include "engine/io/ReplaceWholeFile.h"
#include "game/gps/DiscoveryPointVisibleObject.h"
#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/gps/MarkerVisibleObject.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/agents/LocalPlayer.h"
#include "game/career/HubInfo.h"
#include "engine/text/TextTable.h"
#include "game/commands/GpsCommands.h"
#include "game/gps/RaceListExports.h"
#include "game/level/LevelRaceList.h"
#include "game/commands/RaceGenerationCommands.h"
#include "game/level/ScriptManager_G.h"
#include "game/weather/WeatherClasses.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The words belong to the line now being run, so a handler must run from gData.console itself. The
// pointer is not tested here, which makes a set gData.console a precondition of every handler that
// reads words.
const Console_Z& MarkerCon()
{
    return *gData.console;
}

// Null when there is no script manager, or when the slot holds no object of this class:
// dynamic_cast gives null for a null pointer as well as for a wrong type, so callers need one test
// only.
VisibleObjectMgr_G* MarkerVisibleObjects()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr
               ? dynamic_cast<VisibleObjectMgr_G*>(module->GetWorldManager(WorldManagerSlot::VisibleObjects).Get())
               : nullptr;
}

// Looked up again by each command instead of being stored, so no handler keeps a pointer to a pool
// from an earlier world. A result that is not null also proves that MarkerVisibleObjects() is not
// null, which CmdEndRaceRecord relies on.
MarkerVisibleObject* Markers()
{
    VisibleObjectMgr_G* visible = MarkerVisibleObjects();
    return visible != nullptr ? visible->markers : nullptr;
}

int32_t MarkerInt(int index)
{
    return MarkerCon().IntValue(index);
}

// The host path of a file the marker commands write or read: a plain name in the output folder.
bool MarkerFilePath(const char* name, const char* command, std::string& hostPath)
{
    // The name check comes first and short-circuits, so a refused name never reaches the path
    // building and hostPath stays as the caller made it.
    return IsPlainOutputFileName(name, command) &&
           DbPath::MakeOutputPath(name, gData.paths[kPathOutput], hostPath);
}

// "ADdMarKer [name [number]]": files a marker with the local player's position and rotation. The
// answer is false when there is no pool, when the name is taken or when the pool is full.
bool CmdAddMarker()
{
    MarkerVisibleObject* markers = Markers();
    const Console_Z& con = MarkerCon();
    if (markers == nullptr)
        return false;
    // Without a name the marker is called after the number of markers so far: with three in the
    // pool it becomes "Marker3".
    std::string name = con.WordCount() >= 2 ? con.Word(1) : "Marker" + std::to_string(markers->Count());
    // Names must stay unique, because ReMoveMarKer finds its marker by name.
    if (markers->Find(name) != nullptr)
        return false;
    Quat rotation;
    GetLocalPlayerNodeRotation(rotation);
    MarkerVisibleObject::Marker* marker = markers->Add(name, GetLocalPlayerPosition(), rotation);
    if (marker == nullptr) {
        LogF(kLogChannel, 0, ">? ADdMarKer: the marker pool is full");
        return false;
    }
    // The number is written only when the line gives one; otherwise the marker keeps what Add set.
    if (con.WordCount() >= 3)
        marker->number = MarkerInt(2);
    return true;
}

// "ReMoveMarKer [name | negative number]": the bare command empties the pool, a negative number
// takes away the last marker, and anything else is looked up as a name.
bool CmdRemoveMarker()
{
    MarkerVisibleObject* markers = Markers();
    const Console_Z& con = MarkerCon();
    if (markers == nullptr)
        return false;
    if (con.WordCount() < 2) {
        markers->RemoveAll();
        return true;
    }
    // Only negative numbers have the special meaning. "ReMoveMarKer -1" removes the last marker,
    // while "ReMoveMarKer 3" goes on to look for a marker named "3".
    if (con.IsNumber(1) && con.Value(1) < 0.0f) {
        markers->Remove(markers->Last());
        return true;
    }
    MarkerVisibleObject::Marker* marker = markers->Find(con.Word(1));
    if (marker == nullptr)
        return false;
    // Find gives a marker but Remove wants its slot, so the slot is worked out from the marker
    // first.
    markers->Remove(markers->SlotOf(*marker));
    return true;
}

bool CmdSaveMarker()
{
    const MarkerVisibleObject* markers = Markers();
    std::string path;
    // The order of the tests matters: the word count is checked before word 1 is used as a file
    // name, and path is filled only when all three tests pass.
    if (markers == nullptr || MarkerCon().WordCount() < 2 || !MarkerFilePath(MarkerCon().Word(1), "SaveMarKer", path))
        return false;
    if (!ReplaceWholeFile(path, markers->WriteFile())) {
        LogF(kLogChannel, 0, ">? SaveMarKer: %s", CannotWriteText(path).c_str());
        return false;
    }
    return true;
}

bool CmdLoadMarker()
{
    MarkerVisibleObject* markers = Markers();
    std::string path;
    if (markers == nullptr || MarkerCon().WordCount() < 2 || !MarkerFilePath(MarkerCon().Word(1), "LoadMarKer", path))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogF(kLogChannel, 0, ">? LoadMarKer: cannot open %s", path.c_str());
        return false;
    }
    // No marker file is longer than a full pool's; a longer one is refused before it is read.
    constexpr size_t kMostBytes = 4 + MarkerVisibleObject::kFileRecordBytes * MarkerVisibleObject::kPoolSlots;
    // The buffer is one byte longer than the largest valid file. A file that is too long therefore
    // fills kMostBytes + 1 bytes, which ReadFile can tell from a full pool's file, and the rest of
    // it is never loaded.
    std::vector<uint8_t> bytes(kMostBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer ends the read early; gcount still gives the bytes that
    // arrived, and cutting the vector to it keeps the zero filling from being taken for file data.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return markers->ReadFile(bytes, path.c_str());
}

// Builds two lines of text for each marker, position and then rotation, for LiSTMarKer to write.
std::string MarkerListText(const MarkerVisibleObject& markers)
{
    std::string text;
    char line[256];
    int n = 1;
    // Markers are chained by slot number, and slot 0 means the end of the chain. The walk starts
    // at the last marker and follows previous, so number 1 in the list is the last marker and not
    // the first. An empty pool gives an empty text.
    for (uint16_t slot = markers.Last(); slot != 0; slot = markers.At(slot).previous, ++n) {
        const MarkerVisibleObject::Marker& m = markers.At(slot);
        // snprintf holds the line to the buffer, so a long name shortens the text and cannot
        // overrun it.
        std::snprintf(line, sizeof(line), "%d:%s = x:%f  y:%f z:%f\n", n, m.name, static_cast<double>(m.position.x),
                      static_cast<double>(m.position.y), static_cast<double>(m.position.z));
        text += line;
        std::snprintf(line, sizeof(line), "rx:%f  ry:%f rz:%f rw:%f\n", static_cast<double>(m.rotation.x),
                      static_cast<double>(m.rotation.y), static_cast<double>(m.rotation.z),
                      static_cast<double>(m.rotation.w));
        text += line;
    }
    return text;
}

// Without a name the markers' axes are a debug view that comes with the debug drawing; with one
// the list goes to the file.
bool CmdListMarker()
{
    const MarkerVisibleObject* markers = Markers();
    if (markers == nullptr)
        return false;
    if (MarkerCon().WordCount() < 2)
        return true;
    const char* name = MarkerCon().Word(1);
    return IsPlainOutputFileName(name, "LiSTMarKer") &&
           WriteOutputTextFile(name, gData.paths[kPathOutput], MarkerListText(*markers), "LiSTMarKer");
}

// Answers true even when there is no pool to toggle.
bool CmdChronoMarker()
{
    if (MarkerVisibleObject* markers = Markers())
        markers->ToggleChronometer();
    return true;
}

// The recording is given the race editor's own race list, the one EMD_Save writes out, so recorded
// and scripted races share one store.
bool CmdBeginRaceRecord()
{
    MarkerVisibleObject* markers = Markers();
    if (markers == nullptr || gData.scriptManager == nullptr)
        return true;
    const char* name = MarkerCon().WordCount() >= 2 ? MarkerCon().Word(1) : "unnamed edit race";
    markers->BeginRaceRecord(name, gData.scriptManager->raceEditor.races);
    return true;
}

// The recorded race joins the running race list at once (its start gate shows from the next
// frame); the scripted descriptions are saved.
bool CmdEndRaceRecord()
{
    MarkerVisibleObject* markers = Markers();
    ScriptManager_G* module = gData.scriptManager;
    if (markers == nullptr || module == nullptr)
        return true;
    // MarkerVisibleObjects() needs no test of its own here: markers was reached through it a few
    // lines above.
    markers->EndRaceRecord(MarkerVisibleObjects()->generatedRaces);
    // Posted after the recording has ended, so that the save finds the finished race. The line has
    // no file name, so EMD_Save uses its default one.
    module->PostLine("EMD_Save");
    return true;
}

// "RemoveGeneratedMission number...": adds race numbers to the list of races to leave out. A line
// without numbers answers false, but a missing manager answers true.
bool CmdRemoveGeneratedMission()
{
    VisibleObjectMgr_G* visible = MarkerVisibleObjects();
    const Console_Z& con = MarkerCon();
    if (con.WordCount() < 2)
        return false;
    if (visible == nullptr)
        return true;
    for (int i = 1; i < con.WordCount(); ++i) {
        const int32_t number = MarkerInt(i);
        // A number is stored once however often it is given: "RemoveGeneratedMission 5 5 7" on an
        // empty list leaves 5 and 7. Nothing here takes a number out again.
        if (std::find(visible->leftOutRaces.begin(), visible->leftOutRaces.end(), number) == visible->leftOutRaces.end())
            visible->leftOutRaces.push_back(number);
    }
    return true;
}

// One body for the eight road commands. It edits no road itself: it leaves the mode and its
// arguments in the script manager's command state. Mode is a template argument, so if constexpr
// compiles each command with only the fields it uses, and fields a mode does not set keep their
// values from earlier commands.
template <int32_t Mode>
bool CmdRoadEditor()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    GameCommandState& state = module->commands;
    const Console_Z& con = MarkerCon();
    state.roadEditorMode = Mode;
    if constexpr (Mode == 1 || Mode == 2)
        std::snprintf(state.roadEditorFile, sizeof(state.roadEditorFile), "%s", con.Word(1));
    // Type -1 stands for "no type given". Only mode 5 also takes a value, 1.0 by default, so
    // "EditMakeRoad 2" stores type 2 and value 1.0, and "EditTypeRoad 2" leaves the stored value
    // alone.
    if constexpr (Mode == 5 || Mode == 6)
        state.roadEditorType = con.WordCount() >= 2 ? MarkerInt(1) : -1;
    if constexpr (Mode == 5)
        state.roadEditorValue = con.WordCount() >= 3 ? con.Value(2) : 1.0f;
    return true;
}

WeatherManager_G* WorldWeather()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr
               ? dynamic_cast<WeatherManager_G*>(module->GetWorldManager(WorldManagerSlot::Weather).Get())
               : nullptr;
}

// "TestWeatherScenario [flags]": unpacks one number into time of day, rain, snow and fog
// overrides. A part whose bits are not set gets no override.
bool CmdTestWeatherScenario()
{
    WeatherManager_G* weather = WorldWeather();
    if (weather == nullptr)
        return false;
    // Clearing comes first, so each scenario starts from no overrides and the bare command serves
    // as a reset.
    weather->ClearOverrides();
    if (MarkerCon().WordCount() < 2)
        return true;
    // The two on/off values are rain and snow, the level is the fog.
    const uint32_t flags = static_cast<uint32_t>(MarkerInt(1));
    // Bit 0x2 switches the time on and bits 0x4 and 0x8 pick one of four. Flags 0x6 give (0x4 >>
    // 2) = 1 and so 0.458; flags 0xA give 2 and so 0.6667. Two bits can't pass index 3, so the
    // table needs no range check.
    if ((flags & 0x2u) != 0) {
        constexpr float kDayFractions[4] = {0.292f, 0.458f, 0.6667f, 0.9f};
        weather->ForceValue(WeatherManager_G::kForceTime, kDayFractions[(flags & 0xCu) >> 2]);
    }
    // Bit 0x800 must be set for either rain or snow to be looked at. Each has a pair of bits, the
    // lower for on and the higher for off: 0x880 forces rain to 1, 0x900 forces it to 0, and 0x800
    // alone forces neither. With both bits of a pair set, on wins.
    if ((flags & 0x800u) != 0) {
        if ((flags & 0x180u) != 0)
            weather->ForceValue(WeatherManager_G::kForceRain, (flags & 0x80u) != 0 ? 1.0f : 0.0f);
        if ((flags & 0x600u) != 0)
            weather->ForceValue(WeatherManager_G::kForceSnow, (flags & 0x200u) != 0 ? 1.0f : 0.0f);
    }
    // Works like the time: bit 0x10000 switches the fog on and the two bits from 0x1000 pick its
    // level, so 0x12000 gives index 2 and a level of 0.66.
    if ((flags & 0x10000u) != 0) {
        constexpr float kLevels[4] = {0.0f, 0.33f, 0.66f, 1.0f};
        weather->ForceValue(WeatherManager_G::kForceFog, kLevels[(flags & 0x3000u) >> 12]);
    }
    return true;
}

// "ForceWeather tornado x0 z0 x1 z1 [pingpong]": a forced route from (x0, z0) to (x1, z1), whose
// tornado comes at the next weather update.
bool ForceTornadoRoute(const Console_Z& con, WeatherManager_G* weather)
{
    // Word 0 is the command, word 1 "tornado", words 2 to 5 the coordinates and word 6 the option.
    // Seven words with any other last word leave numbers false, so the usage line is shown and the
    // word is not silently dropped.
    const bool pingPong = con.WordCount() == 7 && EqualsIgnoringCase(con.Word(6), "pingpong");
    bool numbers = con.WordCount() == 6 || pingPong;
    for (int32_t i = 2; numbers && i < 6; ++i)
        numbers = con.IsNumber(i);
    if (!numbers) {
        LogF(kLogChannel, 0, ">? ForceWeather tornado X0 Z0 X1 Z1 [pingpong]");
        return false;
    }
    // Tested after the syntax, so a mistyped line shows its usage even where there is no weather
    // manager.
    if (weather == nullptr)
        return false;
    // The console gives x and z only; both ends of the route get height 0.
    weather->AddForcedRoute(Vec3f(con.Value(2), 0.0f, con.Value(3)), Vec3f(con.Value(4), 0.0f, con.Value(5)),
                            pingPong);
    return true;
}

// "ForceWeather name value" sets one override as the race options do; "ForceWeather none" clears
// them all.
bool CmdForceWeather()
{
    struct Name {
        const char* word;
        WeatherManager_G::Override which;
    };
    static constexpr Name kNames[] = {
        {"time", WeatherManager_G::kForceTime}, {"wind", WeatherManager_G::kForceWind},
        {"cloud", WeatherManager_G::kForceCloud}, {"rain", WeatherManager_G::kForceRain},
        {"snow", WeatherManager_G::kForceSnow}, {"fog", WeatherManager_G::kForceFog},
        {"sand", WeatherManager_G::kForceSand},
    };
    const Console_Z& con = MarkerCon();
    WeatherManager_G* weather = WorldWeather();
    // "none" counts only as the sole argument; with a further word the line falls through to the
    // name table, which has no such entry, and ends at the usage text.
    if (con.WordCount() == 2 && EqualsIgnoringCase(con.Word(1), "none")) {
        if (weather != nullptr)
            weather->ClearOverrides();
        return weather != nullptr;
    }
    // Handled before the table because a tornado line has six or seven words, while a named
    // override has exactly three.
    if (con.WordCount() >= 2 && EqualsIgnoringCase(con.Word(1), "tornado"))
        return ForceTornadoRoute(con, weather);
    const Name* name = nullptr;
    // name stays null unless the line has exactly three words and the first argument is in the
    // table. "ForceWeather rain 0.5" picks the rain entry and forces 0.5; "ForceWeather rain"
    // picks nothing and prints the usage.
    for (const Name& candidate : kNames)
        name = con.WordCount() == 3 && EqualsIgnoringCase(con.Word(1), candidate.word) ? &candidate : name;
    if (name == nullptr || !con.IsNumber(2)) {
        LogF(kLogChannel, 0, ">? ForceWeather time|wind|cloud|rain|snow|fog|sand VALUE, ForceWeather tornado X0 Z0 X1 Z1 "
                             "[pingpong], or ForceWeather none");
        return false;
    }
    if (weather == nullptr)
        return false;
    // Unlike TestWeatherScenario, this does not call ClearOverrides first, so several lines can
    // build up a set of overrides.
    weather->ForceValue(name->which, con.Value(2));
    return true;
}

// The vehicle manager's first vehicle comes with the vehicles; until then there is none.
bool CmdAverageSpeed()
{
    return false;
}

// The race statistics, the generated points of interest and the park file come with their own
// work; until then these commands have nothing to build or read.
bool MarkerGenerationTrue()
{
    return true;
}

// "BuildMissionList": the running race list is built again, keeping the generated descriptions.
bool CmdBuildMissionList()
{
    VisibleObjectMgr_G* visible = MarkerVisibleObjects();
    if (visible != nullptr && gData.scriptManager != nullptr)
        BuildLevelRaceList(*gData.scriptManager, *visible, false);
    return true;
}

// "SaVeBasegeneratedMission name": the race list as text, a race a line, into the output folder.
bool CmdSaveBaseGeneratedMission()
{
    const VisibleObjectMgr_G* visible = MarkerVisibleObjects();
    const char* name = MarkerCon().WordCount() >= 2 ? MarkerCon().Word(1) : nullptr;
    if (name == nullptr || !IsPlainOutputFileName(name, "SaVeBasegeneratedMission"))
        return false;
    // Without a manager or a race list an empty text is written, so the answer reports the writing
    // and not whether there were races.
    const std::vector<MissionInfo>* races = visible != nullptr ? visible->RaceList() : nullptr;
    return WriteOutputTextFile(name, gData.paths[kPathOutput],
                               races != nullptr ? RaceListText(*races, gTextTable) : std::string(),
                               "SaVeBasegeneratedMission");
}

// "DeBuGGPS": true only with more than 530 generated races and a planned route.
bool CmdDebugGps()
{
    return DebugGpsRoute();
}

// "ADdNewItem object": a node of the named object at the player.
bool CmdAddNewItem()
{
    return MarkerCon().WordCount() >= 2 && AddNewItemAtPlayer(MarkerCon().Word(1));
}

// "GeneratePointOfInterest": the discovery points are filed again from the world's list.
bool CmdGeneratePointOfInterest()
{
    // Does the same rebuild as AddPointOfInterestFlush but answers true even when there is no
    // container.
    VisibleObjectMgr_G* visible = MarkerVisibleObjects();
    if (visible != nullptr && visible->discoveryPoints != nullptr)
        visible->discoveryPoints->Rebuild();
    return true;
}

// "AddPointOfInterestFlush": the points the script added are filed; false without a container.
bool CmdAddPointOfInterestFlush()
{
    VisibleObjectMgr_G* visible = MarkerVisibleObjects();
    if (visible == nullptr || visible->discoveryPoints == nullptr)
        return false;
    visible->discoveryPoints->Rebuild();
    return true;
}

// Follows the first game to its world and gives null if there is no game manager or no game, or if
// the world is not of the generated terrain class.
GenWorldTerrain_Z* MarkerGeneratedWorld()
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
    return dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world));
}

// A word's number rounded half up, held to the 32-bit range.
int32_t MarkerRounded(int index)
{
    const float rounded = std::trunc(MarkerCon().Value(index) + 0.5f);
    // Written as a negated comparison so that NaN lands here too: NaN < 0 is false, so it becomes
    // 0, while -3e9 becomes INT32_MIN. Casting either straight to int32_t would be undefined
    // behaviour.
    if (!(rounded > -2147483648.0f))
        return rounded < 0.0f ? INT32_MIN : 0;
    // 2147483648.0f is the first float above the range, because INT32_MAX itself has no exact
    // float; from there upwards the result is held at INT32_MAX.
    return rounded >= 2147483648.0f ? INT32_MAX : static_cast<int32_t>(rounded);
}

// "AddTypePointOfInterest kind hub number a b name [hub name]": a teleport ("Teleport") or
// viewpoint ("VP") point appended to the first game's generated world. Its hub number is that of
// the hub named last (-1 without one); a viewpoint with a hub word other than "NONE" takes the
// number word as its hub number and its own number.
bool CmdAddTypePointOfInterest()
{
    const Console_Z& con = MarkerCon();
    const ClassManager_Z* classes = gData.classManager;
    GenWorldTerrain_Z* generated = MarkerGeneratedWorld();
    // Nothing is added while the class manager is writing a big file, without a generated world,
    // or with fewer than the six required arguments.
    if ((classes != nullptr && classes->IsBigFileWrite()) || generated == nullptr || con.WordCount() < 7)
        return false;
    GenWorldTerrain_Z::PointOfInterest point;
    const HubInfo* hub = con.WordCount() >= 8 ? HubInfo::FindHubByName(con.Word(7)) : nullptr;
    point.hubNumber = hub != nullptr ? hub->number : -1;
    point.number = -1;
    // Copied into a std::string so that == compares the text and not pointers. The kinds are
    // case-sensitive, unlike the "NONE" word below.
    const std::string kind = con.Word(1);
    if (kind == "Teleport") {
        point.kind = GenWorldTerrain_Z::PointOfInterest::kTeleport;
    } else if (kind == "VP") {
        point.kind = GenWorldTerrain_Z::PointOfInterest::kViewpoint;
        // "AddTypePointOfInterest VP Hub1 12.4 100 200 Peak" passes this test, so the number word
        // becomes trunc(12.9) = 12 and fills hubNumber, number and saveKey, replacing any hub
        // number found by name. With "NONE" the number stays -1 and the hub named last still
        // counts.
        if (!EqualsIgnoringCase(con.Word(2), "NONE")) {
            point.hubNumber = MarkerRounded(3);
            point.number = point.hubNumber;
            // The hub's vista entry that touching the point discovers.
            point.saveKey = point.number;
        }
    } else {
        MessageBoxF(0, "AddTypePointOfInterest", "AddTypePointOfInterest inconnu %s", kind.c_str());
    }
    point.values[0] = con.Value(4);
    point.values[1] = con.Value(5);
    const char* name = con.Word(6);
    // The test is >= because a name as long as the buffer leaves no room for its end mark.
    if (std::strlen(name) >= sizeof(point.data))
        MessageBoxF(0, "AddTypePointOfInterest", "AddTypePointOfInterest nom trop long %s", name);
    // A longer name is cut to sizeof(data) - 1 bytes. The end mark is not copied: the bytes after
    // the name stay as the newly made point had them.
    std::memcpy(point.data, name, std::min(std::strlen(name), sizeof(point.data) - 1));
    generated->AddPointOfInterest(point);
    return true;
}

} // namespace

// Two of the names share MarkerGenerationTrue and two share CmdAverageSpeed, so a change to either
// handler changes both of its commands.
void RegisterMarkerCommands(Console_Z& console)
{
    console.RegisterCommand("ADdMarKer", &console, &CmdAddMarker);
    console.RegisterCommand("ReMoveMarKer", &console, &CmdRemoveMarker);
    console.RegisterCommand("SaveMarKer", &console, &CmdSaveMarker);
    console.RegisterCommand("LoadMarKer", &console, &CmdLoadMarker);
    console.RegisterCommand("LiSTMarKer", &console, &CmdListMarker);
    console.RegisterCommand("ChronoMarKer", &console, &CmdChronoMarker);
    console.RegisterCommand("MissionStatisTicS", &console, &MarkerGenerationTrue);
    console.RegisterCommand("ActivateAverageSpeed", &console, &CmdAverageSpeed);
    console.RegisterCommand("ResetAverageSpeed", &console, &CmdAverageSpeed);
    console.RegisterCommand("BeginRaceRecord", &console, &CmdBeginRaceRecord);
    console.RegisterCommand("EndRaceRecord", &console, &CmdEndRaceRecord);
    console.RegisterCommand("BuildMissionList", &console, &CmdBuildMissionList);
    RegisterRaceGenerationCommands(console);
    console.RegisterCommand("SaVeBasegeneratedMission", &console, &CmdSaveBaseGeneratedMission);
    console.RegisterCommand("GeneratePointOfInterest", &console, &CmdGeneratePointOfInterest);
    console.RegisterCommand("LoadATVFile", &console, &MarkerGenerationTrue);
    console.RegisterCommand("RemoveGeneratedMission", &console, &CmdRemoveGeneratedMission);
    console.RegisterCommand("DeBuGGPS", &console, &CmdDebugGps);
    console.RegisterCommand("AddPointOfInterestFlush", &console, &CmdAddPointOfInterestFlush);
    console.RegisterCommand("ADdNewItem", &console, &CmdAddNewItem);
    console.RegisterCommand("AddTypePointOfInterest", &console, &CmdAddTypePointOfInterest);
    // The template argument is the number stored in roadEditorMode. Whatever reads that field
    // depends on it, so the numbers must not be shuffled.
    console.RegisterCommand("LoadRoadFile", &console, &CmdRoadEditor<1>);
    console.RegisterCommand("SaveRoadFile", &console, &CmdRoadEditor<2>);
    console.RegisterCommand("EditDeleteRoad", &console, &CmdRoadEditor<3>);
    console.RegisterCommand("EditStartRoad", &console, &CmdRoadEditor<4>);
    console.RegisterCommand("EditMakeRoad", &console, &CmdRoadEditor<5>);
    console.RegisterCommand("EditTypeRoad", &console, &CmdRoadEditor<6>);
    console.RegisterCommand("EditLinkRoad", &console, &CmdRoadEditor<7>);
    console.RegisterCommand("EditCutRoad", &console, &CmdRoadEditor<8>);
    console.RegisterCommand("TestWeatherScenario", &console, &CmdTestWeatherScenario);
    console.RegisterCommand("ForceWeather", &console, &CmdForceWeather);
}
