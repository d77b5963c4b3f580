#pragma once

#include "engine/kernel/Thread_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/maths/Vec4f.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/ViewVolume.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "worldgen/roads/RaceDesc.h"
#include "worldgen/terrain/ClearedSpotList.h"
#include "worldgen/terrain/GenWorldPayload.h"
#include "worldgen/terrain/PlacedObjectItem.h"
#include "worldgen/terrain/WorldItemPool.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class ClassManager_Z;
class GenWorldContext;
class Material_Z;
class Renderer_Z;
struct Frustum;
struct NoiseImage;
struct WorldPrimitive;

/// The generated world of a level with its terrain: read from a big file as "GenWorld_Z", it
/// links the noise images, decor parameters, road network and parent node it names, and owns the
/// two generation contexts (the thread context, where forms and decor run, and the main context,
/// which answers every query), the sun and sky lights, the water constants and the lists its file
/// brings (flat placements, object layers, points of interest, map zones). Queries answer only
/// while the world is live and give neutral results otherwise. Owned by the class manager; main
/// thread.
class GenWorldTerrain_Z : public GenWorld_Z {
public:
    static constexpr int kNoiseSlots = 31;
    static constexpr int kMaterialSlots = 40;
    /// The flag of the lights that the world creates.
    static constexpr uint32_t kLightFlag = 0x400000u;
    /// The node flag of the world's sub-root.
    static constexpr uint32_t kSubRootFlag = 0x100u;
    /// Draw layers of the generated world: one render packet and one statistics row each.
    static constexpr int kDrawLayers = 26;
    /// Rows of the draw statistics: the pass kinds (main, shadow, cube).
    static constexpr int kStatisticRows = 3;
    /// The visible item list gives its storage back once it has grown past this many items.
    static constexpr size_t kVisibleListLimit = 4096;
    /// Draw resources of the layers that draw with a fixed material.
    static constexpr int kGrassResource = 40;
    static constexpr int kWaterResource = 55;
    static constexpr int kRockResource = 15;
    static constexpr int kWoodResource = 41;
    static constexpr int kSunResource = 54;
    /// How the generation thread is set up: stack, processor hint, priority (below normal).
    static constexpr uint32_t kThreadStackSize = 0x80000u;
    static constexpr int32_t kThreadProcessorHint = 5;
    static constexpr int32_t kThreadPriority = 1;

    /// An object layer: the stored value, the name and its objects (handles once linked),
    /// ordered by their name keys.
    struct ObjectLayer {
        uint32_t value = 0;
        std::string name;
        std::vector<Handle_Z> objects;

        /// The object of that name key (binary search; an unresolved object counts as key 0).
        /// With a type (not 0), among the neighbours of the same key the first of that type,
        /// looking downwards first; the object found when none has it. 0 when no key matches.
        Handle_Z FindByKey(NameKey_Z key, uint16_t type = 0) const;
        /// The first level-of-detail object (type 5) whose data is resource; 0 when none.
        Handle_Z FindLod(Handle_Z resource) const;
    };
    /// A point of interest as the game keeps it. data holds the point's name. The numbers and
    /// values are those the game's point-of-interest command gives (a file's points keep 0).
    struct PointOfInterest {
        /// Kinds that the point-of-interest command appends.
        static constexpr uint32_t kViewpoint = 3;
        static constexpr uint32_t kTeleport = 4;

        uint32_t kind = 0;
        Vec3f position;
        uint8_t data[PointOfInterestRecord::kDataBytes] = {};
        int32_t hubNumber = 0;
        int32_t number = 0;
        float values[2] = {};
        /// The player's progress on the point, kept by the discovery points' container: touched,
        /// and the vista object's opening animation started.
        uint8_t visited = 0;
        uint8_t animationStarted = 0;
        /// A vehicle livery point's catalogue vehicle and livery; the key of the hub's vista or
        /// livery entry that the point discovers (negative: none).
        int32_t vehicleIndex = 0;
        int32_t liveryKey = 0;
        int32_t saveKey = -1;
    };

    GenWorldTerrain_Z();
    ~GenWorldTerrain_Z() override;

    /// Reads the payload whole, then takes it: a refused payload leaves the world as it was.
    bool Load(ByteReader& cursor) override;
    void LinkHandles() override;
    void PostLink() override {}
    void Finalize() override;
    bool Mark() override;

