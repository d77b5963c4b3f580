/*
 * Console commands for network bots, time of day, world map exports, the fly-over video, vehicle
 * data and race sessions. Handlers read their words from the global console, where word 0 is the
 * command, and reach everything else through gData, whose members may be null. The map exports
 * share one path: ReadMapArea takes the area, MapSourceOf wraps the world and a writer stores the
 * result. The fly-over is the one command that keeps itself going, by posting its own next line.
 * Several handlers return true even when the object they act on is absent.
 */
#include "game/commands/ScriptInputCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/OutputTextFile.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/io/ReplaceWholeFile.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Float4.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/World_Z.h"
#include "game/commands/FlyVideoPath.h"
#include "game/commands/GenWorldMapExport.h"
#include "game/agents/LocalPlayer.h"
#include "game/level/ScriptManager_G.h"
#include "game/weather/WeatherClasses.h"
#include "net/ClientGame_G.h"
#include "net/ComNet_Z.h"
#include "net/NetworkGameSessionManager_G.h"
#include "worldgen/roads/RoadSystemImage.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Parameter indices start at the base, and each step of the first number moves on by one stride;
// CmdPutParameterVehicle does the sum.
constexpr int32_t kVehicleParameterStride = 678;
constexpr int32_t kVehicleParameterBase = 1000;
// The fly-over camera looks at a point this far ahead along the path, at its own height.
constexpr float kFlyVideoLookAhead = 1000.0f;

const Console_Z& InputCon()
{
    return *gData.console;
}

int32_t InputInt(int index)
{
    return InputCon().IntValue(index);
}

// Integers given as text ("port", "first", "count"), read as the C library reads them.
int32_t InputTextInt(int index)
{
    return static_cast<int32_t>(std::strtol(InputCon().Word(index), nullptr, 10));
}

// Accepts an optional sign and decimal digits, nothing else: "+7" gives 7, while "7a", "-" and an
// empty text are refused and leave out untouched.
bool ParseWholeInt(std::string_view text, int32_t& out)
{
    if (text.empty())
        return false;
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size())
        return false;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        // Capping after each digit keeps a long run of digits from overflowing: "99999999999" ends
        // as 1000000, which also fits the int32_t result.
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), 1000000);
    }
    out = static_cast<int32_t>(text[0] == '-' ? -value : value);
    return true;
}

// Connects one bot client: host (when it has two characters or more) and port, then the network
// manager's transport; on success the client joins the manager's list, logged in. The secret
// word goes to the client only, never to a log.
bool ConnectBot(const char* host, int32_t port, const char* name, const char* secret)
{
    // Callers check gData.netManager first, because it is used below without a test. The client is
    // owned here until it is moved into the manager, so a failed attach destroys it.
    auto client = std::make_unique<ClientGame_G>();
    client->SetServer(std::strlen(host) >= 2 ? host : "", static_cast<uint16_t>(port));
    auto* transport = dynamic_cast<ComNet_Z*>(gData.netTransport);
    if (transport == nullptr || !client->AttachTransport(*transport))
        return false;
    client->SetLogin(name, secret);
    gData.netManager->AddObject(std::move(client));
    return true;
}

bool CmdAddConnectionBot()
{
    const Console_Z& con = InputCon();
    if (gData.netManager == nullptr || con.WordCount() < 5)
        return false;
    return ConnectBot(con.Word(1), InputTextInt(2), con.Word(3), con.Word(4));
}

bool CmdAddConnectionNbBot()
{
    const Console_Z& con = InputCon();
    if (gData.netManager == nullptr || con.WordCount() < 6)
        return false;
    // Words 4 and 5 are the first number and how many bots to add; a count of 0 or less adds none
    // and succeeds.
    const int32_t first = InputTextInt(4);
    const int32_t count = InputTextInt(5);
    for (int32_t n = first; n < first + count; ++n) {
        char name[64];
        // The number is padded to four digits: prefix "bot", first 7 and count 3 give bot0007,
        // bot0008 and bot0009. Names are cut at 63 characters.
        std::snprintf(name, sizeof(name), "%s%04d", con.Word(3), n);
        // The first failure ends the run; bots connected before it stay in the manager's list.
        if (!ConnectBot(con.Word(1), InputTextInt(2), name, name))
            return false;
    }
    return true;
}

