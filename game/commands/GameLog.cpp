/*
 * Turns the state of the running game into plain text and writes it to a file in the output
 * folder, on the commands "WriteGameLog" and "WriteDecorLog". GameLogText passes one growing
 * string through a chain of functions that add their lines at its end, so the order of the calls
 * is the order of the sections. The functions only hold handles and resolve them at the time of
 * the call, so an absent object shows as "none", "missing" or "?", or leaves its lines out. The
 * decor log takes a second path: it reads the generation thread's data while that thread's steps
 * are held, then asks the main thread's context about the same camera point. Both commands check
 * the file name before they gather any text.
 */
#include "game/commands/GameLog.h"

#include "engine/agents/CameraAgent_Z.h"

#include "game/commands/GameLogItems.h"

#include "game/agents/GameParticleMgr_G.h"
#include "game/agents/LocalPlayer.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "game/weather/WeatherClasses.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/io/OutputTextFile.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/play/PhysicWorld_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/PhysicObj_Z.h"
#include "engine/world/WorldRef_Z.h"
#include "engine/world/Omni_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/EnemyGenerator_G.h"
#include "game/ai/AIDriverReport.h"
#include "game/ai/AiClasses.h"
#include "game/career/CareerClasses.h"
#include "game/level/FadeManager_G.h"
#include "game/commands/GameLogCareer.h"
#include "game/commands/GameLogDecorItems.h"
#include "game/commands/GameLogWeather.h"
#include "game/commands/VehicleDebugCommands.h"
#include "game/commands/GpsCommands.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/LevelManipulator_G.h"
#include "game/level/LogicAgent_G.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ModuleClasses.h"
#include "game/cutscene/RtcScriptAgent_G.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/PlayerActions.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "game/player/CreatureMoverLog.h"
#include "worldgen/decor/DecorLog.h"
#include "worldgen/decor/MeshRules.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Goes from the handle to its entry in the class manager, and from the entry's class index to the
// class record. Each step is tested before the next, so a missing class manager, an unknown handle
// or an unknown class index gives "?" and the result can go straight into a format string. The
// caller doesn't own the returned text.
const char* ClassNameOfObject(Handle_Z handle)
{
    const ClassManager_Z* classes = gData.classManager;
    const HandleManager_Z::Entry* entry = classes != nullptr ? classes->FindEntry(handle) : nullptr;
    const ClassManager_Z::ClassRecord* record = entry != nullptr ? classes->GetClass(entry->classIndex) : nullptr;
    return record != nullptr ? record->name : "?";
}

// "active" or "idle" for a live manipulator, "object" for another live object, "missing" for a
// handle that no longer resolves.
const char* ActivityOf(Handle_Z handle)
{
    // The null test has to come before the cast: a dynamic_cast of a null pointer also gives null,
    // so without it a dead handle would be reported as "object" instead of "missing".
    BaseObject_Z* object = handle.Get();
    if (object == nullptr)
        return "missing";
    const auto* manipulator = dynamic_cast<const Manipulator_Z*>(object);
    if (manipulator == nullptr)
        return "object";
    return manipulator->IsActive() ? "active" : "idle";
}

// Writes the manager slots first, then what hangs on the level agent. The function leaves at the
// first missing link, after a line that names it, so a log that stops at "level agent missing" has
// no fade, teleport or save lines either.
void AppendGameManagers(std::string& text, const ScriptManager_G& module)
{
    text += "game managers\n";
    // Walks the slot numbers, not the managers present, so an empty slot keeps its line with the
    // expected class name and "missing". The index printed is the value of the GameManagerSlot
    // enumerator.
    for (int32_t i = 0; i < kGameManagerCount; ++i) {
        const auto slot = static_cast<GameManagerSlot>(i);
        AppendFormat(text, "  %d %s %s\n", i, GameManagerClassName(slot), ActivityOf(module.GetGameManager(slot)));
    }
    const auto* level = dynamic_cast<const LevelAgent_G*>(module.GetLevelAgent().Get());
    if (level == nullptr) {
        text += "level agent missing\n";
        return;
    }
    AppendFormat(text, "level agent clock %.3f level %d pending %d texts %u suspended %d pausable %d\n",
            static_cast<double>(level->clock), level->levelIndex, level->pendingLevel, level->KeyedTexts().GetCount(),
            IsGameplaySuspended(level) ? 1 : 0, IsGamePausable() ? 1 : 0);
    if (const auto* fade = module.GameManagerAs<FadeManager_G>(GameManagerSlot::Fade))
        AppendFormat(text, "fade countdown %.3f\n", static_cast<double>(fade->countdown));
    // The rest of the section needs the level manipulator. The dummy and yurn lines further down
    // read only the module's commands, yet they too are left out when the manipulator is missing.
    const LevelManipulator_G* manipulator = level->GetManipulator();
    if (manipulator == nullptr) {
        text += "level manipulator missing\n";
        return;
    }
    AppendFormat(text, "teleport state %d frames %d quick %u near %u pending %u lines %d\n", manipulator->teleportState,
            manipulator->GetTeleportFrames(), manipulator->quickTeleport, manipulator->nearTeleport,
            manipulator->requestPending, manipulator->GetTeleportLineCount());
    const TeleportRequest& request = manipulator->ownRequest;
    AppendFormat(text, "teleport request %.2f %.2f heading %.4f\n", static_cast<double>(request.targetX),
            static_cast<double>(request.targetZ), static_cast<double>(request.heading));
    for (int32_t i = 0; i < manipulator->GetTeleportLineCount(); ++i)
        AppendFormat(text, "  after teleport %s\n", manipulator->GetTeleportLine(i));
    AppendFormat(text, "teleport dummy %d name %s\n", module.commands.teleportDummyNumber,
            module.commands.teleportDummyName);
    AppendFormat(text, "yurns %d\n", module.commands.yurnBalance);
    AppendFormat(text, "save current %d queued %u\n",
        manipulator->GetCurrentSave(), manipulator->SaveQueue().GetCount());
    // Two casts lead from the entry to a name: the handle must resolve to a Node_Z, and that
    // node's object must be a WorldRef_Z. If either fails the name is "?", but distance and ran
    // are still printed because they are kept in the entry itself.
    for (const ProximityScript& entry : manipulator->ProximityScripts())
    {
        const auto* node = dynamic_cast<const Node_Z*>(entry.node.Get());
        const auto* reference = node != nullptr ? dynamic_cast<const WorldRef_Z*>(node->object) : nullptr;
        AppendFormat(text, "  world reference %s distance %.1f ran %u\n",
                reference != nullptr ? reference->name.c_str() : "?", static_cast<double>(entry.distance), entry.ran);
    }
}

