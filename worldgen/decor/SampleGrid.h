#pragma once

#include "worldgen/decor/LandscapeSample.h"

class GenWorldContext;

/// Samples a landscape cell of size at centre (x, z) on its 25 x 25 grid: the layer rules of the
/// 625 points first, then heights, normals, coarse heights and light and the ground answer of
/// each point in one of three regimes by size (fine below 120, medium below 240, coarse above).
/// The terraforms are primed for the cell and released again.
void SampleGrid(GenWorldContext& context, float x, float z, float size, LandscapeGridSamples& grid);

/// The ground answer of sample: the cell-sample cache entry of its whole-unit point (filled on a
/// miss by a full query that reads terrain as its memo), or a direct query without the cache.
void SampleGround(GenWorldContext& context, LandscapeSample& sample, const GroundQuery* terrain);
