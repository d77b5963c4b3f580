/*
 * Loads the shader sets of chosen groups in small steps, on a thread of its own or, when the
 * device or system does not allow that, from the frames. StartShaderCompilation picks the way, and
 * both ways run CompileShaderBatch, which keeps its list and position in compileBatch and
 * compileCursor between steps. Progress runs from 0 to 1, and -1 reports a set that failed to
 * load. Before a device reset the work is paused, and afterwards it is started again if it was
 * unfinished.
 */
#include "platform/device/D3D_Renderer_Z.h"

#include "engine/kernel/Log_Z.h"
#include "engine/kernel/Thread_Z.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kCompileGroups = 8;
// A step ends after five compiled sets or a hundred loaded from the cache, whichever comes first.
constexpr int32_t kCompilesPerStep = 5;
constexpr int32_t kCacheLoadsPerStep = 100;
constexpr uint32_t kCompileStackBytes = 0x10000;

} // namespace

// Stops at the first program that fails; those loaded before it stay loaded.
bool D3D_Renderer_Z::LoadShaderSet(ShaderSet& set, bool& compiled)
{
    compiled = false;
    const ShaderTarget target = GetShaderTarget();
    for (int32_t pass = 0; pass < set.passCount && pass < ShaderSet::kMaxPasses; ++pass) {
        for (ShaderDecl_Z* program : {static_cast<ShaderDecl_Z*>(set.pixelPrograms[pass]),
                                      static_cast<ShaderDecl_Z*>(set.vertexPrograms[pass])}) {
            const ShaderRegistry::SetLoad load = shaders.LoadForSet(target, program);
            if (load == ShaderRegistry::SetLoad::Failed)
                return false;
            if (load != ShaderRegistry::SetLoad::AlreadyLoaded)
                compiled = load == ShaderRegistry::SetLoad::Compiled;
        }
    }
    return true;
}

namespace {

// Lets the batch pass over finished sets without charging them to the step's limits.
bool EverySetProgramLoaded(const ShaderSet& set)
{
    for (int32_t pass = 0; pass < set.passCount && pass < ShaderSet::kMaxPasses; ++pass)
        if (!ShaderRegistry::IsLoaded(set.pixelPrograms[pass]) || !ShaderRegistry::IsLoaded(set.vertexPrograms[pass]))
            return false;
    return true;
}

} // namespace

float D3D_Renderer_Z::CompileShaderBatch(uint32_t groupMask)
{
    // Groups are collected only into an empty batch; otherwise the step goes on from the cursor.
    if (compileBatch.GetCount() == 0) {
        compileCursor = 0;
        // Keeps the low eight bits: a mask of 0x105 becomes 0x05, groups 0 and 2.
        const uint32_t groups = groupMask & ((1u << kCompileGroups) - 1);
        for (int32_t i = 0; (groups >> i) != 0; ++i) {
            if ((groups & (1u << i)) == 0)
                continue;
            const int32_t path[1] = {i};
            shaderSets.CollectShaderSets(path, compileBatch);
        }
        // A set reached from several groups (or leaves) is loaded once.
        ShaderSet** first = compileBatch.GetArray();
        ShaderSet** last = first + compileBatch.GetCount();
        // Sorting brings equal pointers together, as std::unique needs; std::less orders any two
        // pointers, which a plain comparison does not promise.
        std::sort(first, last, std::less<ShaderSet*>());
        last = std::unique(first, last);
        compileBatch.SetCount(static_cast<uint32_t>(last - first), true);
    }
    int32_t compiles = kCompilesPerStep;
    int32_t cacheLoads = kCacheLoadsPerStep;
    const int32_t count = static_cast<int32_t>(compileBatch.GetCount());
    while (compileCursor < count) {
        ShaderSet& set = *compileBatch[static_cast<uint32_t>(compileCursor)];
        if (!EverySetProgramLoaded(set)) {
            bool compiled = false;
            if (!LoadShaderSet(set, compiled))
                return -1.0f;
            // The cursor stays on a set that ends the step: it is loaded and skipped next time.
            if (--(compiled ? compiles : cacheLoads) == 0)
                break;
        }
        ++compileCursor;
    }
    // An empty batch counts as finished too, so a mask without sets returns 1 and the division
    // below is not reached with zero.
    if (count == 0 || compileCursor >= count) {
        compileBatch.Realloc(0);
        compileCursor = 0;
        return 1.0f;
    }
    // With the cursor at 30 of 120 sets this is 0.25.
    return static_cast<float>(compileCursor) / static_cast<float>(count);
}