    /// Heights for the engine: the main context's altitude while live, else 0.
    float EvaluateGroundHeight(float x, float z, float& offset) const override;
    float ComputeTerrainAltitude(float x, float z) const override;

    // Queries of the main context; neutral while the world is not live.
    /// Terrain height under (x, z); 0 while not live.
    float GetAltitude(const Vec3f& point);
    /// The coarse height of the base fractal field under (x, z), from the main context; 0 unless
    /// the world is generated.
    float GetBaseFractal(const Vec3f& point);
    /// The terrain normal under the point over radius into out; out untouched while not live.
    void GetGroundNormal(const Vec3f& point, Vec3f& out, float radius);
    /// A value from 0 to 1 fixed by the seed and the point; 0 while not live.
    float GetGroundRandom(const Vec3f& point) const;
    /// The first or second colour blend of a fully evaluated ground cell at the point, from the
    /// main context's parameter block; out untouched while not live.
    void GetGroundColourA(const Vec3f& point, Float4& out);
    void GetGroundColourB(const Vec3f& point, Float4& out);
    /// The world-generation query of the map exports: the ground colour of a fully evaluated cell
    /// at the point and the water amount there (the cell's water opacity, 0 on dry ground). False, with
    /// colour and water untouched, unless the world is generated.
    bool QueryGroundColourAndWater(const Vec3f& point, Float4& colour, float& water);
    /// The depth of water above the point on the main context (river, lake and puddle water);
    /// 0 unless the world is generated.
    float WaterDepthAt(const Vec3f& point) override;
    /// The decor's driving surface at (x, y, z, 1) on the main context's block; zero shares and
    /// depth while the world is not generated.
    void GetDrivingSurface(const Vec3f& point, float* shares, Float4& colour, float& depth) override;
    /// The sphere (centre, radius in w) pushed out of trees and bushes, the terrain or the water
    /// of the main context: true, with the pushed-out centre in out, when it was pushed; false
    /// and out untouched otherwise or while not live.
    bool CollideSphereWithVegetation(const Float4& sphere, Vec3f& out);
    bool CollideSphereWithTerrain(const Float4& sphere, Vec3f& out);
    bool CollideSphereWithWater(const Float4& sphere, Vec3f& out);

    /// Selection bits of CollideSphere.
    static constexpr uint32_t kCollideTerrain = 1u;
    static constexpr uint32_t kCollideVegetation = 2u;
    static constexpr uint32_t kCollideWater = 4u;
    /// Pushes the sphere (centre, radius in w) out of what selection names in context: push
    /// receives the unit push direction, length its length; true when the length exceeds 0.001.
    /// Trunks are those of the layers' placed instances; the water is the big lakes'.
    static bool CollideSphere(GenWorldContext& context, const Float4& sphere, Float4& push, float& length,
                              uint32_t selection);

    /// The terrain of the main context as cached triangle cells (gData's triangle cache): rays and
    /// spheres. Main thread only (other threads are refused with a log line); nothing while not
    /// live.
    bool RayTest(Node_Z* node, const Segment& ray, RayHitRecord& record, uint32_t flags) override;
    uint32_t SphereTest(const Sphere& sphere, SphereContactList& list, uint32_t tag, uint32_t flags) override;
    /// The physics' ground contacts through CollideSphere of the main context.
    bool CollideSphere(const Sphere& sphere, Vec3f& normal, float& depth, uint32_t flags) override;
    bool CollideBox(const Vec3f& centre, const Vec3f axes[3], Vec3f& normal, float& depth) override;
    using NodeObject_Z::CollideBox;
    using NodeObject_Z::CollideSphere;

    /// Binds slot's machine in both contexts to image (slot 0 the base field). False, logged,
    /// when the image does not hold its grid.
    bool BindNoiseImage(int slot, const NoiseImage& image);

    // Generation control (main thread).
    /// The far distance of the generation view.
    static constexpr float kGenerationFar = 50000.0f;
    /// A camera that moves farther than this in one frame has jumped: no velocity is predicted.
    static constexpr float kJumpDistance = 20.0f;
    /// The rounds of 10 ms InitAroundCamera waits for the surroundings.
    static constexpr int32_t kInitWaitRounds = 3000;
    /// Decor steps a camera request waits for.
    static constexpr uint32_t kRequestDecorSteps = 3;
    /// Busy steps in a row before the thread yields.
    static constexpr int32_t kBusyStepLimit = 10;

