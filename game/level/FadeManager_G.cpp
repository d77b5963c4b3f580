/*
 * Passes through a chain of gates each frame, and only when all are open does it drop the LOADING
 * material libraries, end the loading display and start the fade. A closed gate either returns and
 * is asked again next frame, or sets a retry delay.
 */
#include "game/level/FadeManager_G.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Movie_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/LevelManipulator_G.h"
#include "game/level/LoadingDraw_C.h"
#include "game/level/ModuleClasses.h"
#include "game/level/ScriptManager_G.h"

namespace {

bool IsFadeLoaderBusy()
{
    const ClassManager_Z* classes = gData.classManager;
    return classes != nullptr && (classes->IsBigFileRead() || classes->IsLoading());
}

bool IsFadeMoviePlaying()
{
    return gData.movieManager != nullptr && gData.movieManager->IsPlaying(0);
}

bool IsFadeConsoleBusy()
{
    const ConsoleInterp_Z* interp = FindConsoleInterp();
    return interp != nullptr && (interp->IsInterpBusy() || interp->GetInterpState() > 0);
}

} // namespace

FadeManager_G::FadeManager_G() : stamp(gData.totalTime)
{
}

// The countdown is left as it is after the fade starts: the next frames stop at the black-screen
// test, since the layer is no longer black.
void FadeManager_G::Update(float dt)
{
    // The exact comparison works because kIdle is assigned, not computed; a due countdown slightly
    // below 0 still passes.
    if (countdown == kIdle)
        return;
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return;
    const LevelManipulator_G* level = FindLevelManipulator(*module);
    if (level != nullptr && level->IsTeleportBusy())
        return;
    if (IsFadeLoaderBusy()) {
        // Replaces whatever was left, so the delay restarts at 1 s for as long as loading goes on.
        countdown = kLoadRetry;
        return;
    }
    if (IsFadeMoviePlaying())
        return;
    // A due countdown is not lowered further, so a long wait for the black screen cannot carry it
    // down to kIdle.
    if (countdown > 0.0f) {
        countdown -= dt;
        if (countdown > 0.0f)
            return;
    }
    auto* front = dynamic_cast<FrontGlobalInGameData_G*>(module->GetFrontLayer().Get());
    if (front == nullptr || !front->IsFullyBlack())
        return;
    if (IsFadeConsoleBusy() || front->fadeState == BaseInGameDatas_G::kFadingFromBlack) {
        countdown = kConsoleRetry;
        return;
    }
    module->RemoveLevelMaterialLibs(NameKeyOf("LOADING"));
    if (auto* loading = module->GameManagerAs<LoadingDraw_C>(GameManagerSlot::LoadingDraw))
        loading->EndLoading();
    front->StartFadeFromBlack(kFadeInSeconds, Handle_Z(), 0);
}
