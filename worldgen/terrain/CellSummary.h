#pragma once

#include "engine/render/Float4.h"

#include <cstdint>

class DecorObjectParameters;
struct GenCell;
struct GroundQuery;

/// What the decor layers keep of one landscape cell's GenCell: colours, a few results and the
/// ground materials, 80 bytes, held in the parameter block's rule cache so that a cell asked for
/// again costs a slot lookup instead of a full evaluation.
struct CellSummary {
    static constexpr int kColours = 6;
    static constexpr int kValues = 4;
    static constexpr int kQuantisedA = 5;
    static constexpr int kQuantisedB = 4;

    int32_t keyX = 0;
    int32_t keyZ = 0;
    /// Colour blends A and B, the cell's three other colours and its road colour, bytes B, G, R, A.
    uint32_t colours[kColours] = {};
    float values[kValues] = {};
    float top = 0.0f;
    float bottom = 0.0f;
    uint16_t roadMaterial = 4095;
    uint8_t materialWeights[4] = {};
    uint8_t materialIds[4] = {};
    uint8_t quantisedA[kQuantisedA] = {};
    uint8_t spare = 0;
    uint8_t quantisedB[kQuantisedB] = {};
    uint8_t thick = 0;

    Float4 Colour(int k) const;
    void SetColour(int k, const Float4& colour);
    /// top = a + b, bottom = top - c; thick when b - c > 0.001.
    void StoreTopBottom(float a, float b, float c);
    /// Quantised byte i of the nine (A then B): stored as floor(v x 64), the last as
    /// floor(v x 64 + 0.5); read back as byte / 64.
    void SetQuantised(int i, float v);
    float Quantised(int i) const;
    /// The weight of the first of the four ids equal to material, 0 when none is.
    float MaterialWeight(uint8_t material) const;
    /// No road material, no material weights, the first two ids cleared.
    void ClearMaterials();
};
static_assert(sizeof(CellSummary) == 80, "a summary fills one rule-cache record");

/// (thickness, depth) of the summary's layer at height y; both 0 unless it is thick.
struct CellThickness {
    float thickness = 0.0f;
    float depth = 0.0f;
};
CellThickness GetThickness(const CellSummary& summary, float y);

/// The slot of landscape cell (x, z) in the rule cache: (x + 160 z) mod 25,600, not negative.
int32_t CellSummarySlot(int32_t x, int32_t z);

/// Packs an evaluated cell into summary (its keys are left alone).
void PackCellSummary(const GenCell& cell, CellSummary& summary);

/// A summary request: the height to evaluate at, the cell request words, the input float, the
/// memo word and the word after it; the summary comes back behind them.
struct CellSummaryRequest {
    float height = 0.0f;
    uint32_t inputs[8] = {};
    float inputFloat = 0.0f;
    uint32_t memo = 0;
    uint32_t memoNext = 0;
    CellSummary summary;
};

/// The summary of landscape cell (x, z): from its rule-cache slot when the slot holds that cell,
/// else a GenCell at the cell's corner (cell sizes from the block's layer settings) evaluated in
/// full, packed into the slot. preset, when given, becomes the cell's terraform sample. Without
/// a rule cache the cell is evaluated and packed into the request only. False, with the request
/// unchanged, when the block has no owner yet.
bool LookupCellSummary(int32_t x, int32_t z, CellSummaryRequest& request, DecorObjectParameters& block,
                       const GroundQuery* preset);
