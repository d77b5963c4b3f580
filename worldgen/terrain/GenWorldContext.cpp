/*
 * Generates terrain and decor around one focus point. After SetSeed and Start have prepared the
 * tables and components, Step moves the form, altitude and vegetation windows, while RunDecorPass
 * updates the decor around the camera view. JumpTo builds the forms at a new place in one call;
 * Refresh, ResetEvaluators and ResetAll drop generated content to differing depths. The methods
 * share the focus, the decor reach handed from one decor pass to the next, and the bulkClear flag.
 */
#include "worldgen/terrain/GenWorldContext.h"

#include "engine/kernel/Log_Z.h"
#include "engine/kernel/Thread_Z.h"
#include "worldgen/terrain/DecorMaker.h"
#include "worldgen/terrain/GroundSharesRecord.h"
#include "worldgen/terrain/NoiseImage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

// The world's noise images are all stored as packed blocks.
constexpr uint8_t kWorldImageFormat = 6;
// A paused step yields this long so that a thread polling it does not spin.
constexpr uint64_t kPauseSleepMicroseconds = 10000;

// floor(v) modulo 256, defined for every float (a non-finite value counts as 0).
int32_t FloorModulo256(float v)
{
    // fmod keeps the sign, so the result lies between -255 and 255: -1.5 floors to -2 and stays
    // -2.
    const double f = std::floor(static_cast<double>(v));
    if (!std::isfinite(f))
        return 0;
    return static_cast<int32_t>(std::fmod(f, 256.0));
}

} // namespace

DecorMaker* DecorMaker::current = nullptr;

void DecorMaker::DrivingSurface(DecorObjectParameters&, const Float4&, float* shares, Float4&, float& depth) const
{
    std::fill_n(shares, kDrivingSurfaceCount, 0.0f);
    depth = 0.0f;
}

GenWorldContext::GenWorldContext(bool detail)
    : params(detail)
{
    // The maker is read only here, so installing another one later leaves existing contexts as
    // they are. MakeSky gets a context whose Start has not run yet.
    if (DecorMaker::current != nullptr) {
        decorStructure = DecorMaker::current->MakeStructure();
        sky = DecorMaker::current->MakeSky(*this);
    } else {
        decorStructure = std::make_unique<cA_BaseDecorStructure>();
        sky = std::make_unique<GenContextSky>();
    }
    decorStructure->Reserve(params.decorReserve);
    decorStructure->SetContext(*this);
    drawQueue.SetCommandLimit(params.commandLimit);
}

GenWorldContext::~GenWorldContext()
{
    // The cells post nothing now (the draw lists go with the queue) and read the context: first.
    bulkClear = true;
    // Left to implicit destruction, the structure would outlive the draw queue and the altitude
    // cache, because members go in reverse order of declaration and it is declared before them.
    decorStructure->Clear();
    decorStructure.reset();
    // Each form's surfaces go before the forms themselves.
    for (AGW_TerraForms* form : {static_cast<AGW_TerraForms*>(&bigLake), static_cast<AGW_TerraForms*>(&road),
                                 static_cast<AGW_TerraForms*>(&flat), static_cast<AGW_TerraForms*>(&bumps),
                                 static_cast<AGW_TerraForms*>(&gulches)})
        form->ClearSurfaces();
    trees.Destroy();
    bushes.Destroy();
    dunes.Release();
    rocks.Release();
    parameters.Release();
    altitudeCache.Release();
}

void GenWorldContext::Start()
{
    firstPass = false;
    permutation = seededpermutation::Build(seed);
    // Emptied first so that a repeated Start does not register the forms twice. The order of
    // adding is the order in which they are later stepped, built and reset.
    formList.Clear();
    for (AGW_TerraForms* form : {static_cast<AGW_TerraForms*>(&road), static_cast<AGW_TerraForms*>(&bigLake),
                                 static_cast<AGW_TerraForms*>(&gulches), static_cast<AGW_TerraForms*>(&flat),
                                 static_cast<AGW_TerraForms*>(&bumps)})
        formList.Add(form);
    altitudeCache.SetOwner(*this);
    parameters.Start(*this);
    rocks.SetUp(*this);
    dunes.SetUp(*this);
    // Contexts are created wide; the windows follow that detail.
    for (cA_VegetationField* field : {static_cast<cA_VegetationField*>(&trees), static_cast<cA_VegetationField*>(&bushes)}) {
        field->Init(*this);
        field->SetupWindow(true);
    }
    meshes.Bind(*this);
    grass.Bind(*this);
    for (AGW_TerraForms* form : formList)
        form->Init(*this);
    forms.BindRoad(&road);
    forms.BindGulches(&gulches);
    forms.BindFlats(&flat);
    forms.BindBumps(&bumps);
    road.boundContexts[0] = this;
    road.boundContexts[1] = this;
    road.flagByte = 0;
    road.flagFloat = 0.0f;
    occlusion.Init(*this);
    altitudeCache.SetupLatticeTables();
    rocks.ResetCache();
    trees.Reset();
    meshes.Reset();
    bushes.Reset();
    parameters.ResetCaches(*this);
    nextDecorReach = decorReach = kStartDecorReach;
    decorCounter = kStartDecorCounter;
}