// Starts from the games and looks up the logic agent by the game's handle as its owner. A game
// without such an agent gives no line, so the printed index can jump: with two games where only
// the second has an agent, the only line says game 1.
void AppendLogicAgents(std::string& text, const ScriptManager_G& module)
{
    const GameManager_Z* games = gData.gameManager;
    const int32_t count = games != nullptr ? games->GetGameCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const Game_Z* game = games->GetGame(i);
        const auto* logic =
            game != nullptr ? dynamic_cast<const LogicAgent_G*>(module.FindAgentByOwner(game->GetHandle()).Get())
                            : nullptr;
        if (logic == nullptr)
            continue;
        // A logic agent may have no menu manager; the line then shows menu 0 and kind -1, so the
        // -1 is what stands for "no kind known" here.
        const MenuManager_G* menus = logic->GetMenuManager();
        AppendFormat(text, "logic agent game %d %s kind %d started %d pause player %d menu %d kind %d\n", i,
                ClassNameOfObject(logic->GetHandle()), logic->GetLogicKind(), logic->IsStarted() ? 1 : 0,
                logic->pausePlayer, menus != nullptr ? menus->active : 0, menus != nullptr ? menus->lastKind : -1);
    }
}

// The state number is the index into the name table, so the names must stay in the order of the
// state values: state 4 gives "playing". The upper bound comes from the table's own size, and a
// state outside it, such as -1 or 7, gives "?".
const char* RtcEntryStateName(int32_t state)
{
    static constexpr const char* kNames[] = {"new", "loaded", "in world", "play requested", "playing", "ended",
                                             "shut"};
    return state >= 0 && state < static_cast<int32_t>(std::size(kNames)) ? kNames[state] : "?";
}

// Lists two separate sources one after the other: the entries of the module's cut-scene table,
// then the script agents. They are not matched up, and the agents show their name as an
// eight-digit hexadecimal number where the table entries show text, so a reader has to pair them
// by hand.
void AppendCutScenes(std::string& text, const ScriptManager_G& module)
{
    for (const RtcLoadedEntry& entry : module.rtcTable.GetEntries())
        AppendFormat(text, "level cut-scene %s state %s father %s\n",
                     entry.record != nullptr ? entry.record->name : "?", RtcEntryStateName(entry.state),
                     entry.fatherDummy[0] != '\0' ? entry.fatherDummy : "none");
    for (const RtcScriptAgent_G* agent : RtcAgentList())
        AppendFormat(text, "cut-scene #%08X actions %zu current %d playing %d ended %d\n", agent->GetRtcName(),
                agent->Actions().size(), agent->GetCurrentAction(), agent->IsPlaying() ? 1 : 0,
                agent->IsEnded() ? 1 : 0);
}