    /// Unless live: the sub-root joins its parent node when it has none yet (the parent's key looked
    /// up again), the decor's mesh rules reloaded, state 7, live, the generation thread started.
    void StartPaused() override;
    /// StartPaused unless live.
    void EnsureStarted();
    /// Pumps until the generation thread has run its first step (at once when it did not start).
    void WaitThreadStarted();
    /// Generation moves to the view from eye towards target and goes on (state 6) or stays paused
    /// (state 7); the thread is asked for three more decor steps when it goes on.
    void RequestAroundCamera(const Vec3f& target, const Vec3f& eye);
    void RequestPaused(const Vec3f& target, const Vec3f& eye);
    /// State 6, three more decor steps asked for.
    void Resume();
    /// RequestAroundCamera, then the main context brought to the eye at once; no wait.
    void JumpToCamera(const Vec3f& target, const Vec3f& eye);
    /// A camera request that starts the thread when needed and waits until the thread's decor
    /// has caught up. False, with a ">?" line, when a live world's thread did not catch up within
    /// 3000 rounds of 10 ms.
    bool InitAroundCamera(const Vec3f& target, const Vec3f& eye);
    /// Ends generation: state 0, not live, the thread joined while both contexts' queues are
    /// drained; then the contexts and the process-wide lists are reset.
    void Stop() override;
    // Drawing (main thread). The renderer is gData's.
    /// The frame's render part (statistics cleared, lowest ground, lights, animation clock,
    /// daylight to the viewports, the layers' packets), then the camera hand-over.
    void Update(DrawContext& context) override;
    /// Resets the layer mask and the pass kind, then SetupLights.
    void SetLighting(DrawContext& context) override;
    /// The sun and sky lights of the frame from the main context's light record, handed to the
    /// context; the daylight parameters' sun point follows the camera and goes to its viewport.
    void SetupLights(DrawContext& context);
    /// Draws the layers of the layer mask: each layer's items inside the view, one draw record
    /// each, counted under the pass kind's statistics row.
    void Draw(DrawContext& context, ObjectDatas_Z* datas) override;
    /// The items of the layer whose bounding sphere lies inside the six planes of frustum.
    void BuildVisibleList(uint16_t layer, const Frustum& frustum);
    /// The least base-field height of 25 points 1000 apart around the camera (0 while not live).
    void UpdateLowestGround(const DrawContext& context);
    /// The weather's values each frame: the fog and haze parameters of the main context's
    /// daylight (10, 11, 9, 12, 6, 8) from the lowest ground and a to f; a is also the sun's
    /// weather factor and the world's weather amount.
    void SetWeatherParameters(float a, float b, float c, float d, float e, float f);
    /// The drawing distance scale k (2 in the detail mode).
    float DistanceScale();

    float LowestGround() const { return lowestGround; }
    float AnimationTime() const { return animationTime; }
    float WeatherAmount() const { return weatherAmount; }
    /// Entries and visible items of a layer in a statistics row since the last Update.
    uint32_t LayerEntries(int layer, int row) const { return entryStatistics[layer][row]; }
    uint32_t LayerVisible(int layer, int row) const { return visibleStatistics[layer][row]; }
    /// The layer's packet of this frame (null: the layer has none).
    const GroundConstant_Z* LayerPacket(int layer) const { return layerPackets[static_cast<size_t>(layer)]; }
    const std::vector<uint16_t>& VisibleItems() const { return visibleItems; }
    /// The sun, the sky and the third light that SetupLights prepared.
    BaseObject_Z* LightDataPointer(int i) const { return lightDataPointers[i]; }

    /// The generation states: the thread context's pending state, the main context's both.
    void SetState(uint8_t state);
    void SetTimeScale(float scale);
    /// The generation part of the frame's update: the camera's frustum handed over (predicted
    /// three frames ahead of a moving camera), the main context stepped, the thread's queued draw
    /// commands and mirror requests applied. shape: the viewport's four shape values.
    void HandOverCamera(const ViewVolume& camera, const float shape[4]);
    /// The frame's generation work: the camera of the context handed over with its viewport's
    /// shape values; nothing for a frame without a camera.
    void UpdateGeneration(DrawContext& context);
    /// One step of the generation thread; answers the kind, so that the thread steps while live.
    uint32_t GenerationStep();
    /// True while one of the context's queues towards the main thread is over its limit.
    static bool HasPendingOutput(GenWorldContext& context);
    /// 1 while the generation thread's output waits over its queues' limits, else 0.
    int32_t PendingGenerationWork() const override;
    /// Applies the thread context's queued draw commands and mirror requests (every wait does).
    void Pump();
    /// One generation step of the thread context at the view from eye towards target, on the
    /// calling thread; the generation thread must not run (tools and tests).
    void StepAt(const Vec3f& target, const Vec3f& eye);
    /// Runs read on the main thread between two steps of the generation thread (which holds the
    /// step lock for each step's work), draining the queues while it waits; a live world's
    /// started thread is first given up to 3000 waits of 10 ms to catch up with its camera.
    void WithStepsHeld(const std::function<void()>& read);
    /// At fixed steps ("SetFrame n") a run is a function of its data, not of the machine's speed:
    /// before the frame's game update, a live world's started thread catches up with the last
    /// camera hand-over (as WithStepsHeld waits) and its output is applied. Nothing otherwise.
    void CatchUpAtFixedSteps();

