/*
 * Brings a generated world from its payload to a state that can answer ground queries. Load stores
 * name keys, LinkHandles resolves them to handles and objects, and Finalize feeds the resolved
 * data to both generation contexts, so the three have to run in that order. The contexts get the
 * same seed, noise images and decor text, so that main-thread answers agree with what the
 * generation thread builds. Height, normal and random queries go to the main context and depend on
 * kind being 1.
 */
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/PlacedFlats.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/render/WorldLayer.h"
#include "engine/scene/Binary_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/LightData_Z.h"
#include "worldgen/terrain/BlockerBoxes.h"
#include "worldgen/terrain/DecorColourText.h"
#include "worldgen/terrain/GridIndex.h"
#include "worldgen/terrain/NoiseImage.h"

#include <cmath>
#include <cstring>

// Not a list: destroying the newest world leaves this null even if an older one is still alive.
GenWorldTerrain_Z* GenWorldTerrain_Z::lastCreated = nullptr;

namespace {

// The shader's water table; the world then sets its sixteen parameters over the first four rows.
constexpr Float4 kWaterTable[8] = {
    {0.5f, 0.75f, 0.65f, 1.0f},   {0.0f, -0.12f, 0.2f, 0.0f},   {-0.01f, 0.256745f, -0.12f, 0.0f},
    {0.25f, 0.4f, 1.0f, 0.0f},    {0.4f, 0.45f, 0.27f, 20.0f},  {0.015f, 0.25f, 100.0f, 0.2f},
    {1.0f, 0.31f, 0.69f, 0.0f},   {0.65f, 70.0f, 3.0f, 0.0f},
};
// Only index 9 differs from the table: 0.2567 replaces 0.256745 in row 2. The order of the two
// copies therefore decides which value the packet holds.
constexpr float kWorldWaterParameters[16] = {0.5f,  0.75f,   0.65f, 1.0f, 0.0f,  -0.12f, 0.2f, 0.0f,
                                             -0.01f, 0.2567f, -0.12f, 0.0f, 0.25f, 0.4f,   1.0f, 0.0f};

// The ground random's scales; the sum is rounded to single precision before it is floored.
constexpr float kRandomScaleX = 12.317513f;
constexpr float kRandomScaleZ = 10.193578f;
constexpr float kInverse255 = 1.0f / 255.0f;

// KeyToHandle changes key in place. Without a class manager the result is 0, so the unresolved key
// does not stay behind posing as a handle.
uint32_t LinkedKey(uint32_t key)
{
    if (const ClassManager_Z* classes = gData.classManager)
        classes->KeyToHandle(key);
    else
        key = 0;
    return key;
}

// Key 0 marks an empty slot and gives null without a lookup.
BaseObject_Z* LinkedObject(uint32_t key)
{
    const ClassManager_Z* classes = gData.classManager;
    return key != 0 && classes ? classes->KeyToObject(key) : nullptr;
}

void MarkIfResolves(Handle_Z handle)
{
    if (BaseObject_Z* object = handle.Get())
        object->Mark();
}

template <class T>
BaseObject_Z* ConstructGenWorld()
{
    return new T();
}

} // namespace

void SetGenWorldWaterConstants(WaterConstant_Z& packet)
{
    for (int i = 0; i < 8; ++i)
        packet.reg[i] = kWaterTable[i];
    for (int i = 0; i < 16; ++i) {
        // Four parameters fill one register: index 9 goes to register 9 / 4 = 2, lane 9 % 4 = 1,
        // which is y. Rows 4 to 7 keep their table values.
        Float4& reg = packet.reg[i / 4];
        float* lanes[4] = {&reg.x, &reg.y, &reg.z, &reg.w};
        *lanes[i % 4] = kWorldWaterParameters[i];
    }
}