// Reads the settings from the game manager record it is given, which GameLogText takes from the
// module. The volumes are printed through their getters and the two volume factors by index, so
// the log shows the values those calls return.
void AppendOptions(std::string& text, const GameMgr_G& options)
{
    AppendFormat(text, "options music %d sound %d speech %d voicechat %d step %d\n", options.GetMusicVolume(),
            options.GetSoundVolume(), options.GetSpeechVolume(), options.GetVoiceChatVolume(),
            options.GetStepVolume());
    AppendFormat(text, "options brightness %.3f offset %d %d invertx %d inverty %d vibration %d factors %.3f %.3f\n",
            static_cast<double>(options.brightness), options.screenOffsetX, options.screenOffsetY,
            options.invertCameraX, options.invertCameraY, options.vibration,
            static_cast<double>(options.GetVolumeFactor(0)), static_cast<double>(options.GetVolumeFactor(1)));
    AppendFormat(text, "playtime %.0f h %.3f s\n", static_cast<double>(options.playHours),
            static_cast<double>(options.playSeconds));
    // The career's travel record: the lent vehicle kept, the last tutorial hub, the recent hubs
    // oldest first, each with its new flag.
    AppendFormat(text, "career lent vehicle %d last tutorial hub %08x recent hubs %d", options.lentVehicleReturn,
            options.lastTutorialHub, options.recentHubs.Count());
    // The line was opened without a line end, and each hub adds a "key:flag" pair to it. Two hubs
    // with keys 12 and 7 and flags 1 and 0 end the line with "recent hubs 2 12:1 7:0".
    for (int32_t i = 0; i < options.recentHubs.Count(); ++i)
        AppendFormat(text, " %d:%d", options.recentHubs.At(i).key, options.recentHubs.At(i).flag);
    // Ends the line outside the loop, so an empty hub list still closes it and the next section
    // starts on a new line.
    text += "\n";
}

void AppendMissions(std::string& text, const ScriptManager_G& module)
{
    const auto* missions = module.GameManagerAs<MissionManager_G>(GameManagerSlot::Mission);
    // Without a mission manager the section is the single line "missions none"; the options per
    // kind belong to that manager and can't be listed without it.
    if (missions == nullptr) {
        text += "missions none\n";
        return;
    }
    AppendFormat(text,
                 "missions %u level value %d busy %u start hold %u keep loading %u launch mode %d success %d kind %d\n",
                 missions->MissionCount(), missions->levelValue, missions->busy, missions->startHold,
                 missions->keepLoadingDisplay, missions->launchMode, missions->successMission,
                 missions->successMenuKind);
    // One line for each mission kind, put together from several calls: the head, one number for
    // each entry of flags, then the tail with the line end. The flags are walked as a range, so a
    // change in their number needs no change here.
    for (int32_t kind = 0; kind < MissionManager_G::kKindCount; ++kind) {
        const MissionKindOptions& options = missions->kindOptions[kind];
        AppendFormat(text, "  mission kind %d display %u priority %d flags",
            kind, options.displayFlags, options.priority);
        for (const uint8_t flag : options.flags)
            AppendFormat(text, " %u", flag);
        AppendFormat(text, " spare %u save results %u\n", options.spare, options.saveResults);
    }
    AppendFormat(text, "mission notices collected %d broken %d\n", missions->collectedNotices, missions->brokenNotices);
}

void AppendLights(std::string& text, const ScriptManager_G& module)
{
    uint32_t active = 0;
    // Counts a flashlight once for a nonzero active value, whatever the value is: lights with 0, 1
    // and 2 give "flashlights 3 active 2".
    for (const FlashLight& flash : module.FlashLights())
        active += flash.active != 0 ? 1u : 0u;
    AppendFormat(text, "flashlights %u active %u\n", module.FlashLights().GetCount(), active);
    const auto* light = dynamic_cast<const Omni_Z*>(module.GetPlayerLight().Get());
    if (light == nullptr) {
        text += "player light none\n";
        return;
    }
    // The on state is one bit of the light's flags, so it is tested with a mask; comparing the
    // whole word would go wrong as soon as another bit is set.
    AppendFormat(text, "player light %s\n", (light->flags & ScriptManager_G::kLightOn) != 0 ? "on" : "off");
}

// The rigid bodies the game's physics world steps: each body's class, centre, the two values its
// keywords set most often, and whether its group sleeps.
void AppendPhysicBodies(std::string& text, Game_Z& game)
{
    // GetPhysicWorld returns a pointer to a handle, so there are two things to test: the pointer
    // itself, then whether the handle resolves to a PhysicWorld_Z. A game without one gets no
    // line, not even a count of 0.
    Handle_Z* handle = game.GetPhysicWorld();
    const auto* physics = handle != nullptr ? dynamic_cast<const PhysicWorld_Z*>(handle->Get()) : nullptr;
    if (physics == nullptr)
        return;
    AppendFormat(text, "  physics bodies %zu\n", physics->GetBodies().size());
    for (const PhysicObj_Z* body : physics->GetBodies()) {
        const Vec4f& at = body->state.position;
        AppendFormat(text, "    body %s at %.2f %.2f %.2f density %.0f speed %.2f asleep %u\n",
                ClassNameOfObject(body->GetHandle()), static_cast<double>(at.x), static_cast<double>(at.y),
                static_cast<double>(at.z), static_cast<double>(body->density), static_cast<double>(body->speedFactor),
                body->asleep);
    }
}