    /// Replaces every 10 ms sleep of the control and the thread (tests count instead).
    void SetWaitSleep(std::function<void()> sleep) { waitSleep = std::move(sleep); }
    /// Replaces the 2 s wait for the generation thread's end in Stop.
    void SetThreadWait(std::function<int32_t()> wait) { threadWait = std::move(wait); }
    /// Replaces the start of the generation thread (tests run the entry themselves).
    void SetThreadStart(std::function<bool()> start) { threadStart = std::move(start); }
    /// The thread's routine, run once: waits while paused, jumps to the view, steps while live.
    uint32_t RunGenerationEntry();

    /// Where the generation thread's last step stood: its steps so far, its focus, and each
    /// form's tile window (the tile at its centre) with the form's tile size. The thread copies it
    /// under the lock at the end of every step; the logs read it.
    struct StepReach {
        struct FormWindow {
            const char* form = "";
            float tileSize = 0.0f;
            int32_t windowX = 0;
            int32_t windowZ = 0;
        };
        uint32_t steps = 0;
        Vec3f focus;
        std::vector<FormWindow> forms;
    };
    /// A copy of the last step's reach, taken under the lock.
    StepReach LastStepReach();
    /// Whether a drawn frame has handed a camera over, and that camera's eye.
    bool PreviousEyeSeen() const { return previousEyeSeen; }
    const Vec3f& PreviousEye() const { return previousEye; }

    bool ThreadStarted() const { return threadStarted.load(); }
    bool GenerationRequested() const { return generationRequested.load(); }
    const ViewVolume& GenerationView() const { return generationView; }
    const Vec3f& EyeVelocity() const { return eyeVelocity; }
    int32_t BusySteps() const { return busySteps; }
    bool BusyOverflow() const { return busyOverflow; }
    std::mutex& GenerationLock() { return generationLock; }

    /// Whether generation runs (1) or not (0).
    uint8_t Kind() const { return kind.load(); }
    /// Makes the world live with both contexts' focus at focus, without a generation thread; the
    /// generation control replaces it.
    void MakeLiveForTesting(const Vec3f& focus);

    /// The spots the physics props cleared: the decor of both contexts places nothing there.
    ClearedSpotList& ClearedSpots() { return clearedSpots; }

    /// The world created last and still alive, or null: the level's one generated world.
    static GenWorldTerrain_Z* LastCreated() { return lastCreated; }

    /// One entry of the result list: a record that owns a sub-array.
    struct ResultRecord {
        std::vector<uint32_t> entries;
    };