GenWorldTerrain_Z::GenWorldTerrain_Z()
    : threadContext(std::make_unique<GenWorldContext>(DecorMaker::Detail())),
      mainContext(std::make_unique<GenWorldContext>(DecorMaker::Detail()))
{
    SetGenWorldWaterConstants(water);
    rootNode.SetObject(this);
    rootNode.ComputeRootMatrix();
    type = static_cast<uint16_t>(ObjectType::GenWorld);
    lastCreated = this;
    // The renderer's layer table takes the generated world's render states.
    InitLayerConfigs();
    CreateLights();
    // The main context only answers queries: no forms, no decor, small caches.
    mainContext->SetDecorEnabled(false);
    mainContext->SetFormsEnabled(false);
    mainContext->SetCacheSwitch(0);
    threadContext->SetMirrorRequests(true);
    threadContext->DrawQueue().SizeDrawItems(threadContext->Params().drawItemCapacity);
    // Both contexts point at the one list in this world, so a cleared spot takes effect in both
    // without copying.
    threadContext->clearedSpots = mainContext->clearedSpots = &clearedSpots;
    // The two hooks capture this, so the world has to stay at its address while the thread context
    // can call them.
    threadContext->DrawQueue().SetCreatedHook([this](WorldPrimitive& primitive) { AttachMeshInstance(primitive); });
    threadContext->DrawQueue().Store().SetAttachedObjectRelease([this](uint32_t handle) { ReleaseMeshInstance(handle); });
    SetupGenerationThread();
}

uint32_t GenWorldTerrain_Z::GenerationThreadEntry(void* world)
{
    // The cast is valid because SetupGenerationThread stores a pointer of exactly this type as the
    // argument; a base pointer there would break it.
    return static_cast<GenWorldTerrain_Z*>(world)->RunGenerationEntry();
}

void GenWorldTerrain_Z::SetupGenerationThread()
{
    Thread_Z::SetupRecord record;
    record.callback = &GenWorldTerrain_Z::GenerationThreadEntry;
    record.argument = this;
    record.stackSize = kThreadStackSize;
    record.processorHint = kThreadProcessorHint;
    record.priority = kThreadPriority;
    // strncpy pads with zeros up to its count, so the 14 characters end in a zero when the name
    // field holds at least 16 bytes.
    std::strncpy(record.name, "GenWorldUpdate", sizeof record.name - 1);
    record.runFlag = 1;
    generationThread.Setup(record);
}

GenWorldTerrain_Z::~GenWorldTerrain_Z()
{
    // A running generation thread reads the world: it ends before anything goes.
    if (kind.load() != 0)
        Stop();
    kind = 0;
    itemPool.Clear(true);
    renderPackets.fill(ObjConstant_Z{});
    renderPacketCount = 0;
    // A newer world may have taken the pointer since; clearing it then would hide that world from
    // LastCreated.
    if (lastCreated == this)
        lastCreated = nullptr;
}

void GenWorldTerrain_Z::CreateLights()
{
    ClassManager_Z* classes = gData.classManager;
    if (!classes)
        return;
    const NameKey_Z lightClass = NameKeyOf("LightData_Z");
    sunLight = classes->NewObject(lightClass, NameKeyOf("GenWorldSunLight"));
    skyLight = classes->NewObject(lightClass, NameKeyOf("GenWorldSkyLight"));
    for (Handle_Z light : {sunLight, skyLight}) {
        // The flag is added to those the light already has. A light that was not created, or is of
        // another type, is skipped.
        if (auto* data = dynamic_cast<LightData_Z*>(light.Get()))
            data->SetFlags(data->GetFlags() | kLightFlag);
    }
    sunLightNode = classes->NewObject(NameKeyOf("Node_Z"), NameKeyOf("GenWorldSunLightNode"));
    // The node keeps a plain pointer to the sun light, while the world keeps the handle that Mark
    // uses. The sky light gets no node.
    if (auto* node = dynamic_cast<Node_Z*>(sunLightNode.Get()))
        node->lightData = sunLight.Get();
}