// The generated world of the game's world: whether it runs and in which state, how far its
// thread has stepped, and where each form's tile window stands beside the tile of the camera that
// the last drawn frame handed over.
void AppendGeneration(std::string& text, const Game_Z& game)
{
    auto* generated =
        dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(dynamic_cast<World_Z*>(game.GetWorld().Get())));
    // A game whose world has no generated terrain adds nothing to the log, so the absence of the
    // "generation" line is itself the answer.
    if (generated == nullptr)
        return;
    // Held in a local of its own, so the thread step count printed first and the form windows
    // listed further down come from one and the same reading.
    const GenWorldTerrain_Z::StepReach reach = generated->LastStepReach();
    const Vec3f& eye = generated->PreviousEye();
    AppendFormat(text, "  generation live %u state %u thread steps %u decor steps %u camera %s %.2f %.2f %.2f\n",
                 generated->Kind(), generated->MainContext().generationState, reach.steps,
                 generated->ThreadContext().decorStepCount.load(), generated->PreviousEyeSeen() ? "seen" : "none",
                 static_cast<double>(eye.x), static_cast<double>(eye.y), static_cast<double>(eye.z));
    // Where the level flow asked for the ground around its player before play started.
    if (const ScriptManager_G* module = gData.scriptManager; module != nullptr && module->pausedRequests > 0)
        AppendFormat(text, "  generation paused requests %d at %.2f %.2f %.2f\n", module->pausedRequests,
                     static_cast<double>(module->pausedRequestAt.x), static_cast<double>(module->pausedRequestAt.y),
                     static_cast<double>(module->pausedRequestAt.z));
    for (const GenWorldTerrain_Z::StepReach::FormWindow& form : reach.forms) {
        // Guards the divisions that follow. A form whose tile size is zero, negative or tiny is
        // treated as having tiles of size 1, so the camera tile then is just the whole part,
        // rounded down, of the camera's position.
        const float size = form.tileSize > 1e-6f ? form.tileSize : 1.0f;
        // The camera tile is rounded down with floor, not cut towards zero, so that tiles stay
        // equally wide on both sides of the origin. With a tile size of 32, an eye at x = -12
        // gives -0.375 and so tile -1; a bare cast would put it in tile 0 together with x = 12.
        AppendFormat(text, "    form %s window %d %d camera tile %d %d\n", form.form, form.windowX, form.windowZ,
                     static_cast<int32_t>(std::floor(eye.x / size)), static_cast<int32_t>(std::floor(eye.z / size)));
    }
    AppendFormat(text, "    points of interest %zu\n", generated->PointsOfInterest().size());
    for (const GenWorldTerrain_Z::PointOfInterest& point : generated->PointsOfInterest()) {
        // The buffer is one byte longer than the point's data and starts as zeros. The name
        // therefore ends properly for %s even if the data fills its whole field without a
        // terminator.
        char name[sizeof point.data + 1] = {};
        std::memcpy(name, point.data, sizeof point.data);
        AppendFormat(text, "      point kind %u %s hub %d number %d values %.2f %.2f\n", point.kind, name,
                     point.hubNumber, point.number, static_cast<double>(point.values[0]),
                     static_cast<double>(point.values[1]));
        AppendFormat(text, "        discovery point at %.2f %.2f %.2f visited %u animation %u save key %d\n",
                     static_cast<double>(point.position.x), static_cast<double>(point.position.y),
                     static_cast<double>(point.position.z), point.visited, point.animationStarted, point.saveKey);
    }
}

// Every creature agent in a world: its class, parameter row, hit points and running effects.
void AppendCreatureAgents(std::string& text)
{
    // Fetched once for the whole list. Without a particle manager each creature shows 0 effects,
    // so a 0 can mean either that no effect runs or that there was nobody to ask.
    const GameParticleMgr_G* particles = GameParticleMgr_G::Current();
    AppendFormat(text, "creature agents %u\n", CreatureList::Items().GetCount());
    for (const Creatures_G* creature : CreatureList::Items())
        AppendFormat(text, "  creature agent %s row %d hit points %d effects %d%s\n",
                     ClassNameOfObject(creature->GetHandle()), creature->paramRow, creature->hitPoints,
                     particles != nullptr ? particles->CountRunning(creature->GetNode()) : 0,
                     creature->IsPlayer() ? " player" : "");
}

// The generated terrain's height under a vehicle and the depth of the water standing on the terrain
// there, when the vehicle's world has a generated one.
void AppendVehicleGround(std::string& text, const MVehicle_G& vehicle)
{
    // Writes a line only if the vehicle's world has a generated terrain and its Kind() is 1;
    // otherwise the vehicle's position line stands alone.
    auto* terrain = dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(vehicle.GetVehicleWorld()));
    if (terrain == nullptr || terrain->Kind() != 1)
        return;
    const float height = terrain->GetAltitude(vehicle.position);
    // The water is asked for at the terrain's height, not at the vehicle's, so a jump doesn't
    // change the point of the query: a vehicle at y = 12 over ground at y = 3 is probed at y = 3.
    // That is why the height has to be read first.
    const float water = terrain->WaterDepthAt(Vec3f(vehicle.position.x, height, vehicle.position.z));
    AppendFormat(text, "  player vehicle terrain %.3f water %.3f\n", static_cast<double>(height),
                 static_cast<double>(water));
}

