#include "game/level/LevelManipulator_G.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"
#include "game/career/CareerClasses.h"
#include "game/level/GamePause.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/ModuleClasses.h"
#include "game/level/ScriptManager_G.h"

#include <algorithm>
#include <cmath>

// The teleport hides the world, lets the generated world build around the target while the game
// is paused, then puts player 0 there and hands the screen back. Player 0's agent node stands for
// its vehicle until the vehicles come.

namespace {

constexpr float kGroundClearance = 0.1f;
// Bit of the world's flags that keeps its scene from being drawn while the ground is rebuilt.
constexpr uint32_t kWorldHidden = 1u;

Game_Z* TeleportGame()
{
    const GameManager_Z* games = gData.gameManager;
    return games != nullptr ? games->GetGame(0) : nullptr;
}

Node_Z* TeleportVehicleNode()
{
    const Game_Z* game = TeleportGame();
    const auto* player = game != nullptr ? dynamic_cast<const Agent_Z*>(game->GetPlayer(0).Get()) : nullptr;
    return player != nullptr ? dynamic_cast<Node_Z*>(player->GetNode().Get()) : nullptr;
}

World_Z* TeleportWorld()
{
    const Game_Z* game = TeleportGame();
    return game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
}

float GroundHeightAt(float x, float z)
{
    const GenWorld_Z* generated = GenWorld_Z::Of(TeleportWorld());
    float offset = 0.0f;
    return generated != nullptr ? generated->EvaluateGroundHeight(x, z, offset) : 0.0f;
}

bool IsNonZero(const Vec3f& v)
{
    return std::fabs(v.x) >= 1e-6f || std::fabs(v.y) >= 1e-6f || std::fabs(v.z) >= 1e-6f;
}

bool IsTeleportLineQueued(const char* line)
{
    const ConsoleInterp_Z* interp = FindConsoleInterp();
    return interp != nullptr && interp->IsQueued(NameKeyOf(line), nullptr);
}

void RunTeleportLine(const char* line)
{
    if (gData.console != nullptr)
        gData.console->ExecLine(line);
}

// The music comes back at the teleport's level, from the start of the level's list.
void ResetTeleportMusic()
{
    if (SoundManager_Z* sound = gData.soundManager)
        sound->SetMusicVolume(LevelManipulator_G::kTeleportMusicLevel);
    const ScriptManager_G* module = gData.scriptManager;
    if (auto* music = module != nullptr ? module->GameManagerAs<MusicManager_G>(GameManagerSlot::Music) : nullptr) {
        music->flags &= ~MusicManager_G::kFlagFade;
        music->volume = 1.0f;
        music->currentTrack = -1;
    }
}

} // namespace

void LevelManipulator_G::StartTeleport(const TeleportRequest& request)
{
    ownRequest = request;
    if (IsGamePaused()) {
        requestPending = 1;
        return;
    }
    BeginTeleport();
}

void LevelManipulator_G::BeginTeleport()
{
    requestPending = 0;
    ResetTeleportMusic();
    Node_Z* vehicle = TeleportVehicleNode();
    // The generated world has no thread of its own yet, so it is never busy.
    nearTeleport = 0;
    if (vehicle != nullptr && ownRequest.fullTeleport == 0) {
        const Vec3f at = vehicle->GetWorldMatrix().Translation();
        const float dx = at.x - ownRequest.targetX;
        const float dz = at.z - ownRequest.targetZ;
        nearTeleport = std::sqrt(dx * dx + dz * dz) < kNearDistance ? 1 : 0;
    }
    cameraPosition = IsNonZero(ownRequest.cameraPosition) ? ownRequest.cameraPosition : cameraPosition;
    cameraTarget = IsNonZero(ownRequest.cameraTarget) ? ownRequest.cameraTarget : cameraTarget;
    teleportTime = 0.0f;
    endCountdown = -1.0f;
    voicePlayed = 0;
    teleportFrames = 0;
    readyTime = 0.0f;
    teleportState = kClosing;
    PauseGame();
    target = {ownRequest.targetX, GroundHeightAt(ownRequest.targetX, ownRequest.targetZ), ownRequest.targetZ};
    targetOrientation = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, ownRequest.heading);
    if (nearTeleport != 0)
        return;
    if (World_Z* world = TeleportWorld())
        world->flags |= kWorldHidden;
    if (vehicle != nullptr)
        PlaceTeleportView(*vehicle);
}

void LevelManipulator_G::PlaceTeleportView(Node_Z& vehicle)
{
    vehicle.SetRotation(target, targetOrientation);
}

void LevelManipulator_G::HoldTeleportView()
{
    if (Node_Z* vehicle = TeleportVehicleNode())
        vehicle->SetRotation(target, targetOrientation);
}

