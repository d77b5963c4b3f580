#pragma once

#include "engine/world/FlatPlacement.h"
#include "worldgen/terrain/cA_FlatSurface.h"

/// The flat surface of a world's flat placement. Its half-sizes are the placement's radius
/// times the lengths of its transform's first and third rows, along those rows; the falloff
/// band is a quarter of the smaller half-size. The stored floats give the blend's strength and
/// ground values A to D, the pair the ground row's scale and offset, the 16-bit value the ground
/// row, the shape the kind, and the six bytes the priority, the elliptic, detail-noise and
/// after-roads flags (the last two bytes are not read).
cA_FlatSurface MakePlacedFlat(const FlatPlacement& placement);