// Every player of the player list: class, category code, name text, vehicle choice, requested
// creature state, input context row, view slot, vehicle handle, input block count and control
// record (throttle, brake, steering), then where its vehicle stands.
void AppendPlayers(std::string& text)
{
    AppendFormat(text, "players %u\n", Player_G::List().GetCount());
    for (const Player_G* player : Player_G::List()) {
        // The state machine and the control record are both reached through the player's mover.
        // Without a mover the player still gets its line, with state -1 and controls 0.00, so -1
        // tells a missing machine from a real state.
        const auto* mover = dynamic_cast<const PlayerMove_G*>(player->GetMove().Get());
        const auto* machine = mover != nullptr ? dynamic_cast<const StatesMachine_G*>(mover->stateMachine.Get()) : nullptr;
        const ControlRecord* record = mover != nullptr ? &mover->current : nullptr;
        // What the pad gives the accelerate action of the player's context, whether play takes it or not.
        const InputAction* accel = gData.inputManager != nullptr
                                       ? gData.inputManager->GetAction(player->inputContextSlot,
                                                                       static_cast<int32_t>(PlayerAction::Accel))
                                       : nullptr;
        // The control record and the raw accelerate action stand side by side so that they can be
        // compared: an accel action of 1.00 beside a first control of 0.00 means the pad's value
        // was there but didn't reach the record. The blocked count on the same line is the first
        // thing to look at then.
        AppendFormat(text, "  player %s category %d name \"%s\" vehicle %d state %d input %d view %d vehicle agent %u "
                           "blocked %d controls %.2f %.2f %.2f accel action %.2f\n",
                     ClassNameOfObject(player->GetHandle()), player->GetCategoryCode(), player->GetNameText(),
                     player->vehicleChoice, machine != nullptr ? machine->GetRequestedState() : -1,
                     player->inputContextSlot, player->GetViewIndex(), player->vehicle.Value(), player->inputBlockCount,
                     record != nullptr ? static_cast<double>(record->slots[ControlRecord::kAccelerator].value) : 0.0,
                     record != nullptr ? static_cast<double>(record->slots[ControlRecord::kBrake].value) : 0.0,
                     record != nullptr ? static_cast<double>(record->directionA.x) : 0.0,
                     accel != nullptr ? static_cast<double>(accel->value) : 0.0);
        // The vehicle handle's number is in the player line either way; the position and ground
        // lines follow only if it still resolves to an MVehicle_G.
        if (const auto* riding = dynamic_cast<const MVehicle_G*>(player->vehicle.Get())) {
            AppendFormat(text, "  player vehicle at %.3f %.3f %.3f\n", static_cast<double>(riding->position.x),
                         static_cast<double>(riding->position.y), static_cast<double>(riding->position.z));
            AppendVehicleGround(text, *riding);
        }
    }
    // The career odometer that the players drive on: kilometres and metres, free ride then mission.
    if (const ScriptManager_G* module = gData.scriptManager) {
        const Odometer& odometer = module->odometer;
        AppendFormat(text, "odometer %u %.2f mission %u %.2f top speed %.2f\n", odometer.freeRide.kilometres,
                     static_cast<double>(odometer.freeRide.metres), odometer.mission.kilometres,
                     static_cast<double>(odometer.mission.metres), static_cast<double>(odometer.topSpeed));
    }
}

void AppendGames(std::string& text)
{
    const GameManager_Z* games = gData.gameManager;
    // A null game manager gives a count of 0, which is what lets the loop below use the pointer
    // without another test. The camera user loop near the end runs to a fixed number of viewports,
    // so it has to test the pointer itself.
    const int32_t count = games != nullptr ? games->GetGameCount() : 0;
    AppendFormat(text, "games %d\n", count);
    for (int32_t i = 0; i < count; ++i) {
        Game_Z* game = games->GetGame(i);
        if (game == nullptr)
            continue;
        // Counts the slots whose player handle resolves, not the slots: a game with four player
        // slots of which one is filled prints "players 1".
        int32_t players = 0;
        for (int32_t slot = 0; slot < game->GetPlayerCount(); ++slot)
            players += game->GetPlayer(slot).Get() != nullptr ? 1 : 0;
        AppendFormat(text, "game %d %s managers %u %s players %d\n", i, game->GetName(), game->GetManagers().GetCount(),
                game->IsActive() ? "active" : "inactive", players);
        // Each slot's camera agent: its viewport, whether it has a camera engine, its view effects,
        // its manipulator's class and, for the game camera, its mode and the eye and target it wrote.
        for (int32_t slot = 0; slot < game->GetPlayerCount(); ++slot) {
            auto* camera = dynamic_cast<CameraAgent_Z*>(game->GetCameraAgent(slot).Get());
            if (camera == nullptr)
                continue;
            // The same handle answers two questions: whether the camera has an engine at all, and
            // which class its manipulator is. It is resolved again at each use.
            const Handle_Z engine = camera->GetTargetHandleRef();
            AppendFormat(text, "  camera %d %s viewport %d engine %s effects %u manipulator %s", slot,
                         ClassNameOfObject(camera->GetHandle()), camera->GetViewport(),
                         engine.Get() != nullptr ? "yes" : "none", camera->GetViewEffects().GetCount(),
                         engine.Get() != nullptr ? ClassNameOfObject(engine) : "none");
            // Only a CameraMove_G has a mode and an eye and target to show. The line is still open
            // at this point, and the line end after the branch closes it for other manipulators as
            // well.
            if (const auto* move = dynamic_cast<const CameraMove_G*>(engine.Get()))
                AppendFormat(text, " mode %d eye %.2f %.2f %.2f target %.2f %.2f %.2f", move->currentMode,
                             move->outputEye.x, move->outputEye.y, move->outputEye.z, move->outputTarget.x,
                             move->outputTarget.y, move->outputTarget.z);
            text += "\n";
        }
        // The managers are listed in the game's own order. The driver and race texts come directly
        // below the line of the manager they were read from, so they can be told apart when
        // several games are listed.
        for (const Handle_Z& manager : game->GetManagers()) {
            AppendFormat(text, "  %s %s\n", ClassNameOfObject(manager), ActivityOf(manager));
            // The race's AI drivers, and its racers in rank order.
            if (const auto* drivers = dynamic_cast<const IAManipulator_G*>(manager.Get())) {
                text += AIDriversText(*drivers);
                text += AIDriveText(*drivers);
            }
            if (const auto* status = dynamic_cast<const MissionStatus_G*>(manager.Get())) {
                text += RaceStatusText(*status);
                text += RacerListText(status->Racers());
            }
        }
        AppendPhysicBodies(text, *game);
        AppendGeneration(text, *game);
        AppendCreatureMovers(text, *game);
        AppendCreatureStates(text);
    }
    // The free cameras that "SwitchCameraUser" turned on: their viewport, eye and look direction.
    for (int32_t i = 0; games != nullptr && i < GameManager_Z::kViewports; ++i) {
        // Both conditions must hold for a line: a camera object in the viewport's place and a
        // nonzero flag. A camera object whose flag is 0 is passed over.
        const auto* user = dynamic_cast<const CameraUser_C*>(games->cameraUsers[i].Get());
        if (user != nullptr && games->cameraUserFlags[i] != 0)
            AppendFormat(text, "camera user %d %s look %.2f %.2f %.2f\n", i, user->IsActive() ? "active" : "inactive",
                         user->lookDirection.x, user->lookDirection.y, user->lookDirection.z);
    }
    // The creature and player lists are reached without a game, so these two sections come after
    // the loop and are written once, however many games there are.
    AppendCreatureAgents(text);
    AppendPlayers(text);
}