bool GenWorldTerrain_Z::Load(ByteReader& cursor)
{
    GenWorldPayload payload;
    if (!GenWorldPayload::Read(cursor, "GenWorld_Z", payload))
        return false;
    parentNode = Handle_Z(payload.parentNodeKey);
    // Kept beside the handle because LinkHandles overwrites the handle's key, and JoinParentNode
    // may need the key for a later lookup.
    parentNodeKey = payload.parentNodeKey;
    decorParameters = Handle_Z(payload.decorParametersKey);
    roadNetwork = Handle_Z(payload.roadNetworkKey);
    // Clearing first empties the slots that a shorter list does not reach: with 5 keys, slots 5 to
    // 30 become 0. GenWorldPayload::Read has limited the counts, so the copies stay inside the
    // arrays.
    noiseKeys.fill(0);
    std::copy(payload.noiseKeys.begin(), payload.noiseKeys.end(), noiseKeys.begin());
    materialKeys.fill(0);
    std::copy(payload.materialKeys.begin(), payload.materialKeys.end(), materialKeys.begin());
    drawResourceKeys = payload.drawResourceKeys;
    for (GenWorldContext* context : {threadContext.get(), mainContext.get()}) {
        context->SetSeed(payload.seed);
        context->Start();
        // A new seed places every cell differently: the ring is built again.
        context->DecorStructure().SetContext(*context);
        context->DecorStructure().Clear();
    }
    layers.clear();
    for (GenWorldLayerRecord& record : payload.layers) {
        // The layer's handles hold name keys until LinkHandles runs.
        ObjectLayer layer{record.value, record.name, {}};
        for (uint32_t key : record.objectKeys)
            layer.objects.push_back(Handle_Z(key));
        layers.push_back(std::move(layer));
    }
    flats = std::move(payload.flats);
    // The boxes go to a shared instance, not to this world. Their grid is built later, in
    // Finalize.
    BlockerBoxes::Instance().SetBoxes(std::move(payload.blockers));
    for (const PointOfInterestRecord& record : payload.pointsOfInterest) {
        // Fields that the stored record lacks keep their defaults, such as saveKey at -1.
        PointOfInterest point;
        point.kind = record.kind;
        point.position = {record.position[0], record.position[1], record.position[2]};
        std::memcpy(point.data, record.data, sizeof point.data);
        pointsOfInterest.push_back(point);
    }
    zones = std::move(payload.zones);
    return true;
}

// Handles are converted in place: they hold keys before this call and resolved values after it.
// Noise, material and draw resource keys stay in their own arrays, with the object pointers stored
// separately.
void GenWorldTerrain_Z::LinkHandles()
{
    Object_Z::LinkHandles();
    parentNode = Handle_Z(LinkedKey(parentNode.Value()));
    decorParameters = Handle_Z(LinkedKey(decorParameters.Value()));
    roadNetwork = Handle_Z(LinkedKey(roadNetwork.Value()));
    for (size_t i = 0; i < noiseKeys.size(); ++i)
        noiseObjects[i] = LinkedObject(noiseKeys[i]);
    for (size_t i = 0; i < materialKeys.size(); ++i)
        materialObjects[i] = LinkedObject(materialKeys[i]);
    drawResources.clear();
    // An unresolved key still adds a null entry, so an index into drawResources matches the same
    // index in drawResourceKeys.
    for (uint32_t key : drawResourceKeys)
        drawResources.push_back(LinkedObject(key));
    for (ObjectLayer& layer : layers) {
        for (Handle_Z& object : layer.objects)
            object = Handle_Z(LinkedKey(object.Value()));
    }
    for (FlatPlacement& flat : flats)
        flat.object = Handle_Z(LinkedKey(flat.object.Value()));
}

void GenWorldTerrain_Z::SetupNoise(GenWorldContext& context, int slot, BaseObject_Z* object)
{
    // Finalize passes only objects that resolved, so a failed cast here means that the slot names
    // an object of another class. The slot is then left as it was.
    const auto* block = dynamic_cast<const Binary_Z*>(object);
    if (!block) {
        LogF(kLogChannel, 0, ">? GenWorld_Z: noise slot %d holds no byte block", slot);
        return;
    }
    NoiseImage image;
    if (NoiseImage::Read(block->GetData(), block->GetSize(), "GenWorld_Z noise image", image))
        context.BindNoiseImage(slot, image);
}

