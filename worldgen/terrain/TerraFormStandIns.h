#pragma once

#include "worldgen/terrain/AGW_TerraForms.h"

#include <cstdint>

class RoadGraph;
class StockATVs;
class StockHubs;
class StockLakes;
class StockRoads;

/// A terrain form that builds no surface yet: the machinery of its class's settings, preparation
/// that completes at once, and counters of the calls the generation context makes, so that the
/// context's loops can be watched until the form builds its own surfaces.
class EmptyTerraForm : public AGW_TerraForms {
public:
    explicit EmptyTerraForm(const char* formClassName) : className(formClassName) {}

    void Init(GenWorldContext& generationContext) override;
    void Reset() override;
    bool Prepare() override;
    void ReleaseAll() override;
    void BuildTile(TileSurfaceIds& ids, int32_t tileX, int32_t tileZ, int32_t job) override;
    cA_BaseSurface* GetSurface(uint16_t id) override;
    void ClearSurfaces() override {}
    void ReleaseSurface(uint16_t id) override;
    uint16_t NewSurface() override;

    const char* ClassName() const { return className; }

    /// Calls seen, and the tiles built per form (one per job).
    struct Counts {
        int32_t inits = 0;
        int32_t resets = 0;
        int32_t prepares = 0;
        int32_t releaseAlls = 0;
        int32_t tilesBuilt = 0;
        /// The order of the last visit among the context's forms (the context's visit counter).
        int32_t lastVisit = 0;
    };
    const Counts& Calls() const { return counts; }
    /// Stamps a visit of a form-list loop.
    void MarkVisit(int32_t stamp) { counts.lastVisit = stamp; }

private:
    const char* className;
    Counts counts;
};

/// The roads' form.
class AGW_TerraRoad : public EmptyTerraForm {
public:
    AGW_TerraRoad() : EmptyTerraForm("AGW_TerraRoad") {}
    /// The road types are set up again with the context's trail, paved and park colours.
    void Init(GenWorldContext& generationContext) override;
    /// The flag byte and float the context clears; the decor attachment's update count.
    uint8_t flagByte = 0;
    float flagFloat = 0.0f;
    int32_t decorUpdates = 0;
    GenWorldContext* boundContexts[2] = {nullptr, nullptr};
    /// The road resource's stores, given by the world's finalisation; null without one.
    RoadGraph* graph = nullptr;
    StockRoads* roads = nullptr;
    StockHubs* hubs = nullptr;
    StockATVs* vavParks = nullptr;
    /// Forgets the road resource's stores.
    void ClearRoadStores()
    {
        graph = nullptr;
        roads = nullptr;
        hubs = nullptr;
        vavParks = nullptr;
    }
};

class AGW_TerraBigLake : public EmptyTerraForm {
public:
    AGW_TerraBigLake() : EmptyTerraForm("AGW_TerraBigLake") {}
    /// The road resource's lake store, given by the world's finalisation; null without one.
    StockLakes* lakes = nullptr;
};

class AGW_Gulches : public EmptyTerraForm {
public:
    AGW_Gulches() : EmptyTerraForm("AGW_Gulches") {}
};

class AGW_TerraFlat : public EmptyTerraForm {
public:
    AGW_TerraFlat() : EmptyTerraForm("AGW_TerraFlat") {}
};

class AGW_WorkBumps : public EmptyTerraForm {
public:
    AGW_WorkBumps() : EmptyTerraForm("AGW_WorkBumps") {}
};