// Gives the word for a spawn point's state. "removed" is also the answer for a value that has no
// case of its own, so a new state needs its own case here or it will be logged as removed.
const char* SpawnStateName(SpawnState state)
{
    switch (state) {
    case SpawnState::Waiting:
        return "waiting";
    case SpawnState::Spawned:
        return "spawned";
    case SpawnState::Finished:
        return "finished";
    default:
        return "removed";
    }
}

void AppendSpawnPoints(std::string& text, const ScriptManager_G& module)
{
    const auto* generator = dynamic_cast<const EnemyGenerator_G*>(module.GetEnemyGenerator().Get());
    if (generator == nullptr) {
        text += "spawn points none\n";
        return;
    }
    AppendFormat(text, "spawn points %d\n", generator->GetSpawnPointCount());
    for (int32_t i = 0; i < generator->GetSpawnPointCount(); ++i) {
        // The result is dereferenced without a test, which relies on GetSpawnPoint giving a point
        // for each index below GetSpawnPointCount; the loop must keep to that bound.
        const DummyGen& point = *generator->GetSpawnPoint(i);
        AppendFormat(text, "  spawn %d key %08x at %.2f %.2f %.2f %s\n", i, static_cast<unsigned>(point.nameKey),
                static_cast<double>(point.position.x), static_cast<double>(point.position.y),
                static_cast<double>(point.position.z), SpawnStateName(point.state));
    }
}

void AppendLevel(std::string& text, const LevelData_G& level)
{
    AppendFormat(text, "level %d %s world %s kind %d career %u streamed %u number %d movie %s\n", level.index,
            level.gameName, level.worldName, level.kind, level.careerFlag, level.streamedFlag, level.number,
            level.movieName);
    // The mask is printed in decimal, so 5 means bits 0 and 2. The two groups of three digits are
    // the two sets, each as unlocked, done, third: "sets 110 000" is a mission unlocked and done
    // in the first set and untouched in the second.
    for (const LevelMissionEntry& mission : level.progress.missions)
        AppendFormat(text, "  mission group %d number %d mask %u parameters %d %d sets %u%u%u %u%u%u\n", mission.group,
                mission.number, mission.platforms, mission.firstParameter, mission.secondParameter,
                mission.sets[0].unlocked, mission.sets[0].done, mission.sets[0].third, mission.sets[1].unlocked,
                mission.sets[1].done, mission.sets[1].third);
    for (const LevelRtcEntry& rtc : level.rtcEntries)
        AppendFormat(text, "  rtc %s flags 0x%X shared %u\n", rtc.name, rtc.flags, rtc.shared);
    for (const LevelDataEntry& entry : level.dataEntries)
        AppendFormat(text, "  data %s prefix %s key 0x%08X number %d\n", entry.name, entry.pathPrefix, entry.key,
                entry.number);
}

