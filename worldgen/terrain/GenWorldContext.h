#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/BuildMesh.h"
#include "engine/render/ScatteringParams.h"
#include "engine/render/ViewVolume.h"
#include "worldgen/terrain/AGW_Occlusion.h"
#include "worldgen/terrain/AGW_TerraCache.h"
#include "worldgen/terrain/AltitudeCache.h"
#include "worldgen/terrain/DecorMaker.h"
#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/DecorRocks.h"
#include "worldgen/terrain/DecorLayers.h"
#include "worldgen/terrain/DecorSandDunes.h"
#include "worldgen/terrain/DrawCommandQueue.h"
#include "worldgen/terrain/GenLightRecord.h"
#include "worldgen/terrain/GenWorldParams.h"
#include "worldgen/terrain/SeededPermutation.h"
#include "worldgen/terrain/AGW_TerraFlat.h"
#include "worldgen/terrain/AGW_WorkBumps.h"
#include "worldgen/terrain/AGW_Gulches.h"
#include "worldgen/terrain/AGW_TerraBigLake.h"
#include "worldgen/terrain/AGW_TerraRoad.h"
#include "worldgen/terrain/TerrainFormHooks.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

struct NoiseImage;
class ClearedSpotList;
class AGW_TerraForms;

/// One view of the generated world: what generation needs around one focus point. Holds the
/// seed and its permutation, the focus point, the cache switch, the altitude cache with the
/// terrain height and its lattices, the world-generation parameter block, the rock and dune
/// records, the terrain-form hooks, the form list, the draw command queue and the two surface
/// mirror queues. Large: keep it on the heap. Used by one thread at a time;
/// neither copyable nor movable (its members point back at it).
class GenWorldContext {
public:
    static constexpr int kBaseSlot = 0;
    static constexpr int kLastSlot = 30;
    /// Height scale of the base image (over its divisor); the other images use 1.
    static constexpr float kBaseHeightScale = 10000.0f;
    static constexpr float kStartDecorReach = 40.0f;
    /// The next decor reach after a decor step, before the decor lowers it.
    static constexpr float kFarDecorReach = 1.048576e12f;
    static constexpr uint32_t kStartDecorCounter = 100000u;
    static constexpr int kStatisticKinds = 16;
    /// Generation states shared with the world's control.
    static constexpr uint8_t kStateStopped = 0;
    static constexpr uint8_t kStateRequest = 4;
    static constexpr uint8_t kStatePausedRequest = 5;
    static constexpr uint8_t kStateGenerate = 6;
    static constexpr uint8_t kStatePaused = 7;

    /// The decor pass's budget and counters: the tree's traversal takes from the budget and counts
    /// its candidates and generated cells; RunDecorPass zeroes the pass counts first.
    struct DecorPassCounters {
        int32_t budget = 0;
        uint32_t budgetChecks = 0;
        uint32_t updateGenerated = 0;
        uint32_t passGenerated = 0;
        uint32_t candidates = 0;
        uint32_t visibleCandidates = 0;
        std::array<uint32_t, kStatisticKinds> byDepth{};
    };

    /// Decor step statistics; counter 1 to 3 are bumped by the decor during a step.
    struct DecorStatistics {
        double lastTime = 0.0;
        double meanTime = 0.0;
        float counter1Sum = 0.0f;
        double busyTimeSum = 0.0;
        uint32_t counter1Total = 0;
        uint32_t keptCounter2 = 0;
        uint32_t stepCounters[3] = {};
        std::array<uint32_t, kStatisticKinds> kindCalls{};
        std::array<uint32_t, kStatisticKinds> kindCountSums{};
        std::array<double, kStatisticKinds> kindTimeSums{};
    };

    /// The generation settings (the detail set when detail), the decor structure and sky of
    /// DecorMaker::current (the bases without one), the structure reserved by the settings and
    /// bound to the context, the draw queue's command limit.
    explicit GenWorldContext(bool detail = false);
    ~GenWorldContext();
    GenWorldContext(const GenWorldContext&) = delete;
    GenWorldContext& operator=(const GenWorldContext&) = delete;

    /// The seed's permutation, the altitude source, the parameter block, the rocks and dunes set
    /// up on it, and every table and cache allocated afresh by the cache switch. The seed is
    /// stored before; Start may run again (a new seed or switch): it releases what it held.
    void Start();

