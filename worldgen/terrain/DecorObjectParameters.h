#pragma once

#include "worldgen/terrain/FractalMachine.h"
#include "worldgen/terrain/GroundSharesRecord.h"
#include "worldgen/terrain/ValueNoise.h"

#include <cstdint>
#include <memory>

class GenWorldContext;

/// A generation context's block of ground and decor sources: 21 value-noise generators with
/// fixed settings, 31 fractal-machine slots (the world binds slots 1 to 30 to its noise images;
/// slot 0 is not used), the decor's cell and rule caches, the 123 ground and decor colours and a
/// few decor settings. Constructed with its context, started by the context's Start, released
/// with it. Used by the thread that owns the context: every query writes the sources' caches.
class DecorObjectParameters {
public:
    static constexpr int kNoiseCount = 21;
    static constexpr int kMachineCount = 31;
    static constexpr int kColourCount = 123;
    static constexpr int kCellRecords = 1024;
    static constexpr int kCellRecordWords = 27;
    /// The landscape-rule cache: records of 80 bytes keyed by their first two words.
    static constexpr int kRuleRecords = 25600;
    static constexpr int kRuleRecordBytes = 80;
    static constexpr uint32_t kEmptyRuleKey = 0x08000000u;
    static constexpr uint32_t kEmptyCellKey = 0x80000000u;
    static constexpr int kKeyLength = 16;
    /// A colour line: the key, two separator characters, then the numbers.
    static constexpr int kKeyAndSeparators = 18;

    struct Colour {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };

    /// The machines invalid, layer settings 1.0, layer counts 0, 5, 2, 7, no caches; the
    /// generators are idle until Start.
    DecorObjectParameters();
    ~DecorObjectParameters();
    DecorObjectParameters(const DecorObjectParameters&) = delete;
    DecorObjectParameters& operator=(const DecorObjectParameters&) = delete;

    /// Binds the block to its context (whose permutation seeds the generators), frees the old
    /// caches, sets every generator up again, allocates an empty cell cache and writes the
    /// default colours and settings.
    void Start(GenWorldContext& context);
    /// The default colours and int settings.
    void SetDefaults();
    /// Frees both caches; the generators leave the value-noise registry.
    void Release();
    /// The reset with the context's other evaluators (the query caches' allocation): a new empty
    /// cell cache and, when the context's cache switch is on, a new empty landscape-rule cache
    /// (otherwise that cache stays as it was: none after Start).
    void ResetCaches(const GenWorldContext& context);

    Colour& ColourAt(int index) { return colours[index]; }
    void SetColour(int index, const Colour& colour) { colours[index] = colour; }
    FractalMachine& MachineAt(int m) { return machines[m]; }
    ValueNoise& NoiseAt(int k) { return noise[k]; }
    void SetIntSetting(int index, int32_t value) { intSettings[index] = value; }
    int32_t IntSetting(int index) const { return intSettings[index]; }
    float LayerSettingA(int index) const { return layerSettingsA[index]; }
    float LayerSettingB(int index) const { return layerSettingsB[index]; }
    int32_t LayerCount(int index) const { return layerCounts[index]; }
    /// The sixteen shading values that each decor step hands to its context's light record.
    float lightShading[16] = {};
    /// Four words that the decor pre-load keeps here between its passes.
    uint32_t* LayerWindow() { return layerWindow; }
    GenWorldContext* Owner() const { return owner; }
    /// The ground-shares cache of the driving-surface query: kCellRecords records of
    /// kCellRecordWords words (GroundSharesRecord), null before Start.
    const uint32_t* CellCache() const { return cellCache.get(); }
    const uint8_t* RuleCache() const { return ruleCache.get(); }
    uint8_t* RuleCache() { return ruleCache.get(); }
    uint32_t* CellCache() { return cellCache.get(); }
    bool HasRuleCache() const { return ruleCache != nullptr; }
    /// The ground-shares lattice. Cells of 4 units in x and z are coarse enough that the four
    /// wheels of a vehicle mostly share one, and fine enough to follow a road's edge; the cell
    /// point takes x and z from the keys, y 0 (the query puts it on the ground) and w 1.
    GroundSharesGeometry groundShares{{0.25f, 0.0f, 0.25f, 1.0f}, {4.0f, 0.0f, 4.0f, 1.0f}, {0, 4, 2, 3}};
    /// Cells the driving-surface query has evaluated (misses of the ground-shares cache).
    uint32_t groundShareEvaluations = 0;

    /// One line of the decor parameter file: when the kKeyLength characters at cursor are key's,
    /// the cursor passes the key and its two separators and three whole numbers (0 to 255) become
    /// R, G and B of colour index, divided by 255; alpha never changes. False, with nothing
    /// changed, when the text differs from the key or ends inside it. Neither the separators
    /// nor the numbers read past the text's terminating zero.
    static bool ReadColourLine(const char* key, const char*& cursor, DecorObjectParameters& block, int index);

private:
    void AllocateCellCache();

    GenWorldContext* owner = nullptr;
    ValueNoise noise[kNoiseCount];
    FractalMachine machines[kMachineCount];
    std::unique_ptr<uint32_t[]> cellCache;
    std::unique_ptr<uint8_t[]> ruleCache;   ///< the decor's landscape-rule cache; the decor's reset allocates it
    Colour colours[kColourCount];
    int32_t intSettings[2] = {};
    float layerSettingsA[12];
    uint32_t layerWindow[4] = {};
    float layerSettingsB[4];
    int32_t layerCounts[4] = {0, 5, 2, 7};
};
