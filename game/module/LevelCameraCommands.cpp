#include "game/module/LevelCameraCommands.h"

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
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>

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
        return generated->InitAroundCamera(target, eye) && SettleInView(*generated);
    return true;
}

} // namespace

void RegisterLevelCameraCommands(Console_Z& console)
{
    console.RegisterCommand("CameraLookAt", &console, &CmdCameraLookAt);
}