    /// Binds slot's fractal machine to image by the world's rule (image.WorldScale() samples per
    /// unit, format 6): slot 0 is the base field of the height, height scale 10000 / divisor;
    /// slots 1 to 30 the parameter block's machines, 1 / divisor. False, with one log line, for
    /// a slot out of range or samples that do not hold the grid; the machine is then unbound.
    bool BindNoiseImage(int slot, const NoiseImage& image);

    /// Moves the focus point; the altitude cache's window follows it.
    void MoveFocus(const Vec3f& position);

    /// One generation step at the focus: the forms' tile windows, the altitude window, the bush
    /// and tree layers. Paused (state 7): only the pause sleep when decor is on.
    void Step();
    /// Full generation at a new focus: every form prepared and every tile built, the layers
    /// placed around it; sets the first-pass flag.
    void JumpTo(const Vec3f& position);
    /// The decor pass with its statistics; counts the passes. With decor on: the running minimum
    /// becomes the priority threshold and starts again from kFarDecorReach, the structure updates
    /// around the camera record, then the sky.
    void RunDecorPass();
    /// Once after the refresh flag was set: evaluators reset, form surfaces released.
    void Refresh();
    /// Everything generated dropped: both queues, forms, evaluators, decor, occlusion cells.
    void ResetAll();
    void ResetEvaluators();
    void StepForms();
    void BuildAllForms();
    void ReleaseAllForms();
    void ResetForms();
    /// The unit vector towards the light (the light record's direction negated).
    Vec3f TowardLight() const;

    /// A value in [0, 1] from the permutation at the position's floored scaled coordinates: the
    /// same wherever their sum is the same modulo 256.
    float PositionHash(const Vec3f& position) const;

    void SetSeed(int32_t value) { seed = value; }
    int32_t Seed() const { return seed; }
    /// Off in the world's main context: small altitude table, no lattice tables, no rock lattice.
    void SetCacheSwitch(int32_t value) { cacheSwitch = value; }
    bool CacheSwitch() const { return cacheSwitch != 0; }
    /// Decor and terrain forms run only where they are on (the thread context); the main
    /// context answers queries without them. Mirror requests go from the thread context only.
    void SetDecorEnabled(bool on) { decorEnabled = on; }
    void SetFormsEnabled(bool on) { formsEnabled = on; }
    void SetMirrorRequests(bool on) { mirrorRequests = on; }
    bool DecorEnabled() const { return decorEnabled; }
    bool FormsEnabled() const { return formsEnabled; }
    bool MirrorRequests() const { return mirrorRequests; }
    const Permutation256& Permutation() const { return permutation; }
    const Vec3f& Focus() const { return focus; }
    /// The priority a decor cell must not exceed to be generated in this pass.
    float PriorityThreshold() const { return decorReach; }
    /// The least 1.25 x priority of the pass's candidates so far: the next pass's threshold.
    float RunningMinimum() const { return nextDecorReach; }
    void LowerRunningMinimum(float reach)
    {
        if (reach < nextDecorReach)
            nextDecorReach = reach;
    }
    bool FirstPassDone() const { return firstPass; }
    uint32_t DecorCounter() const { return decorCounter; }

    /// Generation states; the world changes them under its lock.
    uint8_t generationState = kStateStopped;
    uint8_t pendingState = kStateStopped;
    int32_t stepsLeft = 0;
    int32_t stepsDone = 0;
    /// The copy of the world's generation view for this context's steps.
    ViewVolume view;
    /// Focus with w = 1 for the decor layers.
    Vec3f secondFocus;
    /// Set by the world (main thread) when it starts generating at a camera position and taken
    /// by the context's own thread in Refresh: atomic.
    std::atomic<uint8_t> refreshFlag{0};
    /// The decor step count and the last step's item count are read by the main thread while the
    /// generation thread steps: atomic.
    std::atomic<uint32_t> decorStepCount{0};
    std::atomic<uint32_t> lastDecorItemCount{0};
    /// The decor step count a camera request waits for (under the world's lock).
    std::atomic<uint32_t> requestedDecorStepCount{0};
    /// Animation time scale, stored by the world.
    float timeScale = 1.0f;
    /// The largest decor cell that grows grass.
    float grassSizeLimit = 30.0f;
    GenLightRecord light;
    /// The daylight parameters of the sky and fog (the weather writes them, the world's update
    /// copies them into the render viewport each frame).
    ScatteringParams daylightParameters;
    DecorStatistics statistics;
    DecorPassCounters decorPass;
    /// The predicate every new context takes: the game module fills it when it starts.
    static inline DecorPlacementPredicate installedPredicate = nullptr;
    /// Whether a plant or decor mesh may stand in a sphere (the game module's); none: nothing grows.
    DecorPlacementPredicate placementPredicate = installedPredicate;
    /// The spots the world's props cleared (the world's list; none: nothing is cleared).
    const ClearedSpotList* clearedSpots = nullptr;
    /// Set while the context's content is dropped wholesale: no delete command is posted.
    bool bulkClear = false;
    /// Replaces the 10 ms sleep of a paused step (tests count instead of sleeping).
    std::function<void()> pauseSleep;
    /// Replaces the engine timer (seconds) of the decor step statistics.
    std::function<double()> timer;