// The thread's callback, one batch step a call. It returns 0 when StoreCompileProgress answers
// true, which the main-thread path takes as the end, and 1 otherwise.
uint32_t D3D_Renderer_Z::RunCompileStep(void* argument)
{
    D3D_Renderer_Z& renderer = *static_cast<D3D_Renderer_Z*>(argument);
    const float progress = renderer.CompileShaderBatch(renderer.compileGroupMask);
    return renderer.StoreCompileProgress(progress) ? 0u : 1u;
}

bool D3D_Renderer_Z::StartShaderCompilation(uint32_t groupMask)
{
    if (compileRunning) {
        // Waiting for 0 only polls: a thread still at work keeps its run, while one that has ended
        // makes way for a new one.
        if (compileOnMainThread || compileThread->Wait(0) != Thread_Z::kWaitEnded)
            return true;
        compileRunning = false;
    }
    StoreCompileProgress(0.0f);
    SetCompileStop(false);
    // Set before the thread starts, because the callback reads the mask from there.
    compileGroupMask = static_cast<uint16_t>(groupMask);
    compileOnMainThread = device == nullptr || !device->CreatesProgramsOnAnyThread();
    if (compileOnMainThread) {
        compileRunning = true;
        return true;
    }
    if (!compileThread)
        compileThread = std::make_unique<Thread_Z>();
    Thread_Z::SetupRecord record;
    record.callback = &D3D_Renderer_Z::RunCompileStep;
    record.argument = this;
    record.stackSize = kCompileStackBytes;
    record.priority = 2;
    std::snprintf(record.name, sizeof record.name, "%s", "CompileShader");
    compileThread->Setup(record);
    if (!compileThread->Start()) {
        // No thread on this system: the frames take the steps instead.
        LogF(kLogChannel, 0, ">? CompileShader: no thread, the frames compile the shaders");
        compileOnMainThread = true;
    }
    compileRunning = true;
    return true;
}

void D3D_Renderer_Z::StepCompilationOnMainThread()
{
    if (compileRunning && compileOnMainThread && StoreCompileProgress(CompileShaderBatch(compileGroupMask)))
        compileRunning = false;
    if (!compileWatch)
        return;
    const float progress = GetCompileProgress();
    LogF(0, 0, "CompileShaders %.3f", static_cast<double>(progress));
    if (progress < 0.0f || progress >= 1.0f)
        compileWatch = false;
}

// Returns only when the thread has ended, so the caller may touch the device afterwards. The batch
// and its cursor are left as they stand.
void D3D_Renderer_Z::StopShaderCompilation()
{
    SetCompileStop(true);
    if (compileThread && compileThread->IsRunning())
        compileThread->Wait(Thread_Z::kWaitForever);
    compileRunning = false;
}

void D3D_Renderer_Z::PauseCompilationForReset()
{
    if (!compileRunning)
        return;
    StopShaderCompilation();
    // A thread that ended by itself has stored its last progress: only one still under way resumes.
    const float progress = GetCompileProgress();
    // The or keeps a resume that an earlier pause asked for. Failed (-1) and complete (1) runs do
    // not set it.
    compileResumes = compileResumes || (progress >= 0.0f && progress < 1.0f);
}

void D3D_Renderer_Z::ResumeCompilationAfterReset()
{
    if (!compileResumes)
        return;
    // Cleared first, so that one pause leads to one restart.
    compileResumes = false;
    StartShaderCompilation(compileGroupMask);
}
