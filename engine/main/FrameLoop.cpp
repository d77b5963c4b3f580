/*
 * Runs one frame of the engine and switches the pause flags. The frame clock's delta is the thread
 * through it: the groups before, during and after the game all receive it, and the frame's end
 * measures the delta that the next frame will simulate. Time spent in the renderer's calls is
 * summed separately, so that the frame record can split simulation from drawing. A pause starts at
 * once through PauseManagers, but ends through a request that the loop serves after drawing.
 */
#include "engine/main/FrameLoop.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/geometry/ParticlesManager_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/FrameClock.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Hi_MemoryManager_Z.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/NetManager_Z.h"
#include "engine/kernel/NetPlayManager_Z.h"
#include "engine/kernel/SaveGame_Z.h"
#include "engine/kernel/ScriptInputManager_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/io/StreamManager_Z.h"
#include "engine/kernel/VolatileMgr_Z.h"
#include "engine/kernel/XRamManager_Z.h"
#include "engine/main/EngineHooks.h"
#include "engine/main/FrameTimes.h"
#include "engine/play/GameManager_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/world/IGAManager_Z.h"

#include <chrono>

namespace {

using SteadyClock = std::chrono::steady_clock;

double MillisecondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// Runs one of the renderer's calls, adding its time to the frame's drawing time.
template <class Call>
void TimeDrawing(double& drawingMs, Call call)
{
    const SteadyClock::time_point start = SteadyClock::now();
    call();
    drawingMs += MillisecondsSince(start);
}

// Without a renderer the clock receives -1 in place of a frame time.
float RendererFrameTime()
{
    return gData.renderer ? gData.renderer->GetFrameTime() : -1.0f;
}

// Block-frame waiting: answers true when this frame only measures the clock.
bool WaitsForBlockFrame(FrameClock& clock)
{
    if (gData.blockFrameMode == 0)
        return false;
    // The delta measured by the previous pass is counted off. With a period of 2 and deltas of
    // 0.5, the countdown goes 1.5, 1.0, 0.5, 0; the first three passes only measure, and the
    // fourth runs a full frame because 0 no longer waits.
    gData.blockFrameCountdown -= clock.delta;
    if (gData.blockFrameCountdown > 0.0f) {
        clock.GetDeltaTime(RendererFrameTime());
        clock.delta = clock.GetClampedFrameTime();
        return true;
    }
    // The full frame simulates one fixed step, not the whole time waited.
    clock.delta = clock.GetFixedStep();
    return false;
}

// Input is read before the script input manager runs, and both come before the game's update, so
// the game acts on this frame's input. The net manager takes gData.frameTime instead of dt.
void UpdateBeforeGame(float dt, double& drawingMs)
{
    Hi_MemoryManager_Z::Get().Update(dt);
    if (gData.netManager)
        gData.netManager->Tick(gData.frameTime);
    if (gData.volatileManager)
        gData.volatileManager->Update(dt);
    if (gData.streamManager)
        gData.streamManager->Update();
    if (gData.igaManager)
        gData.igaManager->Update(dt);
    if (gData.renderer)
        TimeDrawing(drawingMs, [] { gData.renderer->BeginRender(); });
    if (gData.soundManager)
        gData.soundManager->InitFrame();
    if (gData.saveManager)
        gData.saveManager->Update(dt);
    if (gData.inputManager)
        gData.inputManager->UpdateInput(dt);
    if (gData.scriptInputManager)
        gData.scriptInputManager->Update(dt);
}

void UpdateGame(float dt)
{
    if (ABC_ScriptManager* module = GameModule())
        module->Update(dt);
    if (gData.gameManager)
        gData.gameManager->Update(dt);
    if (gData.manipulatorManager)
        gData.manipulatorManager->Update(dt);
}

// Sound and drawing follow the game's update and so work on its results. Particles are updated
// after Draw, which therefore precedes this frame's particle step.
void UpdateAfterGame(float dt, double& drawingMs)
{
    if (gData.netManager)
        gData.netManager->Update(gData.frameTime);
    if (gData.netPlayManager)
        gData.netPlayManager->Update(dt);
    if (gData.soundManager)
        gData.soundManager->Update(dt);
    if (gData.renderer)
        TimeDrawing(drawingMs, [dt] { gData.renderer->Draw(dt); });
    if (gData.particlesManager)
        gData.particlesManager->Update(dt);
    if (GetEngineHooks().lowLevelUpdateProgram)
        GetEngineHooks().lowLevelUpdateProgram();
}

// The end of a pause happens only here, after the frame's drawing. It, and a handle check that
// ran, give the frame's tail the short step whatever time was measured.
void ServePauseEnd(FrameClock& clock)
{
    // Called on every full frame, whether or not a pause is ending, so a completed check is picked
    // up in the frame that finds it.
    const bool checkCompleted = gData.classManager && gData.classManager->TakeCheckCompleted();
    if (!checkCompleted && gData.endPauseRequest == 0)
        return;
    if (gData.endPauseRequest != 0) {
        gData.endPauseRequest = 0;
        UnpauseManagers();
    }
    clock.delta = FrameClock::kShortStep;
}

void EndFrame(FrameClock& clock, double& drawingMs)
{
    ++gData.frameCounter;
    // After a pause end or a completed check this adds the short step, and the console, class
    // manager, XRAM manager and EndRender get the same value.
    gData.totalTime += clock.delta;
    if (gData.console)
        gData.console->Update(clock.delta);
    if (gData.classManager)
        gData.classManager->Update(clock.delta);
    if (gData.xramManager)
        gData.xramManager->Update(clock.delta);
    if (gData.renderer)
        TimeDrawing(drawingMs, [&clock] { gData.renderer->EndRender(clock.delta); });
    // From here on delta belongs to the next frame; WaitForRetrace already receives the new value.
    clock.GetDeltaTime(RendererFrameTime());
    clock.delta = clock.GetClampedFrameTime();
    if (ABC_ScriptManager* module = GameModule())
        module->EndFrame();
    if (gData.classManager)
        gData.classManager->EndFrame();
    if (gData.renderer)
        TimeDrawing(drawingMs, [&clock] { gData.renderer->WaitForRetrace(clock.delta); });
    // Refilled after each full frame, so the next wait starts from a whole period.
    if (gData.blockFrameMode != 0)
        gData.blockFrameCountdown = gData.blockFramePeriod;
}

} // namespace

