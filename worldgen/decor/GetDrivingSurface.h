#pragma once

#include "engine/render/Float4.h"
#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/GroundSharesRecord.h"

class DecorObjectParameters;

/// The driving surface under a point of the block's world: the shares of the 18 surfaces
/// (DrivingSurface order), the ground colour and the depth of water there. The cell of the
/// block's ground-shares lattice nearest p (x, y, z, 1) is evaluated once and kept in the
/// block's cell cache until another cell takes its record. A point more than 1 above the cell's
/// ground is in the air: tarmac alone and a mid grey. Always fills the three outputs. The
/// thread of the block's context, and no other query on that context at the same time.
void GetDrivingSurface(DecorObjectParameters& block, const Float4& p, float* shares, Float4& colour, float& depth);

/// The record of an evaluated query (soil fields, water, snow, road, grass, granite, stones,
/// sand and final colours): its surface shares, each through SCurve2 and then divided by their
/// sum, the water reference, the ground-grass colour, the height and the puddle. The key is
/// left as it was.
void FillGroundShares(const GenCell& q, GroundSharesRecord& record);

/// The name of surface s ("SP_TARMAC" to "SP_SOFTSNOW").
const char* DrivingSurfaceName(int s);