bool GenWorldTerrain_Z::BindNoiseImage(int slot, const NoiseImage& image)
{
    const bool bound = threadContext->BindNoiseImage(slot, image);
    // The main context is bound before the && looks at bound, so a failure in the thread context
    // does not skip it.
    return mainContext->BindNoiseImage(slot, image) && bound;
}

void GenWorldTerrain_Z::ReadDecorText(GenWorldContext& context)
{
    // Without a byte block the context keeps the parameters it already has.
    if (const auto* block = dynamic_cast<const Binary_Z*>(decorParameters.Get())) {
        DecorColourText::Read(reinterpret_cast<const char*>(block->GetData()), block->GetSize(),
                              context.Parameters());
    }
}

void GenWorldTerrain_Z::Finalize()
{
    // The secondary fields first, then the base field, as the contexts expect their machines.
    for (int slot = 1; slot < kNoiseSlots; ++slot) {
        if (BaseObject_Z* object = noiseObjects[static_cast<size_t>(slot)]) {
            SetupNoise(*threadContext, slot, object);
            SetupNoise(*mainContext, slot, object);
        }
    }
    if (BaseObject_Z* base = noiseObjects[0]) {
        SetupNoise(*threadContext, 0, base);
        SetupNoise(*mainContext, 0, base);
    }
    ReadDecorText(*threadContext);
    ReadDecorText(*mainContext);
    // The layer builds and the placed flats below work on objects, so they wait until LinkHandles
    // has replaced the keys.
    BuildTreeLayer();
    BuildBushLayer();
    // Load has already handed the boxes over; the grid is built from that set.
    BlockerBoxes::Instance().BuildGrid();
    for (const FlatPlacement& flat : flats)
        AddPlacedFlat(MakePlacedFlat(flat));
    HandRoadStores();
    CreateSubRoot();
}

void GenWorldTerrain_Z::CreateSubRoot()
{
    ClassManager_Z* classes = gData.classManager;
    // A sub-root that still resolves is kept, so a repeated call adds no second node. While a big
    // file is being written no node is made.
    if (!classes || subRootNode.Get() != nullptr || classes->IsBigFileWrite())
        return;
    subRootNode = classes->NewObject(NameKeyOf("Node_Z"), NameKeyOf("GenWorldSubRoot"));
    auto* node = dynamic_cast<Node_Z*>(subRootNode.Get());
    if (!node)
        return;
    node->flags |= kSubRootFlag;
    JoinParentNode();
}

void GenWorldTerrain_Z::JoinParentNode()
{
    auto* node = dynamic_cast<Node_Z*>(subRootNode.Get());
    if (node == nullptr || node->parent != nullptr)
        return;
    // A world read before the big file of its parent node finds the parent only once that file is
    // read: the key is looked up again.
    if (parentNode.Get() == nullptr && parentNodeKey != 0)
        parentNode = Handle_Z(LinkedKey(parentNodeKey));
    // If the parent still does not resolve, the sub-root stays unattached and a later call can try
    // again. Once it has a parent, the check at the top ends the call.
    if (auto* parent = dynamic_cast<Node_Z*>(parentNode.Get()))
        Node_Z::AttachTo(subRootNode, *parent, false);
}

bool GenWorldTerrain_Z::Mark()
{
    // When the base class answers false, the linked objects are not visited.
    if (!Object_Z::Mark())
        return false;
    for (BaseObject_Z* object : noiseObjects) {
        if (object)
            object->Mark();
    }
    for (BaseObject_Z* object : materialObjects) {
        if (object)
            object->Mark();
    }
    for (BaseObject_Z* object : drawResources) {
        if (object)
            object->Mark();
    }
    for (const ObjectLayer& layer : layers) {
        for (Handle_Z object : layer.objects)
            MarkIfResolves(object);
    }
    for (const FlatPlacement& flat : flats)
        MarkIfResolves(flat.object);
    // These are handles, so each is resolved first and an empty or stale one is passed over; the
    // arrays above hold plain pointers and need only a null test.
    for (Handle_Z handle : {parentNode, sunLightNode, sunLight, skyLight, roadNetwork, decorParameters})
        MarkIfResolves(handle);
    for (const auto& entry : meshTemplates)
        MarkIfResolves(entry.second);
    return true;
}

