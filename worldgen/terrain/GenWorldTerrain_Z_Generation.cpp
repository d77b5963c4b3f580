#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/world/Camera_Z.h"
#include "worldgen/terrain/AGW_TerraForms.h"
#include "worldgen/terrain/BlockerBoxes.h"
#include "worldgen/terrain/DecorPreload.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cmath>

namespace {

constexpr uint64_t kGenerationSleepMicroseconds = 10000;
// Stop waits this long at a time for the thread, draining its queues in between.
constexpr int64_t kStopWaitMicroseconds = 2000000;
// The shape values and near distance of a camera request's view.
constexpr float kRequestTangent = 1.0f;
constexpr float kRequestSecond = 1.1f;
constexpr float kRequestNear = 1.0f;
// The predicted velocity's damping, and how many frames the view runs ahead of a moving camera.
constexpr float kVelocityDampBase = 1.05f;
constexpr float kVelocityDampTime = 0.033f;
constexpr float kFramesAhead = 3.0f;

// The camera matrix looking from eye along forward with the world's up.
Mat4x4 CameraMatrixOf(const Vec3f& target, const Vec3f& eye)
{
    Vec3f forward = target - eye;
    if (forward.LengthSq() <= 0.0f)
        forward = {0.0f, 0.0f, 1.0f};
    forward.Normalize();
    Vec3f right = Vec3f::Cross({0.0f, 1.0f, 0.0f}, forward);
    if (right.LengthSq() <= 0.0f)
        right = {1.0f, 0.0f, 0.0f};
    right.Normalize();
    const Vec3f up = Vec3f::Cross(forward, right);
    Mat4x4 matrix = Mat4x4::Identity();
    matrix.SetRow(0, right);
    matrix.SetRow(1, up);
    matrix.SetRow(2, forward);
    matrix.SetTranslation(eye);
    return matrix;
}

} // namespace

void GenWorldTerrain_Z::Sleep10()
{
    if (waitSleep)
        waitSleep();
    else
        Thread_Z::Sleep(kGenerationSleepMicroseconds);
}

bool GenWorldTerrain_Z::StartThread()
{
    const bool started = threadStart ? threadStart() : generationThread.Start();
    threadStartFailed = !started;
    return started;
}

void GenWorldTerrain_Z::SetState(uint8_t state)
{
    threadContext->pendingState = state;
    mainContext->generationState = state;
    mainContext->pendingState = state;
}

void GenWorldTerrain_Z::SetTimeScale(float scale)
{
    threadContext->timeScale = scale;
    mainContext->timeScale = scale;
}

void GenWorldTerrain_Z::StartPaused()
{
    if (kind.load() == 1)
        return;
    JoinParentNode();
    threadContext->Meshes().ReloadRules();
    SetState(GenWorldContext::kStatePaused);
    generationRequested = true;
    kind = 1;
    threadStarted = false;
    if (!StartThread())
        LogF(kLogChannel, 0, ">? GenWorld_Z: the generation thread did not start");
}

void GenWorldTerrain_Z::EnsureStarted()
{
    if (kind.load() != 1)
        StartPaused();
}

void GenWorldTerrain_Z::WaitThreadStarted()
{
    // A thread that never started would never set the flag.
    while (!threadStarted.load() && !threadStartFailed) {
        Sleep10();
        Pump();
    }
    generationRequested = false;
}

void GenWorldTerrain_Z::BuildCameraView(const Vec3f& target, const Vec3f& eye)
{
    BuildFrustum(generationView, CameraMatrixOf(target, eye), kRequestTangent, kRequestTangent, kRequestSecond,
                 kRequestSecond, kRequestNear, kGenerationFar, -1.0f);
}

void GenWorldTerrain_Z::CameraRequest(const Vec3f& target, const Vec3f& eye, uint8_t preparing, uint8_t after)
{
    generationRequested = true;
    std::lock_guard<std::mutex> hold(generationLock);
    SetState(preparing);
    threadContext->refreshFlag = 1;
    mainContext->refreshFlag = 1;
    itemPool.Clear(false);
    BuildCameraView(target, eye);
    SetState(after);
    if (after == GenWorldContext::kStateGenerate)
        threadContext->requestedDecorStepCount = threadContext->decorStepCount.load() + kRequestDecorSteps;
    generationRequested = true;
}

