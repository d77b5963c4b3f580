#pragma once

#include "engine/render/Float4.h"
#include "worldgen/terrain/CoarseCellSample.h"

#include <cstdint>

class DecorObjectParameters;
struct GenCell;
struct GroundQuery;

/// The cell-sample cache keeps one coarse cell sample per landscape cell (80 bytes, keyed by its
/// column and row) so that a cell asked for again costs a slot lookup instead of a full query.
using CellSummary = CoarseCellSample;
static_assert(sizeof(CellSummary) == 80, "a sample fills one cell-sample cache record");

/// Colour k of a sample (ground, ground-grass, forest floor, water, grass, road) as four floats,
/// each byte / 255; SetSummaryColour packs one.
Float4 SummaryColour(const CellSummary& summary, int k);
void SetSummaryColour(CellSummary& summary, int k, const Float4& colour);

/// (thickness, depth) of the water of a sample at height y: its water value B and A - y; both 0
/// unless the sample's water flag is set.
struct CellThickness {
    float thickness = 0.0f;
    float depth = 0.0f;
};
CellThickness GetThickness(const CellSummary& summary, float y);

/// The slot of landscape cell (x, z) in the cache: (x + 160 z) mod 25,600, not negative.
int32_t CellSummarySlot(int32_t x, int32_t z);

/// Packs an evaluated query into summary (its keys are left alone): the six colours, river and
/// road coordinates, water values A = water level + height and B = A - water bed, road id,
/// material weights (x 255) and ids, the shares in 1/64 (rounded down; the water source share to
/// nearest), field kind and the water flag (level - bed above 0.001).
void PackCellSummary(const GenCell& cell, CellSummary& summary);

/// A sample request: the height to evaluate at and the caller's inputs; the sample comes back in
/// summary.
struct CellSummaryRequest {
    float height = 0.0f;
    Float4 normal;
    Float4 coarseNormal;
    float coarseHeight = 0.0f;
    uint32_t memo = 0;
    uint32_t inputFlags = 0;
    CellSummary summary;
};

/// The sample of landscape cell (x, z): from its cache slot when the slot holds that cell, else a
/// full query (EvalAllQueryBits) at the cell's corner (cell sizes from the block's layer
/// settings) packed into the slot. preset, when given, becomes the query's terrain sample.
/// Without a cache the query is evaluated and packed into the request only. False, with the
/// request unchanged, when the block has no owner yet.
bool LookupCellSummary(int32_t x, int32_t z, CellSummaryRequest& request, DecorObjectParameters& block,
                       const GroundQuery* preset);

/// Fills query from the sample of cell (column, row) instead of evaluating it: the six colours;
/// water level A - y and bed A - B when the sample holds water, else both 0; road id, water
/// source share, river and road coordinates; the 1/64 shares and field kind; the four material
/// weights with their ids. The memo is left unchanged. False when the block has no owner.
bool FillQueryFromCellCache(GenCell& query, DecorObjectParameters& block, int32_t column, int32_t row,
                            const GroundQuery* sample);