bool LevelManipulator_G::IsCloseBigFileWaiting() const
{
    return ownRequest.wait != 0 && IsTeleportLineQueued("CloseBF");
}

void LevelManipulator_G::UpdateTeleport(float dt)
{
    if (requestPending != 0 && !IsGamePaused())
        BeginTeleport();
    if (teleportState == kIdle) {
        PostTeleportLines();
        return;
    }
    ++teleportFrames;
    teleportTime += dt;
    int32_t closeFrames = kCloseFrames;
    int32_t generateFrames = nearTeleport != 0 ? kNearGenerateFrames : kGenerateFrames;
    if (quickTeleport != 0) {
        closeFrames = kQuickCloseFrames;
        generateFrames = kQuickGenerateFrames;
    }
    switch (teleportState) {
    case kClosing:
        if (teleportFrames > closeFrames && !IsCloseBigFileWaiting()) {
            RunTeleportLine("PrintFreeMem");
            RequestTeleportGeneration();
            teleportState = kGenerating;
        }
        break;
    case kGenerating:
        HoldTeleportView();
        if (teleportFrames < generateFrames)
            break;
        if (World_Z* world = TeleportWorld())
            world->flags &= ~kWorldHidden;
        // Without a generation thread or pending streams the world is ready at once; the ground
        // still gets its minimum frames and a second of readiness.
        if (teleportFrames <= kMinimumFrames)
            break;
        readyTime += dt;
        if (readyTime > kReadySeconds)
            FinishTeleportGeneration();
        break;
    case kEnding: {
        const ConsoleInterp_Z* interp = FindConsoleInterp();
        if (waitForConsole != 0 && interp != nullptr && interp->IsInterpBusy()) {
            ExtendTeleportEnd(kEndExtension);
            break;
        }
        voicePlayed = 1;
        quickTeleport = 0;
        endCountdown -= dt;
        if (endCountdown <= 0.0f) {
            EndTeleport();
            RunTeleportLine("PrintFreeMem");
        }
        break;
    }
    default:
        break;
    }
}

// The class manager's sweep and the fake shadows' reset come with their managers' parts.
void LevelManipulator_G::RequestTeleportGeneration()
{
    PauseGame();
}

void LevelManipulator_G::FinishTeleportGeneration()
{
    teleportState = kEnding;
    ExtendTeleportEnd(kEndExtension);
    RequestEndOfPause();
    RunTeleportLine("PrintFreeMem");
    target.y = ownRequest.useAltitude != 0 ? ownRequest.altitude
                                           : GroundHeightAt(target.x, target.z) + kGroundClearance;
    if (Node_Z* vehicle = TeleportVehicleNode())
        vehicle->SetRotation(target, targetOrientation);
    // The player's vehicle follows its player however far the target lies: it is the teleport
    // that places it, not one more teleport.
    if (ScriptManager_G* module = gData.scriptManager)
        module->directPlacement = 1;
    PostTeleportLines();
    waitForConsole = IsTeleportLineQueued("WaitForEmptyConsole") ? 1 : 0;
    const ScriptManager_G* module = gData.scriptManager;
    auto* front = module != nullptr ? dynamic_cast<FrontGlobalInGameData_G*>(module->GetFrontLayer().Get()) : nullptr;
    if (front != nullptr && IsTeleportLineQueued("TeleportNeedFadeAtEnd"))
        front->StartFadeToBlack(0.0f, Handle_Z(), 0);
}

void LevelManipulator_G::ExtendTeleportEnd(float seconds)
{
    endCountdown = std::max(endCountdown, seconds);
}

void LevelManipulator_G::ExtendFade(float extra)
{
    if (teleportState == kEnding)
        endCountdown = 2.0f * kEndFadeSeconds + extra;
}

void LevelManipulator_G::QueueTeleportLine(const char* line)
{
    const int32_t slot = teleportLineCount < kMaxTeleportLines ? teleportLineCount++ : kMaxTeleportLines - 1;
    CopyFixedText(teleportLines[slot], kTeleportLineChars, line);
}

void LevelManipulator_G::PostTeleportLines()
{
    ScriptManager_G* module = gData.scriptManager;
    for (int32_t i = 0; i < teleportLineCount; ++i) {
        if (module != nullptr)
            module->PostLine("%s", teleportLines[i]);
        teleportLines[i][0] = '\0';
    }
    teleportLineCount = 0;
}

void LevelManipulator_G::EndTeleport()
{
    teleportState = kIdle;
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return;
    module->directPlacement = 0;
    // The teleport muted the effects through the fade's factor; the options' level comes back.
    module->GetGameMgr().SetVolume(0, 1.0f);
    ResetTeleportMusic();
}