bool CmdForceDayTime()
{
    const Console_Z& con = InputCon();
    if (con.WordCount() > 2)
        return false;
    // No argument stores -1, the same value ForcedDayTimeOf gives for an hour it cannot read.
    WeatherManager_G::forcedDayTime = con.WordCount() == 2 ? ForcedDayTimeOf(con.Word(1)) : -1;
    return true;
}

bool CmdSwitchShortcutsDisplay()
{
    // Flips the lowest bit, so running the command twice restores the display setting.
    if (ScriptManager_G* module = gData.scriptManager)
        module->commands.shortcutsDisplay ^= 1;
    return true;
}

GenWorldTerrain_Z* FirstGeneratedWorld()
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
    return dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world));
}

// The exports read the first game's generated world; without one every point is bare ground.
GenWorldMapSource MapSourceOf(GenWorldTerrain_Z* world)
{
    // Without a world the source goes back with none of its functions assigned.
    GenWorldMapSource source;
    if (world == nullptr)
        return source;
    // The functions hold the bare world pointer, so the source must not outlive the world. The
    // second point handed over lies 100 units above the centre.
    source.requestAround = [world](const Vec3f& centre) {
        world->InitAroundCamera(centre, Vec3f{centre.x, centre.y + 100.0f, centre.z});
    };
    source.sample = [world](float x, float z, Float4& colour, float& water) {
        world->QueryGroundColourAndWater(Vec3f{x, 0.0f, z}, colour, water);
    };
    source.height = [world](float x, float z) { return world->ComputeTerrainAltitude(x, z); };
    return source;
}

// The optional area words: width, height, x0, z0, step x, step z; a size or step of 0 or less
// keeps its default. False (with a ">?" line) for an area whose pixels would pass the cap.
bool ReadMapArea(const char* command, GenWorldMapArea& area)
{
    // The words are positional, so a 0 holds the place of a size: "SaveGenWorldMap 512 0 -1000"
    // sets the width to 512, keeps the default height and puts x0 at -1000.
    const Console_Z& con = InputCon();
    if (con.WordCount() >= 2 && InputInt(1) > 0)
        area.width = InputInt(1);
    if (con.WordCount() >= 3 && InputInt(2) > 0)
        area.height = InputInt(2);
    // The origin has no "greater than 0" test, since 0 and negative coordinates are valid places.
    if (con.WordCount() >= 4)
        area.x0 = con.Value(3);
    if (con.WordCount() >= 5)
        area.z0 = con.Value(4);
    if (con.WordCount() >= 6 && con.Value(5) > 0.0f)
        area.stepX = con.Value(5);
    if (con.WordCount() >= 7 && con.Value(6) > 0.0f)
        area.stepZ = con.Value(6);
    // Four bytes per pixel, multiplied in 64 bits: 40000 x 40000 pixels make 6,400,000,000 bytes,
    // which 32 bits could not hold and which would otherwise slip under the cap.
    const uint64_t bytes = 4ull * static_cast<uint64_t>(area.width) * static_cast<uint64_t>(area.height);
    if (bytes > GenWorldMapArea::kMostPixelBytes) {
        LogF(kLogChannel, 0, ">? %s: %d x %d pixels is more than a map may hold", command, area.width, area.height);
        return false;
    }
    return true;
}

bool WriteMapImage(const std::string& name, const GenWorldMapArea& area, const GenWorldMapSource& source,
                   const char* command)
{
    std::string path;
    // The path is settled before the map is computed, so a refused name costs no sampling.
    if (!DbPath::MakeOutputPath(name, gData.paths[kPathOutput], path))
        return false;
    const std::vector<uint32_t> pixels = ComputeGenWorldMap(area, source);
    // 32 is the depth in bits, matching the uint32_t pixels.
    if (!Bitmap_Z::WriteTgaFile(path.c_str(), pixels.data(), static_cast<uint32_t>(area.width),
                                static_cast<uint32_t>(area.height), 32)) {
        LogF(kLogChannel, 0, ">? %s: cannot write %s", command, path.c_str());
        return false;
    }
    return true;
}