void _CoreMainLoop()
{
    FrameClock& clock = GetFrameClock();
    if (WaitsForBlockFrame(clock))
        return;
    // Started after the block-frame test, so passes that only wait leave no entry in the record.
    const SteadyClock::time_point start = SteadyClock::now();
    double drawingMs = 0.0;
    UpdateBeforeGame(clock.delta, drawingMs);
    UpdateGame(clock.delta);
    UpdateAfterGame(clock.delta, drawingMs);
    ServePauseEnd(clock);
    EndFrame(clock, drawingMs);
    // A frame of 16 ms with 5 ms in the renderer's calls is recorded as 11 ms simulation and 5 ms
    // drawing.
    GetFrameTimes().Add(MillisecondsSince(start) - drawingMs, drawingMs);
}

// Only flags change here: the loop does not test them and goes on calling the managers' updates
// during a pause.
void PauseManagers()
{
    if (ABC_ScriptManager* module = GameModule())
        module->Pause();
    if (gData.manipulatorManager)
        gData.manipulatorManager->Pause();
    if (gData.materialManager)
        gData.materialManager->Pause();
    if (gData.gameManager)
        gData.gameManager->Pause();
    if (gData.inputManager)
        gData.inputManager->paused = 1;
}

// ServePauseEnd calls this after the frame's drawing, so the managers see the cleared flags from
// the next frame's updates on.
void UnpauseManagers()
{
    if (ABC_ScriptManager* module = GameModule())
        module->Unpause();
    if (gData.manipulatorManager)
        gData.manipulatorManager->Unpause();
    if (gData.materialManager)
        gData.materialManager->Unpause();
    if (gData.gameManager)
        gData.gameManager->Unpause();
    if (gData.inputManager)
        gData.inputManager->paused = 0;
}
