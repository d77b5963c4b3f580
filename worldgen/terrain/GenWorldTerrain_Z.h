#pragma once

#include "engine/render/RenderPackets.h"
#include "engine/world/GenWorld_Z.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldPayload.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class ClassManager_Z;
struct NoiseImage;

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

    /// An object layer: the stored value, the name and its objects (handles once linked).
    struct ObjectLayer {
        uint32_t value = 0;
        std::string name;
        std::vector<Handle_Z> objects;
    };
    /// A point of interest as the game keeps it.
    struct PointOfInterest {
        uint32_t kind = 0;
        Vec3f position;
        uint8_t data[PointOfInterestRecord::kDataBytes] = {};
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
    /// The terrain normal under the point over radius into out; out untouched while not live.
    void GetGroundNormal(const Vec3f& point, Vec3f& out, float radius);
    /// A value from 0 to 1 fixed by the seed and the point; 0 while not live.
    float GetGroundRandom(const Vec3f& point) const;

    /// Binds slot's machine in both contexts to image (slot 0 the base field). False, logged,
    /// when the image does not hold its grid.
    bool BindNoiseImage(int slot, const NoiseImage& image);

    /// Whether generation runs (1) or not (0).
    uint8_t Kind() const { return kind; }
    /// Makes the world live with both contexts' focus at focus, without a generation thread; the
    /// generation control replaces it.
    void MakeLiveForTesting(const Vec3f& focus);

    /// The world created last and still alive, or null: other code only asks whether one exists.
    static GenWorldTerrain_Z* LastCreated() { return lastCreated; }

    GenWorldContext& ThreadContext() { return *threadContext; }
    GenWorldContext& MainContext() { return *mainContext; }
    const WaterConstant_Z& Water() const { return water; }
    const MapZoneSet& Zones() const { return zones; }
    const std::vector<FlatPlacement>& Flats() const { return flats; }
    const std::vector<ObjectLayer>& Layers() const { return layers; }
    const std::vector<PointOfInterest>& PointsOfInterest() const { return pointsOfInterest; }
    /// The layer whose name has the key of name (case-insensitive), or null.
    const ObjectLayer* FindLayer(const char* name) const;
    BaseObject_Z* NoiseObject(int slot) const { return noiseObjects[static_cast<size_t>(slot)]; }
    BaseObject_Z* MaterialObject(int slot) const { return materialObjects[static_cast<size_t>(slot)]; }

    Handle_Z parentNode;
    Handle_Z subRootNode;
    Handle_Z sunLightNode;
    Handle_Z sunLight;
    Handle_Z skyLight;
    Handle_Z decorParameters;
    Handle_Z roadNetwork;

private:
    void CreateLights();
    void SetupNoise(GenWorldContext& context, int slot, BaseObject_Z* object);
    void ReadDecorText(GenWorldContext& context);
    void CreateSubRoot();

    static GenWorldTerrain_Z* lastCreated;

    WaterConstant_Z water;
    /// Guards what the generation thread and the main thread exchange.
    std::mutex generationLock;
    uint8_t kind = 0;
    std::unique_ptr<GenWorldContext> threadContext;
    std::unique_ptr<GenWorldContext> mainContext;
    std::array<uint32_t, kNoiseSlots> noiseKeys{};
    std::array<BaseObject_Z*, kNoiseSlots> noiseObjects{};
    std::array<uint32_t, kMaterialSlots> materialKeys{};
    std::array<BaseObject_Z*, kMaterialSlots> materialObjects{};
    std::vector<uint32_t> drawResourceKeys;
    std::vector<BaseObject_Z*> drawResources;
    std::vector<FlatPlacement> flats;
    std::vector<ObjectLayer> layers;
    std::vector<PointOfInterest> pointsOfInterest;
    MapZoneSet zones;
};

/// The water constants of the generated world: the shader table, then the world's sixteen
/// parameters over its first four vectors.
void SetGenWorldWaterConstants(WaterConstant_Z& packet);

/// Gives the engine's "GenWorld_Z" class its factory.
void RegisterGenWorldClasses(ClassManager_Z& classes);
