#pragma once

#include "worldgen/terrain/AGW_TerraForms.h"
#include "worldgen/terrain/AGW_Gulches.h"
#include "worldgen/terrain/AGW_TerraBigLake.h"
#include "worldgen/terrain/AGW_TerraRoad.h"

#include <cstdint>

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

    const char* ClassName() const override { return className; }
    int32_t TilesBuilt() const override { return counts.tilesBuilt; }

    /// Calls seen, and the tiles built per form (one per job).
    struct Counts {
        int32_t inits = 0;
        int32_t resets = 0;
        int32_t prepares = 0;
        int32_t releaseAlls = 0;
        int32_t tilesBuilt = 0;
    };
    const Counts& Calls() const { return counts; }

private:
    const char* className;
    Counts counts;
};

class AGW_TerraFlat : public EmptyTerraForm {
public:
    AGW_TerraFlat() : EmptyTerraForm("AGW_TerraFlat") {}
};

class AGW_WorkBumps : public EmptyTerraForm {
public:
    AGW_WorkBumps() : EmptyTerraForm("AGW_WorkBumps") {}
};