// Writes the list's name at the start of each line, which keeps the entries of the two menus that
// share this function apart. An empty menu leaves no trace in the log.
void AppendMenu(std::string& text, const char* listName, const DynArray_Z<MenuEntry>& menu)
{
    for (const MenuEntry& entry : menu)
        AppendFormat(text, "%s %s level %s texts %s %s %s %s\n", listName, entry.title, entry.level, entry.texts[0],
                entry.texts[1], entry.texts[2], entry.texts[3]);
}

void AppendDefinitions(std::string& text, const ScriptManager_G& module)
{
    // The count is that of the handles, while the lines below it come only from handles that
    // resolve to a LevelData_G. Fewer level lines than the count says means that some handles did
    // not; the characters work the same way.
    AppendFormat(text, "levels %u\n", module.Levels().GetCount());
    for (const Handle_Z& handle : module.Levels())
        if (const auto* level = dynamic_cast<const LevelData_G*>(handle.Get()))
            AppendLevel(text, *level);
    AppendFormat(text, "characters %u\n", module.Characters().GetCount());
    for (const Handle_Z& handle : module.Characters())
        if (const auto* character = dynamic_cast<const CharsData_G*>(handle.Get()))
            AppendFormat(text, "  character %s\n", character->name);
    AppendFormat(text, "languages %u\n", module.Languages().GetCount());
    for (const LanguageRecord& language : module.Languages())
        AppendFormat(text, "  language %d %d %d %d id %d\n", language.values[0], language.values[1], language.values[2],
                language.values[3], language.id);
    AppendMenu(text, "levelmenu", module.LevelMenu());
    AppendMenu(text, "demomenu", module.DemoMenu());
    for (const MovieMenuEntry& movie : module.MovieMenu())
        AppendFormat(text, "moviemenu %s\n", movie.name);
    // The current level may be unset, in which case the line says "none"; the pending load flag
    // and value come from the module and are printed regardless.
    const LevelData_G* current = dynamic_cast<const LevelData_G*>(module.GetCurrentLevel().Get());
    AppendFormat(text, "current level %s pending load %u value %.3f\n", current != nullptr ? current->gameName : "none",
            module.GetPendingLoadFlag(), static_cast<double>(module.GetPendingLoadValue()));
}

// "WriteGameLog name": the game module's state, into the output folder.
bool CmdWriteGameLog()
{
    const Console_Z& con = *gData.console;
    // WordCount includes the command word, so 2 means exactly one argument, the file name. The
    // module is tested here because it is dereferenced in the call below.
    if (con.WordCount() != 2 || gData.scriptManager == nullptr)
        return false;
    return WriteGameLogFile(*gData.scriptManager, con.Word(1), gData.paths[kPathOutput]);
}

// The plants "WriteDecorLog" lists are those this near the generation camera.
constexpr float kDecorLogPlantReach = 200.0f;

// "WriteDecorLog name": the decor tree around the generation camera and the sky's primitives,
// read between two steps of the generation thread, with the mesh rule lists and the shared mesh
// instances, the ground query under that camera, the
// species tables and the plants around it, into the output folder.
bool CmdWriteDecorLog()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2)
        return false;
    const std::string name(con.Word(1));
    // Refuses a bad name before anything is read, so that such a line doesn't hold up the
    // generation thread for a file that won't be written.
    if (!IsPlainOutputFileName(name, "WriteDecorLog"))
        return false;
    // Stays as it is when no generated world exists. The file is written all the same, with this
    // one line, so the command still leaves a result.
    std::string text = "decor none\n";
    if (GenWorldTerrain_Z* world = GenWorldTerrain_Z::LastCreated()) {
        // Declared outside the lambda because the ground and plant queries after it need the
        // point. It is taken while the steps are held, so the later queries use the same camera
        // position as the cell text.
        Vec3f camera;
        world->WithStepsHeld([&] {
            // This assigns where the following lines append: it replaces the "decor none" text and
            // so has to stay the first write to the string. Anything added before it would be
            // lost.
            text = decorlog::CellsText(world->ThreadContext());
            camera = world->ThreadContext().Focus();
            // The rule lists and the meshes they placed, shared by the cells.
            text += decorlog::MeshRulesText(GlobalMeshRules());
            text += decorlog::MeshInstancesText(world->ThreadContext());
        });
        // The ground under the generation camera, queried on the main thread's own context.
        text += decorlog::GroundText(world->MainContext(), camera.x, camera.z);
        // The species and the plants near that camera, likewise from the main thread's fields.
        text += decorlog::SpeciesText();
        // Runs after the hold has ended, since it reads the main thread's context. Keeping such
        // queries out of the lambda keeps the time the generation thread waits short.
        text += decorlog::PlantsText(world->MainContext(), camera.x, camera.z, kDecorLogPlantReach);
    }
    return WriteOutputTextFile(name, gData.paths[kPathOutput], text, "WriteDecorLog");
}