void GenWorldTerrain_Z::RequestAroundCamera(const Vec3f& target, const Vec3f& eye)
{
    CameraRequest(target, eye, GenWorldContext::kStateRequest, GenWorldContext::kStateGenerate);
}

void GenWorldTerrain_Z::RequestPaused(const Vec3f& target, const Vec3f& eye)
{
    CameraRequest(target, eye, GenWorldContext::kStatePausedRequest, GenWorldContext::kStatePaused);
}

void GenWorldTerrain_Z::Resume()
{
    std::lock_guard<std::mutex> hold(generationLock);
    SetState(GenWorldContext::kStateGenerate);
    threadContext->requestedDecorStepCount = threadContext->decorStepCount.load() + kRequestDecorSteps;
    generationRequested = true;
}

void GenWorldTerrain_Z::TakeView(GenWorldContext& context)
{
    context.view = generationView;
    context.MoveFocus(generationView.eye);
    context.secondFocus = generationView.eye;
}

void GenWorldTerrain_Z::BringMainContextToEye(const Vec3f& eye)
{
    GenWorldContext& main = *mainContext;
    main.JumpTo(eye);
    {
        std::lock_guard<std::mutex> hold(generationLock);
        TakeView(main);
    }
    main.stepsLeft = 0;
    main.stepsDone = 0;
    main.decorPass.budget = 0;
    main.RunDecorPass();
    main.Step();
}

void GenWorldTerrain_Z::JumpToCamera(const Vec3f& target, const Vec3f& eye)
{
    RequestAroundCamera(target, eye);
    BringMainContextToEye(eye);
}

bool GenWorldTerrain_Z::DecorCaughtUp() const
{
    const GenWorldContext& context = *threadContext;
    // Unsigned difference: the counts may wrap.
    const uint32_t done = context.decorStepCount.load();
    const uint32_t wanted = context.requestedDecorStepCount.load();
    return static_cast<int32_t>(done - wanted) >= 0 && context.lastDecorItemCount.load() == 0;
}

bool GenWorldTerrain_Z::InitAroundCamera(const Vec3f& target, const Vec3f& eye)
{
    {
        std::lock_guard<std::mutex> hold(generationLock);
        threadContext->refreshFlag = 1;
        mainContext->refreshFlag = 1;
        itemPool.Clear(false);
        BuildCameraView(target, eye);
        threadContext->requestedDecorStepCount = threadContext->decorStepCount.load() + kRequestDecorSteps;
    }
    if (kind.load() == 1) {
        for (int32_t round = 0; round < kInitWaitRounds; ++round) {
            Sleep10();
            Pump();
            if (DecorCaughtUp()) {
                generationRequested = false;
                return true;
            }
        }
        generationRequested = false;
        // Callers go on to read the terrain; they must know that it was not built.
        LogF(kLogChannel, 0, ">? GenWorld_Z: generation around the camera did not finish within %d waits",
             kInitWaitRounds);
        return false;
    }
    threadContext->Meshes().ReloadRules();
    kind = 1;
    threadStarted = false;
    if (!StartThread()) {
        LogF(kLogChannel, 0, ">? GenWorld_Z: the generation thread did not start");
        kind = 0;
        return false;
    }
    WaitThreadStarted();
    BringMainContextToEye(eye);
    return true;
}

bool GenWorldTerrain_Z::HasPendingOutput(GenWorldContext& context)
{
    if (context.DrawQueue().IsDrawQueueFull())
        return true;
    return context.MirrorQueue().IsOverLimit();
}

int32_t GenWorldTerrain_Z::PendingGenerationWork() const
{
    return threadContext != nullptr && HasPendingOutput(*threadContext) ? 1 : 0;
}

void GenWorldTerrain_Z::Pump()
{
    DrawCommandQueue& draws = threadContext->DrawQueue();
    draws.SwapFrameLists();
    draws.SwapFrameLists();
    draws.ConsumeDrawCommands();
    draws.SwapFrameLists();
    draws.SwapFrameLists();
    ApplyMirrorRequests(*mainContext, threadContext->MirrorQueue());
}

