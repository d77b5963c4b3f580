#include "game/commands/LevelCameraCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/Thread_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"
#include "game/player/CameraMove_G.h"
#include "game/player/PlayerAgents.h"
#include "game/vehicles/MVehicle_G.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kFarPastTarget = 1.5f;
constexpr int32_t kSettleWaits = 3000;
constexpr uint32_t kSettleSleepMicroseconds = 10000;

// The generation thread builds one decor cell a step, the nearest in view first, and
// InitAroundCamera returns once its passes fall quiet, which the nearest cells already bring
// about: wait, draining its output, until no cell in view is left to build (at most 30 s).
bool SettleInView(GenWorldTerrain_Z& world)
{
    const GenWorldContext& context = world.ThreadContext();
    for (int32_t wait = 0; wait < kSettleWaits; ++wait) {
        bool settled = false;
        world.WithStepsHeld([&] { settled = context.decorPass.visibleCandidates == 0; });
        if (settled)
            return true;
        world.Pump();
        Thread_Z::Sleep(kSettleSleepMicroseconds);
    }
    LogF(kLogChannel, 0, ">? CameraLookAt: the decor in view was not built within %d waits", kSettleWaits);
    return false;
}

// "CameraLookAt x y z tx ty tz": the first game's view camera of player 0 at (x, y, z) looking at
// (tx, ty, tz); a generated world builds the surroundings of that camera before this returns.
bool CmdCameraLookAt()
{
    const Console_Z& con = *gData.console;
    bool numbers = con.WordCount() == 7;
    for (int i = 1; numbers && i < 7; ++i)
        numbers = con.IsNumber(i);
    const Vec3f eye(numbers ? con.Value(1) : 0.0f, numbers ? con.Value(2) : 0.0f, numbers ? con.Value(3) : 0.0f);
    const Vec3f target(numbers ? con.Value(4) : 0.0f, numbers ? con.Value(5) : 0.0f, numbers ? con.Value(6) : 0.0f);
    if (!numbers || (target - eye).LengthSq() <= 1e-6f) {
        LogF(kLogChannel, 0, ">? CameraLookAt x y z tx ty tz (a target apart from the eye)");
        return false;
    }
    Game_Z* game = gData.gameManager != nullptr ? gData.gameManager->GetGame(0) : nullptr;
    auto* node = game != nullptr ? dynamic_cast<Node_Z*>(game->GetViewNode(0).Get()) : nullptr;
    if (node == nullptr) {
        LogF(kLogChannel, 0, ">? CameraLookAt: no game with a view camera");
        return false;
    }
    // The camera looks from its node towards its target point.
    auto* camera = dynamic_cast<Camera_Z*>(node->object);
    if (camera == nullptr) {
        LogF(kLogChannel, 0, ">? CameraLookAt: the view node carries no camera");
        return false;
    }
    // Updating the node aims its camera: the target goes first. The far plane reaches past the
    // target, so that what the camera looks at is drawn.
    camera->SetTargetPoint(target);
    camera->SetFarAndLimit(std::max(camera->GetFar(), kFarPastTarget * (target - eye).Length()));
    node->SetPosition(eye);
    node->Update();
    auto* world = dynamic_cast<World_Z*>(game->GetWorld().Get());
    if (auto* generated = dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world)); generated != nullptr)
        return SettleGeneratedWorld(*generated, target, eye);
    return true;
}

constexpr const char* kCameraCommandUsage = ">? CameraCommand viewport code [eye x y z] [target x y z] [snap 0|1]";

bool SameWord(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(*a) != fold(*b))
            return false;
    }
    return *a == *b;
}


// Reads three numbers after the keyword at index i into out; false when they are not numbers.
bool ReadPoint(const Console_Z& con, int i, Vec3f& out)
{
    if (i + 3 >= con.WordCount() || !con.IsNumber(i + 1) || !con.IsNumber(i + 2) || !con.IsNumber(i + 3))
        return false;
    out = Vec3f(con.Value(i + 1), con.Value(i + 2), con.Value(i + 3));
    return true;
}