    GenWorldContext& ThreadContext() { return *threadContext; }
    GenWorldContext& MainContext() { return *mainContext; }
    const WaterConstant_Z& Water() const { return water; }
    /// The world's own node, bound to the world.
    Node_Z& RootNode() { return rootNode; }
    const Thread_Z& GenerationThread() const { return generationThread; }
    const WorldItemPool& ItemPool() const { return itemPool; }
    uint32_t RenderPacketCount() const { return renderPacketCount; }
    const std::vector<ResultRecord>& Results() const { return resultList; }
    const MapZoneSet& Zones() const { return zones; }
    const std::vector<FlatPlacement>& Flats() const { return flats; }
    const std::vector<ObjectLayer>& Layers() const { return layers; }
    const std::vector<PointOfInterest>& PointsOfInterest() const { return pointsOfInterest; }
    std::vector<PointOfInterest>& PointsOfInterest() { return pointsOfInterest; }
    void AddPointOfInterest(const PointOfInterest& point) { pointsOfInterest.push_back(point); }
    /// The index of the first layer whose name has the name key of name (case-insensitive; a
    /// null name has key 0); -1 when none has.
    int32_t FindWorldLayer(const char* name) const;
    /// The layer FindWorldLayer finds, or null.
    const ObjectLayer* FindLayer(const char* name) const;
    /// Preloads every level-of-detail object of the "TREES" (resp. "BUSHES") layer into the
    /// process-wide tree (resp. bush) preload array; nothing without the layer.
    void BuildTreeLayer();
    void BuildBushLayer();
    /// Instantiates the item's template hierarchy under the sub-root at the item's place (nothing
    /// while a generation request is pending): one node per template node, the template's links
    /// rebuilt among them, ground factor and flags set, and the nodes whose user define holds
    /// "FITTOGROUND" set on the ground (tilted to it with "GROUNDNORMAL"). A spawn that fails
    /// ends it with what was spawned; none at all sets the item's instance marker to 0.
    void InstantiatePlacedObject(PlacedObjectItem& item);
    /// Replaces the spawn of one instance under the sub-root (tests count instead).
    void SetPlacedSpawner(std::function<Handle_Z(Node_Z& templateNode)> spawner) { placedSpawner = std::move(spawner); }
    /// Gives back a node that SpawnPlacedNode made (the game's pool); none: the node leaves the
    /// world and is deleted by the next handle check.
    void SetPlacedRelease(std::function<void(Handle_Z instance)> release) { placedRelease = std::move(release); }
    /// A created decor-mesh primitive (layer Meshes) becomes a drawn instance of its library
    /// mesh: spawned from the mesh's template, placed by the primitive's transform and attached
    /// to it (GenWorldTerrain_Z_Meshes.cpp). Main thread.
    void AttachMeshInstance(WorldPrimitive& primitive);
    void ReleaseMeshInstance(uint32_t handle);
    /// The world's draw resources by identity: what the tree and bush preloads refer to.
    const std::vector<uint32_t>& PreloadDrawResources() const { return preloadDrawResources; }
    BaseObject_Z* NoiseObject(int slot) const { return noiseObjects[static_cast<size_t>(slot)]; }
    BaseObject_Z* MaterialObject(int slot) const { return materialObjects[static_cast<size_t>(slot)]; }

    Handle_Z parentNode;
    /// The parent node's name key as the payload gave it.
    uint32_t parentNodeKey = 0;
    Handle_Z subRootNode;
    Handle_Z sunLightNode;
    Handle_Z sunLight;
    Handle_Z skyLight;
    /// Written by the weather every frame: the four sky samples (direction, and the cloud amount
    /// as w) and the fog amount.
    Vec4f skyClouds[4];
    float fogAmount = 0.0f;
    Handle_Z decorParameters;
    Handle_Z roadNetwork;
    /// The race descriptions of this world that the race generator proposed; the race list build
    /// reads them (and releases them when a world starts).
    RaceDescArray generatedRaces;

private:
    void UpdateRenderPart(DrawContext& context);
    void CopyDaylightToViewports(Renderer_Z& renderer);
    void FillLayerPackets(Renderer_Z& renderer, float now);
    void SetLayerRenderState(Renderer_Z& renderer, uint16_t layer);
    void DrawVisibleItems(Renderer_Z& renderer, const ViewVolume& view, uint16_t layer);
    /// The three detail textures of a ground primitive (its slot bytes) on stages 7 to 9.
    void SetDetailTextures(Renderer_Z& renderer, uint32_t slots) const;
    void ResetLayerRenderState(Renderer_Z& renderer);
    Material_Z* DrawResourceMaterial(int index) const;
    /// The material of a tree or bush primitive: the preload draw resource of that index.
    Material_Z* PreloadMaterial(uint16_t index) const;
    void GetGroundColour(const Vec3f& point, Float4& out, bool first);
    bool CollideSphereWrapper(const Float4& sphere, Vec3f& out, uint32_t selection);
    void CreateLights();
    void SetupNoise(GenWorldContext& context, int slot, BaseObject_Z* object);
    void ReadDecorText(GenWorldContext& context);
    void CreateSubRoot();
    /// Attaches the sub-root under the parent node unless it has a parent; a parent that did not
    /// resolve is looked up again by its key.
    void JoinParentNode();
    Handle_Z SpawnPlacedNode(Node_Z& templateNode);
    void RebuildPlacedHierarchy(const DynArray_Z<Handle_Z, 32>& templates, const std::vector<Node_Z*>& spawned);
    void FitPlacedInstances(const DynArray_Z<Handle_Z, 32>& templates, const std::vector<Node_Z*>& spawned);
    /// The road resource's stores to the thread context's road and big-lake forms.
    void HandRoadStores();
    /// Forgets the road resource's stores in both contexts.
    void ClearRoadStores();