// What the local-player queries answer for the first game's player 0: its position, then its
// vehicle (handle, speed, shown speed, gear, engine speed, speed ratio, wreck) and its camera's eye.
void AppendLocalPlayer(std::string& text)
{
    const auto d = [](float value) { return static_cast<double>(value); };
    Vec3f position;
    // The position query decides whether there is a local player at all. If it fails, the section
    // is one line and none of the later queries is made.
    if (!GetLocalPlayerPosition(position)) {
        text += "local player none\n";
        return;
    }
    AppendFormat(text, "local player position %.3f %.3f %.3f distance to origin %.3f\n", d(position.x),
                 d(position.y), d(position.z), d(GetDistanceToLocalPlayer(Vec3f())));
    Handle_Z vehicle;
    // The return value isn't used: the handle's number is printed in both branches below, so a
    // "none" line still shows which handle was found.
    GetLocalPlayerVehicleHandle(vehicle);
    float speed = 0.0f;
    float shown = 0.0f;
    float rpm = 0.0f;
    int32_t gear = 0;
    // Each query fills its own variable and reports success, and && stops at the first failure.
    // The values are printed only if all four succeeded, so a partly filled set never appears as
    // if it were a real reading of 0.
    if (GetLocalPlayerSpeed(speed) && GetLocalPlayerDisplaySpeed(shown) && GetLocalPlayerEngineRpm(rpm) &&
        GetLocalPlayerVehicleStateWord(gear))
        AppendFormat(text, "local player vehicle %u speed %.3f shown %.3f gear %d rpm %.1f ratio %.3f wreck %d\n",
                     vehicle.Value(), d(speed), d(shown), gear, d(rpm), d(GetLocalPlayerSpeedRatio()),
                     GetLocalPlayerWreckState());
    else
        AppendFormat(text, "local player vehicle %u none\n", vehicle.Value());
    // Starts at 0 because the result of the query isn't looked at; if the query leaves the
    // variable alone, the log shows livery 0.
    uint8_t livery = 0;
    GetLocalPlayerLiveryByte(LiveryField::BodyLivery, livery);
    AppendFormat(text, "local player pilot ejected %d class 6 %d body livery %d\n", IsLocalPlayerPilotEjected() ? 1 : 0,
                 IsLocalPlayerVehicleClass6() ? 1 : 0, livery);
    Vec3f destination;
    // Having no destination is an ordinary case and adds no line, unlike the network name and the
    // camera, which write "none".
    if (GetLocalPlayerMapDestination(destination))
        AppendFormat(text, "local player map destination %.3f %.3f\n", d(destination.x), d(destination.z));
    // Has room for 16 characters and a terminator, and starts as zeros. The query in the condition
    // below fills it before the same expression picks it for printing.
    char name[17] = {};
    AppendFormat(text, "local player network name %s\n", GetLocalPlayerNetworkName(name) ? name : "none");
    Vec3f eye;
    if (GetLocalPlayerCameraPosition(eye))
        AppendFormat(text, "local player camera eye %.3f %.3f %.3f\n", d(eye.x), d(eye.y), d(eye.z));
    else
        text += "local player camera none\n";
}

} // namespace

// Builds the whole log in memory and touches no file, so the text can also be used without writing
// it. The sections follow the order of the calls; a new one belongs where its lines should appear.
std::string GameLogText(const ScriptManager_G& module)
{
    std::string text;
    AppendGameManagers(text, module);
    AppendOptions(text, module.GetGameMgr());
    AppendFormat(text, "game clock %.3f s\n", static_cast<double>(module.GetGameClock().ToSeconds()));
    // A static member, so the value can be printed without looking up a weather manager first.
    AppendFormat(text, "forced day time %d s\n", WeatherManager_G::forcedDayTime);
    AppendWeatherLog(text, module);
    AppendNavigatorLog(text, module);
    AppendMissions(text, module);
    AppendCareerLog(text, module);
    AppendGpsLog(text, module);
    // The traffic manager is optional: if the world manager slot is empty or holds another class,
    // the traffic section is left out without a line.
    if (const auto* traffic = dynamic_cast<const TrafficManipulator_G*>(module.GetWorldManager(WorldManagerSlot::Traffic).Get()))
        traffic->AppendLog(text);
    AppendLights(text, module);
    AppendGames(text);
    AppendVehicleLog(text);
    AppendVehicleLooksLog(text);
    AppendLocalPlayer(text);
    AppendItemLog(text);
    AppendDecorItemLog(text);
    AppendBreakableLog(text);
    AppendLogicAgents(text, module);
    AppendCutScenes(text, module);
    AppendConditionLog(text, module);
    AppendSpawnPoints(text, module);
    AppendDefinitions(text, module);
    return text;
}

// The step shared by the command and other callers: the folder is a parameter, so a caller isn't
// tied to the output path that "WriteGameLog" uses. Returns false for a refused name, otherwise
// the result of writing the file.
bool WriteGameLogFile(const ScriptManager_G& module, std::string_view name, std::string_view outputFolder)
{
    // Comes before GameLogText in the call below, so a refused name costs no walk through the
    // game's state.
    if (!IsPlainOutputFileName(name, "WriteGameLog"))
        return false;
    return WriteOutputTextFile(name, outputFolder, GameLogText(module), "WriteGameLog");
}

// The command functions are local to this source file, so they can be run from the console only
// after this call has registered them.
void RegisterGameLogCommands(Console_Z& console)
{
    console.RegisterCommand("WriteGameLog", &console, &CmdWriteGameLog);
    console.RegisterCommand("WriteDecorLog", &console, &CmdWriteDecorLog);
}