float GenWorldTerrain_Z::EvaluateGroundHeight(float x, float z, float& offset) const
{
    // The offset is set even while the world is not live and the height is 0.
    offset = kDefaultGroundOffset;
    return ComputeTerrainAltitude(x, z);
}

float GenWorldTerrain_Z::ComputeTerrainAltitude(float x, float z) const
{
    // The engine's entry points are const; the cache they fill belongs to the main thread.
    return const_cast<GenWorldTerrain_Z*>(this)->GetAltitude({x, 0.0f, z});
}

float GenWorldTerrain_Z::GetAltitude(const Vec3f& point)
{
    if (kind != 1)
        return 0.0f;
    // The height belongs to the quantized point, which can differ slightly from the exact x and z.
    // The point's own y plays no part.
    return mainContext->Altitude().GetHeight(AltitudeCache::QuantizeAltitudePoint({point.x, 0.0f, point.z}));
}

float GenWorldTerrain_Z::GetBaseFractal(const Vec3f& point)
{
    if (kind != 1)
        return 0.0f;
    // Evaluates the base field alone at the exact x and z, without the quantizing and the height
    // lookup that GetAltitude uses.
    return mainContext->Altitude().Source().BaseField().Evaluate(point.x, point.z);
}

void GenWorldTerrain_Z::GetGroundNormal(const Vec3f& point, Vec3f& out, float radius)
{
    // Callers have to give out a usable value beforehand, because this return leaves it as it was.
    if (kind != 1)
        return;
    mainContext->Altitude().ComputeCachedTerrainNormal(point, out, radius);
}

float GenWorldTerrain_Z::GetGroundRandom(const Vec3f& point) const
{
    if (kind != 1)
        return 0.0f;
    const float sum = point.z * kRandomScaleZ + point.x * kRandomScaleX;
    // The mask wraps the index into 256 entries, for negative sums too. At x = 1, z = 1 the sum is
    // about 22.51 and the index 22; at x = -1, z = 0 it is about -12.32, floored to -13, which
    // wraps to 243.
    const uint32_t index = static_cast<uint32_t>(FloorToGridIndex(sum)) & 255u;
    return static_cast<float>(mainContext->Permutation()[index]) * kInverse255;
}

void GenWorldTerrain_Z::MakeLiveForTesting(const Vec3f& focus)
{
    std::lock_guard<std::mutex> hold(generationLock);
    threadContext->MoveFocus(focus);
    mainContext->MoveFocus(focus);
    // Set last, so that queries open only once both contexts have their focus.
    kind = 1;
}

int32_t GenWorldTerrain_Z::FindWorldLayer(const char* name) const
{
    const NameKey_Z key = name != nullptr ? NameKeyOf(name) : NameKey_Z(0);
    for (size_t i = 0; i < layers.size(); ++i) {
        // Names are compared by key, computed anew on each call, and the first match wins. A
        // stored name counts only up to its first zero byte.
        if (NameKeyOf(layers[i].name.c_str()) == key)
            return static_cast<int32_t>(i);
    }
    return -1;
}

const GenWorldTerrain_Z::ObjectLayer* GenWorldTerrain_Z::FindLayer(const char* name) const
{
    const int32_t index = FindWorldLayer(name);
    // The pointer refers into the layers vector and goes stale when Load rebuilds it.
    return index < 0 ? nullptr : &layers[static_cast<size_t>(index)];
}

void RegisterGenWorldClasses(ClassManager_Z& classes)
{
    // The template instance serves as a plain function that returns the new world as its base
    // class. It has to be registered before the class manager is asked to create a "GenWorld_Z".
    classes.SetClassFactory("GenWorld_Z", &ConstructGenWorld<GenWorldTerrain_Z>);
}