    AltitudeCache& Altitude() { return altitudeCache; }
    DecorObjectParameters& Parameters() { return parameters; }
    DecorRocks& Rocks() { return rocks; }
    DecorSandDunes& Dunes() { return dunes; }
    TerrainFormHooks& Forms() { return forms; }
    GenWorldParams& Params() { return params; }
    cA_BaseDecorStructure& DecorStructure() { return *decorStructure; }
    GenContextSky& Sky() { return *sky; }
    DrawCommandQueue& DrawQueue() { return drawQueue; }
    /// The forms the context steps, in the order they were registered.
    DynArray_Z<AGW_TerraForms*>& FormList() { return formList; }
    /// The queue the forms mirror their surfaces through, and the context's second one.
    AGW_TerraCache& MirrorQueue() { return mirrorQueue; }
    AGW_TerraCache& SecondMirrorQueue() { return secondMirrorQueue; }
    AGW_Occlusion& Occlusion() { return occlusion; }
    DecorTrees& Trees() { return trees; }
    DecorMesh& Meshes() { return meshes; }
    DecorBushes& Bushes() { return bushes; }
    DecorGrass& Grass() { return grass; }
    AGW_TerraRoad& Road() { return road; }
    AGW_TerraBigLake& BigLake() { return bigLake; }
    AGW_Gulches& Gulches() { return gulches; }
    AGW_TerraFlat& Flats() { return flat; }
    AGW_WorkBumps& Bumps() { return bumps; }
    /// The landscape's build pools: 0 the cell's ground vertices (and the grass), 1 the copies a
    /// mesh works on, 2 the water. One builder at a time (the generation thread).
    static constexpr int kBuildPools = 3;
    BuildMesh& BuildPool(int i) { return buildPools[size_t(i)]; }

private:
    void PauseSleep();
    double Now() const;
    void VisitForm(AGW_TerraForms* form);

    Vec3f focus;
    std::unique_ptr<cA_BaseDecorStructure> decorStructure;
    std::unique_ptr<GenContextSky> sky;
    DynArray_Z<AGW_TerraForms*> formList;
    GenWorldParams params;
    int32_t seed = -1;
    Permutation256 permutation{};
    float decorReach = kStartDecorReach;
    float nextDecorReach = kStartDecorReach;
    bool firstPass = false;
    bool resetting = false;
    uint32_t decorCounter = 0;
    int32_t formVisits = 0;
    int32_t cacheSwitch = 1;
    bool decorEnabled = true;
    bool formsEnabled = true;
    bool mirrorRequests = false;
    AltitudeCache altitudeCache;
    DecorObjectParameters parameters;
    DecorRocks rocks;
    DecorSandDunes dunes;
    TerrainFormHooks forms;
    DecorTrees trees;
    DecorMesh meshes;
    DecorBushes bushes;
    DecorGrass grass;
    AGW_Gulches gulches;
    AGW_WorkBumps bumps;
    AGW_TerraFlat flat;
    AGW_TerraRoad road;
    AGW_Occlusion occlusion;
    AGW_TerraBigLake bigLake;
    DrawCommandQueue drawQueue;
    AGW_TerraCache mirrorQueue;
    AGW_TerraCache secondMirrorQueue;
    std::array<BuildMesh, kBuildPools> buildPools;
};