uint32_t GenWorldTerrain_Z::GenerationStep()
{
    GenWorldContext& context = *threadContext;
    threadStarted = true;
    {
        std::lock_guard<std::mutex> hold(generationLock);
        context.generationState = context.pendingState;
        TakeView(context);
        context.light.daylight = mainContext->light.daylight;
        context.light.lightDirection = mainContext->light.lightDirection;
    }
    {
        std::lock_guard<std::mutex> step(stepLock);
        context.Refresh();
        context.stepsLeft = 1;
        context.stepsDone = 0;
        context.Step();
        // At most one decor cell a step: the smallest visible ones in front of the camera go first.
        context.decorPass.budget = 1;
        context.RunDecorPass();
    }
    RecordStepReach(context);
    // Never further ahead of the main thread than the queues' limits; a stopping world drains
    // them from Stop.
    while (HasPendingOutput(context) && kind.load() != 0)
        Sleep10();
    context.stepsDone += 1;
    if (context.stepsLeft != 0) {
        context.stepsLeft -= 1;
        if (++busySteps > kBusyStepLimit) {
            busyOverflow = true;
            Sleep10();
        }
    } else {
        busySteps = 0;
    }
    return kind.load();
}

void GenWorldTerrain_Z::StepAt(const Vec3f& target, const Vec3f& eye)
{
    {
        std::lock_guard<std::mutex> hold(generationLock);
        BuildCameraView(target, eye);
    }
    GenerationStep();
}

void GenWorldTerrain_Z::WithStepsHeld(const std::function<void()>& read)
{
    // A live world's thread first catches up with its camera request, as InitAroundCamera waits.
    for (int32_t round = 0; kind.load() == 1 && !threadStartFailed && !(threadStarted.load() && DecorCaughtUp()) &&
                            round < kInitWaitRounds;
         ++round) {
        Pump();
        Sleep10();
    }
    // The thread may be waiting for room in a queue inside its step: drain while waiting.
    std::unique_lock<std::mutex> step(stepLock, std::defer_lock);
    while (!step.try_lock()) {
        Pump();
        Sleep10();
    }
    read();
}

void GenWorldTerrain_Z::RecordStepReach(GenWorldContext& context)
{
    std::lock_guard<std::mutex> hold(generationLock);
    stepReach.steps += 1;
    stepReach.focus = context.Focus();
    stepReach.forms.clear();
    for (AGW_TerraForms* form : context.FormList()) {
        const TerraTileWindow& window = form->TileWindow();
        stepReach.forms.push_back({form->ClassName(), window.TileSize(), window.WindowX(), window.WindowZ()});
    }
}

GenWorldTerrain_Z::StepReach GenWorldTerrain_Z::LastStepReach()
{
    std::lock_guard<std::mutex> hold(generationLock);
    return stepReach;
}

void GenWorldTerrain_Z::CatchUpAtFixedSteps()
{
    if (gData.framesPerUpdate == 0.0f || kind.load() != 1 || !threadStarted.load())
        return;
    WithStepsHeld([] {});
    Pump();
}

uint32_t GenWorldTerrain_Z::RunGenerationEntry()
{
    GenWorldContext& context = *threadContext;
    // The plants' caches belong to this thread while it runs (the main thread may have driven the
    // context before it started); whoever drives the context next takes them over.
    context.Trees().ReleaseThread();
    context.Bushes().ReleaseThread();
    struct ReleaseFields {
        GenWorldContext& context;
        ~ReleaseFields()
        {
            context.Trees().ReleaseThread();
            context.Bushes().ReleaseThread();
        }
    } releaseFields{context};
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(generationLock);
            context.generationState = context.pendingState;
        }
        if (context.generationState != GenWorldContext::kStatePaused)
            break;
        Sleep10();
    }
    // Stopped while it waited: nothing to build.
    if (kind.load() == 0)
        return 0;
    {
        std::lock_guard<std::mutex> hold(generationLock);
        TakeView(context);
    }
    {
        std::lock_guard<std::mutex> step(stepLock);
        context.JumpTo(context.Focus());
    }
    while (GenerationStep() != 0) {
    }
    return 0;
}