bool CmdSaveGenWorldMap()
{
    GenWorldMapArea area;
    if (!ReadMapArea("SaveGenWorldMap", area))
        return false;
    return WriteMapImage("GenWorldMap.tga", area, MapSourceOf(FirstGeneratedWorld()), "SaveGenWorldMap");
}

// The height grid goes to "GenWorldHeightMap.raw": width x height little-endian floats, rows of
// constant z, the first row at z0.
bool CmdSaveGenWorldHeightMap()
{
    GenWorldMapArea area;
    if (!ReadMapArea("SaveGenWorldHeightMap", area))
        return false;
    const std::vector<float> heights = ComputeGenWorldHeightMap(area, MapSourceOf(FirstGeneratedWorld()));
    std::vector<uint8_t> bytes(heights.size() * 4);
    for (size_t i = 0; i < heights.size(); ++i) {
        const uint32_t bits = std::bit_cast<uint32_t>(heights[i]);
        // Shifting the bytes out fixes the order in the file whatever the machine's own order is:
        // 1.0f has the bits 0x3F800000 and is stored as 00 00 80 3F.
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + static_cast<size_t>(b)] = static_cast<uint8_t>(bits >> (8 * b));
    }
    std::string path;
    if (!DbPath::MakeOutputPath("GenWorldHeightMap.raw", gData.paths[kPathOutput], path))
        return false;
    if (!ReplaceWholeFile(path, bytes)) {
        LogF(kLogChannel, 0, ">? SaveGenWorldHeightMap: %s", CannotWriteText(path).c_str());
        return false;
    }
    return true;
}

// Both ends are included: "SaveGenWorldMapTiles 3 5" writes tiles 3, 4 and 5. A last tile below
// the first writes nothing and succeeds.
bool CmdSaveGenWorldMapTiles()
{
    const int32_t first = InputInt(1);
    const int32_t last = InputInt(2);
    const GenWorldMapSource source = MapSourceOf(FirstGeneratedWorld());
    bool written = true;
    // The call stands left of the && so that a failed tile does not stop the ones after it; the
    // result is still false if one of them failed.
    for (int32_t tile = first; tile <= last; ++tile)
        written = WriteMapImage(MapTileName(tile), MapTileArea(tile), source, "SaveGenWorldMapTiles") && written;
    return written;
}

// Makes the same request as "RoadSystemImage" given the full size, and returns before a picture
// exists.
bool CmdSaveTheRoadsMap()
{
    roadimage::RequestRoadSystemImage(roadimage::kFullSize, gData.paths[kPathOutput]);
    return true;
}

// A fly-over frame first wakes the first game's players whose mover sleeps (a switch to the free
// camera or a cut-scene put them to sleep), unless the games are paused.
void RestartSleepingPlayers()
{
    GameManager_Z* games = gData.gameManager;
    // A paused manager is treated like a missing game, which leaves the players asleep.
    Game_Z* game = games != nullptr && games->pause == 0 ? games->GetGame(0) : nullptr;
    if (game == nullptr)
        return;
    for (int32_t slot = 0; slot < game->GetPlayerCount(); ++slot) {
        // A target that is not a Manipulator_Z is passed over, not restarted.
        const auto* mover = dynamic_cast<const Manipulator_Z*>(game->GetTarget(slot).Get());
        if (mover != nullptr && !mover->IsActive())
            game->RestartPlayer(slot);
    }
}

