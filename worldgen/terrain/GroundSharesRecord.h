#pragma once

#include <cstdint>

/// The driving surfaces whose shares a ground-shares record keeps, in their order.
enum DrivingSurface : int {
    SP_TARMAC, SP_FLATDIRTROAD, SP_ROUGHDIRTROAD, SP_FLATEARTH, SP_ROUGHEARTH, SP_FLATROCK, SP_ROUGHROCK,
    SP_SMALLSTONES, SP_BIGSTONES, SP_FLATSAND, SP_ROUGHSAND, SP_FLATGRASS, SP_ROUGHGRASS, SP_FLATICE, SP_ROUGHICE,
    SP_FLATHARDSNOW, SP_ROUGHHARDSNOW, SP_SOFTSNOW, kDrivingSurfaceCount
};

/// One record of the decor's ground-shares cache (DecorObjectParameters::CellCache): the driving
/// surface of one cell of a coarse lattice, filled only by the driving-surface query. Laid out as
/// the cache's 27 words; the key holds DecorObjectParameters::kEmptyCellKey until it is filled.
struct GroundSharesRecord {
    int32_t keyX;
    int32_t keyZ;
    float groundColour[4];     ///< the cell's ground-grass colour
    float cellHeight;          ///< the terrain height at the cell point
    float waterReference;      ///< the water surface at the cell point, -10000 in a dry cell
    float puddle;
    float shares[kDrivingSurfaceCount];
};

static_assert(sizeof(GroundSharesRecord) == 27 * sizeof(uint32_t), "a ground-shares record fills 27 cache words");

/// Where the ground-shares lattice lies: a key lane is floor(p * scale + 0.5), a cell point lane
/// the key lane selected (0 to 3, any other value gives 0) times its cell size.
struct GroundSharesGeometry {
    float scale[4];
    float cellSize[4];
    int32_t selectors[4];
};