void GenWorldTerrain_Z::HandOverCamera(const ViewVolume& camera, const float shape[4])
{
    {
        std::lock_guard<std::mutex> hold(generationLock);
        generationView = camera;
        generationView.farDistance = kGenerationFar;
        const Vec3f eye = generationView.eye;
        Mat4x4 matrix = generationView.matrix;
        const float nearDistance = generationView.nearDistance;
        if (!previousEyeSeen || mainContext->Params().switches[0] != 0) {
            eyeVelocity = {0.0f, 0.0f, 0.0f};
        } else {
            const Vec3f moved = eye - previousEye;
            const float distance = moved.Length();
            if (distance > kJumpDistance)
                eyeVelocity = {0.0f, 0.0f, 0.0f};
            else if (eyeVelocity.Length() >= distance)
                eyeVelocity = moved;
            else
                eyeVelocity.DampTowards(moved, kVelocityDampBase, kVelocityDampTime);
            matrix.SetTranslation(eye + eyeVelocity * kFramesAhead);
        }
        BuildFrustum(generationView, matrix, shape[0], shape[1], shape[2], shape[3], nearDistance, kGenerationFar,
                     -1.0f);
        previousEye = eye;
        previousEyeSeen = true;
    }
    GenWorldContext& main = *mainContext;
    main.Refresh();
    {
        std::lock_guard<std::mutex> hold(generationLock);
        TakeView(main);
    }
    main.stepsLeft = 0;
    main.stepsDone = 0;
    main.decorPass.budget = 0;
    main.RunDecorPass();
    main.Step();
    DrawCommandQueue& draws = threadContext->DrawQueue();
    draws.SwapFrameLists();
    draws.ConsumeDrawCommands();
    // Device ranges of removed primitives go back to the pools one frame late: a frame in flight
    // may still read them.
    if (gData.renderer != nullptr)
        draws.Store().ReleasePending(*gData.renderer);
    ApplyMirrorRequests(main, threadContext->MirrorQueue());
    main.stepsDone += 1;
    if (main.stepsLeft != 0)
        main.stepsLeft -= 1;
}

void GenWorldTerrain_Z::DiscardQueuedOutput()
{
    for (GenWorldContext* context : {mainContext.get(), threadContext.get()}) {
        context->DrawQueue().DiscardDrawCommands();
        context->MirrorQueue().DropAll();
        context->SecondMirrorQueue().DropAll();
    }
}

void GenWorldTerrain_Z::Stop()
{
    if (kind.load() != 0) {
        {
            // The kind goes to 0 first: a paused thread that sees the stopped state must also see
            // that it is to build nothing.
            std::lock_guard<std::mutex> hold(generationLock);
            kind = 0;
            SetState(GenWorldContext::kStateStopped);
        }
        for (;;) {
            const int32_t answer = threadWait ? threadWait() : generationThread.Wait(kStopWaitMicroseconds);
            if (answer != Thread_Z::kWaitTimedOut)
                break;
            DiscardQueuedOutput();
        }
    }
    // The road resource may have gone with its big file while the world stayed.
    if (roadNetwork.Get() == nullptr)
        ClearRoadStores();
    BlockerBoxes::Instance().Clear();
    // The terrain's cells in the triangle cache hold this world's heights: the next world of the
    // same cell keys (a level played after this one) must build its own.
    if (gData.colTriangleCache != nullptr)
        gData.colTriangleCache->Reset();
    mainContext->ResetAll();
    threadContext->ResetAll();
    DecorPreloads::Instance().Release();
    threadContext->Meshes().Reset();
    threadContext->Meshes().FreeRules();
    threadStarted = false;
}

void GenWorldTerrain_Z::UpdateGeneration(DrawContext& context)
{
    // A frame drawn without a camera has nothing to hand over.
    if (context.camera == nullptr)
        return;
    float shape[4] = {kRequestTangent, kRequestTangent, kRequestSecond, kRequestSecond};
    if (const Viewport_Z* viewport = context.viewport; viewport != nullptr && viewport->width > 0 && viewport->height > 0) {
        const float aspect = gData.renderer != nullptr ? gData.renderer->displayAspect : 4.0f / 3.0f;
        const ViewportProjection p = context.camera->ComputeProjection(viewport->width, viewport->height, aspect);
        shape[0] = p.extentX;
        shape[1] = p.extentY;
        shape[2] = p.pixelAngleX;
        shape[3] = p.pixelAngleY;
    }
    HandOverCamera(context.camera->GetFrustum(), shape);
}