    static GenWorldTerrain_Z* lastCreated;

    static uint32_t GenerationThreadEntry(void* world);
    void SetupGenerationThread();
    void Sleep10();
    bool StartThread();
    void CameraRequest(const Vec3f& target, const Vec3f& eye, uint8_t preparing, uint8_t after);
    /// With the lock held: the generation view built from eye towards target.
    void BuildCameraView(const Vec3f& target, const Vec3f& eye);
    /// The main context at the generation view's eye: JumpTo, view, focus, RunDecorPass, Step.
    void BringMainContextToEye(const Vec3f& eye);
    /// Copies the generation view into context with the focus at its eye (lock held).
    void TakeView(GenWorldContext& context);
    void DiscardQueuedOutput();
    bool DecorCaughtUp() const;
    /// Copies the thread context's focus and form windows into the step reach (takes the lock).
    void RecordStepReach(GenWorldContext& context);

    std::vector<ResultRecord> resultList;
    WaterConstant_Z water;
    /// Guards what the generation thread and the main thread exchange.
    std::mutex generationLock;
    /// Held by the generation thread for the work of each step (not its waits for room): the
    /// main thread takes it to read the thread context.
    std::mutex stepLock;
    /// Read by the generation thread between its steps.
    std::atomic<uint8_t> kind{0};
    std::atomic<bool> threadStarted{false};
    /// The last start of the generation thread failed: nothing will ever step.
    bool threadStartFailed = false;
    std::atomic<bool> generationRequested{false};
    /// Written by the generation thread under the lock.
    StepReach stepReach;
    int32_t busySteps = 0;
    bool busyOverflow = false;
    ViewVolume generationView;
    bool previousEyeSeen = false;
    Vec3f previousEye;
    Vec3f eyeVelocity;
    std::function<void()> waitSleep;
    std::function<int32_t()> threadWait;
    std::function<bool()> threadStart;
    std::function<Handle_Z(Node_Z&)> placedSpawner;
    std::function<void(Handle_Z)> placedRelease;
    /// The template node of each library mesh the decor instantiates, by its name key.
    std::vector<std::pair<NameKey_Z, Handle_Z>> meshTemplates;
    Thread_Z generationThread;
    std::unique_ptr<GenWorldContext> threadContext;
    std::unique_ptr<GenWorldContext> mainContext;
    std::array<uint32_t, kNoiseSlots> noiseKeys{};
    std::array<BaseObject_Z*, kNoiseSlots> noiseObjects{};
    std::array<uint32_t, kMaterialSlots> materialKeys{};
    std::array<BaseObject_Z*, kMaterialSlots> materialObjects{};
    std::vector<uint32_t> drawResourceKeys;
    std::vector<BaseObject_Z*> drawResources;
    std::vector<uint32_t> preloadDrawResources;
    std::vector<FlatPlacement> flats;
    std::vector<ObjectLayer> layers;
    std::vector<PointOfInterest> pointsOfInterest;
    MapZoneSet zones;
    std::array<ObjConstant_Z, kDrawLayers> renderPackets{};
    float animationTime = 0.0f;
    float lastClock = 0.0f;
    float lowestGround = 0.0f;
    float weatherAmount = 0.0f;
    uint32_t entryStatistics[kDrawLayers][kStatisticRows] = {};
    uint32_t visibleStatistics[kDrawLayers][kStatisticRows] = {};
    std::array<GroundConstant_Z*, kDrawLayers> layerPackets{};
    std::vector<uint16_t> visibleItems;
    BaseObject_Z* lightDataPointers[3] = {};
    uint32_t renderPacketCount = 0;
    WorldItemPool itemPool;
    Node_Z rootNode;
    ClearedSpotList clearedSpots;
};

/// The water constants of the generated world: the shader table, then the world's sixteen
/// parameters over its first four vectors.
void SetGenWorldWaterConstants(WaterConstant_Z& packet);

/// Gives the engine's "GenWorld_Z" class its factory.
void RegisterGenWorldClasses(ClassManager_Z& classes);