// The camera node of the first game's first viewport (viewport 0 without a game) stands at the
// frame's point and its camera looks along the path.
void PlaceFlyVideoCamera(const Vec3f& at, const Vec3f& direction)
{
    Renderer_Z* renderer = gData.renderer;
    const Game_Z* game = gData.gameManager != nullptr ? gData.gameManager->GetGame(0) : nullptr;
    // A negative first view also falls back to viewport 0. The upper bound is tested below, before
    // the viewport is fetched.
    const int32_t viewport = game != nullptr && game->GetFirstView() >= 0 ? game->GetFirstView() : 0;
    auto* node = renderer != nullptr && viewport < Renderer_Z::kViewportCount
                     ? dynamic_cast<Node_Z*>(renderer->GetViewport(viewport).camera.Get())
                     : nullptr;
    auto* camera = node != nullptr ? dynamic_cast<Camera_Z*>(node->object) : nullptr;
    if (camera == nullptr)
        return;
    // Updating the node aims its camera at the target point, so the target goes first.
    camera->SetTargetHandle(Handle_Z());
    camera->SetTargetPoint(at + direction * kFlyVideoLookAhead);
    node->SetPosition(at);
    node->Update();
}

// "MakeFlyVideo [n]": frame n of the fly-over. While the world still generates around the camera
// the same frame is posted again, so the capture waits over frames instead of sleeping; after the
// last frame nothing more is posted.
bool CmdMakeFlyVideo()
{
    const int32_t frame = InputCon().WordCount() >= 2 ? InputTextInt(1) : 0;
    ScriptManager_G* module = gData.scriptManager;
    GenWorldTerrain_Z* world = FirstGeneratedWorld();
    // A frame past the end changes nothing and posts nothing, which ends a run started with too
    // high a number.
    if (frame > FlyVideoPath::kLastFrame)
        return true;
    RestartSleepingPlayers();
    // Generation is asked for only at frame 0, around a ground point 1000 along the direction from
    // the start, with the start itself as the second point.
    if (frame == 0 && world != nullptr) {
        const Vec3f s = FlyVideoPath::Start();
        const Vec3f d = FlyVideoPath::Direction();
        world->RequestAroundCamera(Vec3f{s.x + d.x * 1000.0f, 0.0f, s.z + d.z * 1000.0f}, s);
    }
    if (world != nullptr && world->GenerationRequested()) {
        // Posting needs the script manager; without one the run stops here.
        if (module != nullptr)
            module->PostLine("MakeFlyVideo %d", frame);
        return true;
    }
    if (module != nullptr) {
        GameCommandState& state = module->commands;
        const Vec3f p = FlyVideoPath::PointOf(frame);
        // The height is computed from the one stored by the frame before, so it carries over
        // between separate runs of the command. Starting in the middle therefore begins with
        // whatever height was left there. Without a world each point counts as having no ground.
        state.flyVideoHeight = FlyVideoPath::CameraHeight(frame, state.flyVideoHeight, [world](const Vec3f& at) {
            return world != nullptr ? world->GetBaseFractal(at) : FlyVideoPath::kNoGround;
        });
        state.flyVideoCamera[0] = p.x;
        state.flyVideoCamera[1] = state.flyVideoHeight;
        state.flyVideoCamera[2] = p.z;
        const Vec3f d = FlyVideoPath::Direction();
        PlaceFlyVideoCamera(Vec3f{p.x, state.flyVideoHeight, p.z}, d);
        // The player rides just ahead of the camera, turned along the path.
        PlaceLocalPlayer(Vec3f{p.x + d.x * 5.0f, state.flyVideoHeight, p.z + d.z * 5.0f},
                         Quat::FromTwoVectors(Vec3f{0.0f, 0.0f, 1.0f}, d));
    }
    // Stays in force after the last frame; "ForceDayTime" without an argument sets it back to -1.
    WeatherManager_G::forcedDayTime = FlyVideoPath::DayTimeAt(FlyVideoPath::FractionOf(frame));
    std::string path;
    // Requested after the camera, the player and the time of day have been set for this frame.
    if (gData.renderer != nullptr &&
        DbPath::MakeOutputPath(FlyVideoPath::CaptureName(frame), gData.paths[kPathOutput], path))
        gData.renderer->RequestCapture(path.c_str());
    // One frame per command: frame 0 posts "MakeFlyVideo 1", and the last frame posts nothing.
    if (module != nullptr && frame < FlyVideoPath::kLastFrame)
        module->PostLine("MakeFlyVideo %d", frame + 1);
    return true;
}