// "CameraCommand viewport code [eye x y z] [target x y z] [snap 0|1]": sends the code with a
// camera set-up to the game camera of the viewport, as cut-scenes do. The set-up's point is the
// eye (the target for code 22). With code 21 or 22 and both points given, the other point is
// held first with its own code, so the view is fixed at both ends.
bool CmdCameraCommand()
{
    const Console_Z& con = *gData.console;
    bool ok = con.WordCount() >= 3 && con.IsNumber(1) && con.IsNumber(2);
    Vec3f eye;
    Vec3f target;
    bool hasEye = false;
    bool hasTarget = false;
    CameraSetup setup;
    for (int i = 3; ok && i < con.WordCount();) {
        if (SameWord(con.Word(i), "eye")) {
            ok = ReadPoint(con, i, eye);
            hasEye = true;
            i += 4;
        } else if (SameWord(con.Word(i), "target")) {
            ok = ReadPoint(con, i, target);
            hasTarget = true;
            i += 4;
        } else if (SameWord(con.Word(i), "snap") && con.IsNumber(i + 1) &&
                   (con.IntValue(i + 1) == 0 || con.IntValue(i + 1) == 1)) {
            setup.snap = static_cast<uint8_t>(con.IntValue(i + 1));
            i += 2;
        } else {
            ok = false;
        }
    }
    if (!ok) {
        LogF(kLogChannel, 0, "%s", kCameraCommandUsage);
        return false;
    }
    const int32_t viewport = con.IntValue(1);
    const int32_t code = con.IntValue(2);
    CameraMove_G* camera = GameCameraOfViewport(viewport);
    if (camera == nullptr) {
        LogF(kLogChannel, 0, ">? CameraCommand: no game camera drives viewport %d", static_cast<int>(viewport));
        return false;
    }
    if (setup.snap != 0)
        camera->Command(CameraMove_G::kCommandCut, nullptr);
    if (code == CameraMove_G::kCommandEyeAt && hasTarget) {
        CameraSetup held = setup;
        held.point = target;
        camera->Command(CameraMove_G::kCommandTargetAt, &held);
    } else if (code == CameraMove_G::kCommandTargetAt && hasEye) {
        CameraSetup held = setup;
        held.point = eye;
        camera->Command(CameraMove_G::kCommandEyeAt, &held);
    }
    setup.point = code == CameraMove_G::kCommandTargetAt ? target : eye;
    return camera->Command(code, &setup);
}

// "CameraFollow viewport n": the viewport's game camera follows vehicle n of the vehicle list in
// mode 11, the vehicle taking the place of a player's mover; the camera starts behind it.
bool CmdCameraFollow()
{
    const Console_Z& con = *gData.console;
    const DynArray_Z<MVehicle_G*, 8>& vehicles = MVehicle_G::List();
    const bool numbers = con.WordCount() == 3 && con.IsNumber(1) && con.IsNumber(2);
    const float n = numbers ? con.Value(2) : -1.0f;
    if (!numbers || n < 0.0f || n != std::floor(n) || n >= static_cast<float>(vehicles.GetCount())) {
        LogF(kLogChannel, 0, ">? CameraFollow viewport n (n: a vehicle's number in the vehicle list, of %u)",
             vehicles.GetCount());
        return false;
    }
    const int32_t viewport = con.IntValue(1);
    CameraMove_G* camera = GameCameraOfViewport(viewport);
    if (camera == nullptr) {
        LogF(kLogChannel, 0, ">? CameraFollow: no game camera drives viewport %d", static_cast<int>(viewport));
        return false;
    }
    CameraSetup setup;
    setup.focusA = vehicles[static_cast<uint32_t>(n)]->GetHandle();
    return camera->Command(CameraMove_G::kModeFollowObject, &setup);
}

} // namespace

CameraMove_G* GameCameraOfViewport(int32_t viewport)
{
    GameManager_Z* games = gData.gameManager;
    for (int32_t g = 0; games != nullptr && g < games->GetGameCount(); ++g) {
        const Game_Z* game = games->GetGame(g);
        for (int32_t slot = 0; game != nullptr && slot < game->GetPlayerCount(); ++slot) {
            const auto* agent = dynamic_cast<const CameraAgent_G*>(game->GetCameraAgent(slot).Get());
            if (agent != nullptr && agent->GetViewport() == viewport)
                return dynamic_cast<CameraMove_G*>(agent->cameraMove.Get());
        }
    }
    return nullptr;
}

bool SettleGeneratedWorld(GenWorldTerrain_Z& world, const Vec3f& target, const Vec3f& eye)
{
    return world.InitAroundCamera(target, eye) && SettleInView(world);
}

void RegisterLevelCameraCommands(Console_Z& console)
{
    console.RegisterCommand("CameraFollow", &console, &CmdCameraFollow);
    console.RegisterCommand("CameraLookAt", &console, &CmdCameraLookAt);
    console.RegisterCommand("CameraCommand", &console, &CmdCameraCommand);
}