void GenWorldContext::PauseSleep()
{
    if (!decorEnabled)
        return;
    if (pauseSleep)
        pauseSleep();
    else
        Thread_Z::Sleep(kPauseSleepMicroseconds);
}

double GenWorldContext::Now() const
{
    if (timer)
        return timer();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One counter serves all forms and is not set back, so the marks keep rising: a first round over
// five forms hands out 1 to 5, the next 6 to 10.
void GenWorldContext::VisitForm(AGW_TerraForms* form)
{
    form->MarkVisit(++formVisits);
}

void GenWorldContext::StepForms()
{
    if (!formsEnabled)
        return;
    for (AGW_TerraForms* form : formList) {
        VisitForm(form);
        form->TileWindow().Step(focus);
    }
}

void GenWorldContext::BuildAllForms()
{
    if (formsEnabled) {
        for (AGW_TerraForms* form : formList) {
            VisitForm(form);
            // Spins until the form reports itself ready, so this call blocks its thread and tiles
            // are run only on a prepared form.
            while (!form->Prepare()) {
            }
            form->TileWindow().RunAll(focus);
        }
    }
    firstPass = true;
}

void GenWorldContext::ReleaseAllForms()
{
    for (AGW_TerraForms* form : formList) {
        VisitForm(form);
        form->ReleaseAll();
    }
}

void GenWorldContext::ResetForms()
{
    for (AGW_TerraForms* form : formList) {
        VisitForm(form);
        form->Reset();
    }
}

void GenWorldContext::Step()
{
    if (generationState == kStatePaused) {
        PauseSleep();
        return;
    }
    StepForms();
    altitudeCache.MoveWindow(focus.x, focus.z);
    bushes.UpdateWindow(focus.x, focus.z, decorEnabled);
    trees.UpdateWindow(focus.x, focus.z, decorEnabled);
}

void GenWorldContext::JumpTo(const Vec3f& position)
{
    nextDecorReach = decorReach = kStartDecorReach;
    // The focus must change before BuildAllForms, which runs the tiles around it; the reverse
    // order would build them at the old place.
    focus = position;
    altitudeCache.MoveWindow(position.x, position.z);
    BuildAllForms();
    bushes.UpdateWindow(focus.x, focus.z, decorEnabled);
    trees.UpdateWindow(focus.x, focus.z, decorEnabled);
    grass.Reset();
}

void GenWorldContext::RunDecorPass()
{
    if (generationState == kStatePaused) {
        PauseSleep();
        return;
    }
    const double t0 = Now();
    std::memcpy(light.daylight.decorShading, parameters.lightShading, sizeof light.daylight.decorShading);
    for (uint32_t& counter : statistics.stepCounters)
        counter = 0;
    decorPass.passGenerated = 0;
    decorPass.candidates = 0;
    decorPass.visibleCandidates = 0;
    if (decorEnabled) {
        // The minimum gathered by the last pass becomes this pass's threshold, and gathering
        // restarts from the far value. If LowerRunningMinimum is called with 50 and then 65, the
        // next pass runs with 50; without a call it runs with the far value.
        decorReach = nextDecorReach;
        nextDecorReach = kFarDecorReach;
        decorStructure->UpdateAroundCamera(view);
        sky->Update(view);
        statistics.stepCounters[2] = decorPass.passGenerated;
        ++road.decorUpdates;
    }
    statistics.counter1Total += statistics.stepCounters[0];
    statistics.keptCounter2 = statistics.stepCounters[1];
    // Stored before the step count rises, so a thread that sees the new count cannot read an older
    // pass's item count. With decor off this is the 0 set above.
    lastDecorItemCount.store(statistics.stepCounters[2]);
    decorStepCount.fetch_add(1);
    statistics.lastTime = Now() - t0;
    // A running mean in which the newest pass weighs a tenth. It starts at 0 and climbs slowly:
    // steady passes of 10 ms read 1 ms, then 1.9 ms.
    statistics.meanTime = 0.1 * statistics.lastTime + 0.9 * statistics.meanTime;
    if (statistics.stepCounters[0] != 0) {
        statistics.counter1Sum += static_cast<float>(statistics.stepCounters[0]);
        statistics.busyTimeSum += statistics.lastTime;
    }
    for (int kind = 0; kind < kStatisticKinds; ++kind) {
        const size_t k = static_cast<size_t>(kind);
        if (statistics.kindCalls[k] == 0)
            continue;
        statistics.kindCountSums[k] += statistics.kindCalls[k];
        // A kind that was called gets the whole pass's time, not a share: two kinds in a 4 ms pass
        // gain 4 ms each, so these sums overlap.
        statistics.kindTimeSums[k] += statistics.lastTime;
        statistics.kindCalls[k] = 0;
    }
}

void GenWorldContext::Refresh()
{
    // Reading and clearing in one atomic step keeps a request that arrives during the work below
    // for the next call; several set before it cause one refresh.
    if (refreshFlag.exchange(0) == 0)
        return;
    altitudeCache.SetupLatticeTables();
    rocks.ResetCache();
    trees.Reset();
    bushes.Reset();
    parameters.ResetCaches(*this);
    if (formsEnabled)
        ReleaseAllForms();
    // The draw queue is kept here, so bulkClear stays off, unlike in ResetAll, and delete commands
    // are not held back.
    if (decorEnabled)
        decorStructure->Clear();
    meshes.Reset();
}

void GenWorldContext::ResetEvaluators()
{
    altitudeCache.SetupLatticeTables();
    rocks.ResetCache();
    trees.Reset();
    meshes.Reset();
    bushes.Reset();
    parameters.ResetCaches(*this);
    // Only the window's place: its cells refill on the next step or lookup, when the world's
    // layers are certain to be there (a reset also runs while a world is torn down).
    bushes.UpdateWindow(focus.x, focus.z, false);
    trees.UpdateWindow(focus.x, focus.z, false);
    grass.Update(focus);
}

void GenWorldContext::ResetAll()
{
    resetting = true;
    drawQueue.DiscardDrawCommands();
    mirrorQueue.DropAll();
    secondMirrorQueue.DropAll();
    ResetForms();
    ResetEvaluators();
    bulkClear = true;
    decorStructure->Clear();
    sky->Reset();
    bulkClear = false;
    resetting = false;
    drawQueue.EmptyAll();
    road.flagByte = 0;
    occlusion.Clear();
    grass.Reset();
}

Vec3f GenWorldContext::TowardLight() const
{
    const Vec3f& d = light.lightDirection;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A zero direction gives a zero vector instead of a division by zero, so callers cannot count
    // on unit length. Otherwise (0, -2, 0) gives (0, 1, 0).
    if (length <= 0.0f)
        return {0.0f, 0.0f, 0.0f};
    return {-d.x / length, -d.y / length, -d.z / length};
}

bool GenWorldContext::BindNoiseImage(int slot, const NoiseImage& image)
{
    if (slot < kBaseSlot || slot > kLastSlot) {
        LogF(kLogChannel, 0, ">? GenWorldContext: noise slot %d outside 0 to %d", slot, kLastSlot);
        return false;
    }
    if (slot == kBaseSlot)
        return image.Bind(altitudeCache.Source().BaseField(), image.WorldScale(), kBaseHeightScale, kWorldImageFormat);
    return image.Bind(parameters.MachineAt(slot), image.WorldScale(), 1.0f, kWorldImageFormat);
}

// Forms and vegetation stay where they are until the next Step, whereas JumpTo brings them along
// in the same call.
void GenWorldContext::MoveFocus(const Vec3f& position)
{
    focus = position;
    altitudeCache.MoveWindow(position.x, position.z);
}

float GenWorldContext::PositionHash(const Vec3f& position) const
{
    const int32_t sum = FloorModulo256(position.z * 10.193578f) + FloorModulo256(position.y * 11.713577f) +
                        FloorModulo256(position.x * 12.317513f);
    // The mask turns negative sums into valid indices: -2 becomes 254. A table entry of 51 then
    // gives about 0.2.
    return static_cast<float>(permutation[static_cast<uint32_t>(sum) & 255u]) * 0.003921569f;
}