// "PlayerVehicleStartSaveAnimation name rate": the first player's vehicle records its motion
// into a plain file of the output folder, as every file a console command writes.
bool CmdVehicleStartSaveAnimation()
{
    const Console_Z& con = InputCon();
    std::string path;
    // The name must pass the plain-name check before a path is built from it.
    if (con.WordCount() < 2 || !IsPlainOutputFileName(con.Word(1), "PlayerVehicleStartSaveAnimation") ||
        !DbPath::MakeOutputPath(con.Word(1), gData.paths[kPathOutput], path))
        return false;
    // Rounded to the nearest, halves upward; a rate that is not a number means the default.
    const double rate = con.WordCount() >= 3 ? static_cast<double>(con.Value(2)) : 0.0;
    // 29.5 becomes 30, 2.4 becomes 2 and -7 becomes -1. The clamp comes before the cast because
    // converting a double outside the int32_t range is undefined; an infinite rate becomes 0, as
    // if none was given.
    const double rounded = std::isfinite(rate) ? std::clamp(std::floor(rate + 0.5), -1.0, 1000000.0) : 0.0;
    return StartLocalPlayerPoseCapture(path.c_str(), static_cast<int32_t>(rounded));
}

bool CmdVehicleEndSaveAnimation()
{
    StopLocalPlayerPoseCapture();
    return true;
}

bool CmdPutParameterVehicle()
{
    ParameterStore* table = GetParameterStore();
    if (table == nullptr)
        return true;
    // First number 2 and second number 5 give 2 * 678 + 5 + 1000 = 2361.
    const int32_t index = InputInt(1) * kVehicleParameterStride + InputInt(2) + kVehicleParameterBase;
    // The fraction is dropped towards zero, so 3.9 becomes 3.0 and -3.9 becomes -3.0. The table
    // receives the bits of that float, not an integer of the same value.
    const float value = std::trunc(InputCon().Value(3));
    // Negative numbers can bring the index below 0; such a write is skipped and the command still
    // reports success.
    if (index >= 0)
        table->Put(index, std::bit_cast<uint32_t>(value));
    return true;
}

// The script manager keeps ownership; the pointer is null when it, or its session manager, does
// not exist.
NetworkGameSessionManager_G* Sessions()
{
    return gData.scriptManager != nullptr ? gData.scriptManager->sessionManager.get() : nullptr;
}

// State and argument are fixed at compile time, so one body serves several commands that take no
// words. The call passes them in the other order: <6, 3> becomes RequestState(1, 3, 6).
template <int32_t State, int32_t Argument>
bool CmdRequestSessionState()
{
    if (NetworkGameSessionManager_G* sessions = Sessions())
        sessions->RequestState(1, Argument, State);
    return true;
}

bool CmdStartRaceGameSession()
{
    // A missing or non-numeric word fails the command, while an absent session manager does not.
    if (InputCon().WordCount() < 2 || !InputCon().IsNumber(1))
        return false;
    // The typed number is rounded to the nearest integer, halves away from zero, and goes in as
    // the second value; the others are fixed. The list is positional, so its order matters.
    if (NetworkGameSessionManager_G* sessions = Sessions())
        sessions->CreateRaceSession({2, static_cast<int32_t>(std::lround(InputCon().Value(1))), 0, 0, 0, 0, 0, 1, -1,
                                     -1, -1, -1});
    return true;
}

bool CmdSearchRaceGameSession()
{
    if (NetworkGameSessionManager_G* sessions = Sessions())
        sessions->SearchRaceSessions({2, 0, 0, 0, 0, 0});
    return true;
}

