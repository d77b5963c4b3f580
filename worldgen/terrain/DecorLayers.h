#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/cA_VegetationField.h"

#include <cstdint>
#include <memory>

class GenWorldContext;

/// A decor layer of a generation context as the context drives it: bound, reset, updated and
/// placed around a point. The layers count those calls; the decor fills in what each call places.
class CountedDecorLayer {
public:
    struct Counts {
        int32_t resets = 0;
        int32_t updates = 0;
        int32_t places = 0;
        /// The force argument of the last placement.
        bool lastForce = false;
    };

    void Bind(GenWorldContext& generationContext) { context = &generationContext; }
    void Reset();
    void Update(const Vec3f& focus);
    void PlaceAround(float x, float z, bool force);

    const Counts& Calls() const { return counts; }
    GenWorldContext* Context() const { return context; }

private:
    GenWorldContext* context = nullptr;
    Counts counts;
};

/// The trees and the bushes of a generation context: its two vegetation fields.
class DecorTrees : public cA_VegetationField {
public:
    DecorTrees() : cA_VegetationField(kTrees) {}
};
class DecorBushes : public cA_VegetationField {
public:
    DecorBushes() : cA_VegetationField(kBushes) {}
};
/// The rule-placed meshes' state of one context (cell grids, instance table): made by the decor
/// library, which alone reads it.
class DecorMeshCells {
public:
    virtual ~DecorMeshCells() = default;
};
/// The decor's meshes; reloads its rules when a world starts. Through DecorMaker::current the
/// decor library loads and frees the rule lists and (re)creates the context's cells.
class DecorMesh : public CountedDecorLayer {
public:
    /// Counts, then the library's LoadMeshRules.
    void ReloadRules();
    /// The library's FreeMeshRules.
    void FreeRules();
    /// Counts, then the library's AllocMeshCells on the bound context.
    void Reset();
    int32_t RuleReloads() const { return ruleReloads; }
    /// The context's cells; null until the library made them (decor off: never).
    DecorMeshCells* Cells() const { return cells.get(); }
    std::unique_ptr<DecorMeshCells> cells;

private:
    int32_t ruleReloads = 0;
};
/// One evaluated grass point: its key (the quantised x and z; kEmptyKey when unused), whether a
/// tuft grows there and, when one does, the tuft packed (position, normal, two ARGB colours, its
/// size x 64 and kind x 128).
struct GrassCacheEntry {
    static constexpr int32_t kEmptyKey = static_cast<int32_t>(0x80000000u);
    float position[3];
    uint32_t normal;
    uint32_t colours[2];
    int32_t key[2];
    uint8_t size;
    uint8_t kind;
    uint8_t hasGrass;
};

/// The grass cells; its four scales (the grass cache's quantisation) start at 1. It keeps the
/// cache of evaluated grass points that the grass cells read before evaluating the ground.
class DecorGrass : public CountedDecorLayer {
public:
    static constexpr int kCacheEntries = 16384;
    float scales[4] = {1.0f, 1.0f, 1.0f, 1.0f};

    /// Counted, then ResetGrassCache.
    void Reset();
    /// With the context's cache switch set: the table (made once) with every entry empty.
    void ResetGrassCache();
    /// The table, or null while the switch is clear or before the first reset.
    GrassCacheEntry* Cache() { return cache.get(); }

private:
    std::unique_ptr<GrassCacheEntry[]> cache;
};
