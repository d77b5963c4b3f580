#pragma once

#include "engine/maths/Vec4f.h"

class GenWorldContext;
struct GroundQuery;

/// The terrain samples of a landscape cell's 625 points: their memo words cleared, then the base
/// height and normal and the 22 further layer rules of the context's blocks, each over all points
/// in the landscape's order, every value stored in its point's record with its memo bit, so the
/// ground query of each point reads them instead of sampling again. cornerA is the grid's first
/// point, step the (negative) distance between two points; records holds 625 records, row-major.
void FillTerrainSamples(GenWorldContext& context, const Vec4f& cornerA, float step, GroundQuery* records);