bool CmdJoinRaceGameSession()
{
    if (InputCon().WordCount() < 2 || !InputCon().IsNumber(1))
        return false;
    // Rounded in the same way as for StartRaceGameSession: 1.6 asks for 2.
    if (NetworkGameSessionManager_G* sessions = Sessions())
        sessions->JoinFoundSession(static_cast<int32_t>(std::lround(InputCon().Value(1))));
    return true;
}

bool CmdEnterRaceGameSession()
{
    if (NetworkGameSessionManager_G* sessions = Sessions())
        sessions->EnterReadySession();
    return true;
}

} // namespace

// Gives seconds since midnight from "hours" or "hours.minutes", or -1 when the hours are not a
// whole number. The part after the dot is minutes, not a fraction: "14.30" gives 14 * 3600 + 30 *
// 60 = 52200, and "8.5" means five past eight, 29100.
int32_t ForcedDayTimeOf(std::string_view argument)
{
    const size_t dot = argument.find('.');
    int32_t hours = 0;
    // With no dot, find gives npos and substr takes the whole text as the hours.
    if (!ParseWholeInt(argument.substr(0, dot), hours))
        return -1;
    int32_t minutes = 0;
    // Minutes that are missing, unreadable or negative count as 0 and do not spoil the hours:
    // "14.x" gives 50400.
    if (dot == std::string_view::npos || !ParseWholeInt(argument.substr(dot + 1), minutes) || minutes < 0)
        minutes = 0;
    // Out-of-range parts are held at their limits, so "25.70" becomes 23:59, or 86340. The result
    // is never negative, which keeps -1 free to mean unreadable.
    return std::clamp(hours, 0, 23) * 3600 + std::min(minutes, 59) * 60;
}

void RegisterScriptInputCommands(Console_Z& console)
{
    console.RegisterCommand("AddConnectionBot", &console, &CmdAddConnectionBot);
    // The fourth argument of this command is a bot's secret word, hence the mark.
    console.MarkCommandSecret("AddConnectionBot");
    console.RegisterCommand("AddConnectionNbBot", &console, &CmdAddConnectionNbBot);
    console.RegisterCommand("ForceDayTime", &console, &CmdForceDayTime);
    console.RegisterCommand("SwitchShortcutsDisplay", &console, &CmdSwitchShortcutsDisplay);
    console.RegisterCommand("SaveGenWorldMap", &console, &CmdSaveGenWorldMap);
    console.RegisterCommand("SaveGenWorldHeightMap", &console, &CmdSaveGenWorldHeightMap);
    console.RegisterCommand("SaveGenWorldMapTiles", &console, &CmdSaveGenWorldMapTiles);
    console.RegisterCommand("MakeFlyVideo", &console, &CmdMakeFlyVideo);
    console.RegisterCommand("SaveTheRoadsMap", &console, &CmdSaveTheRoadsMap);
    console.RegisterCommand("PlayerVehicleStartSaveAnimation", &console, &CmdVehicleStartSaveAnimation);
    console.RegisterCommand("PlayerVehicleEndSaveAnimation", &console, &CmdVehicleEndSaveAnimation);
    console.RegisterCommand("PutParameterVehicle", &console, &CmdPutParameterVehicle);
    // The three free ride commands differ only in their template numbers; the first is the state,
    // the second the argument.
    console.RegisterCommand("JoinFreeRideGameSessionWithFriends", &console, &CmdRequestSessionState<6, 3>);
    console.RegisterCommand("JoinFreeRideGameSession", &console, &CmdRequestSessionState<6, 1>);
    console.RegisterCommand("StartFreeRideGameSession", &console, &CmdRequestSessionState<5, 0>);
    console.RegisterCommand("StartRaceGameSession", &console, &CmdStartRaceGameSession);
    console.RegisterCommand("EnterRaceGameSession", &console, &CmdEnterRaceGameSession);
    console.RegisterCommand("SEarchRaceGameSession", &console, &CmdSearchRaceGameSession);
    console.RegisterCommand("JoinRaceGameSession", &console, &CmdJoinRaceGameSession);
}
