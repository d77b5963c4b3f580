#pragma once

#include "engine/maths/Vec3f.h"

class GenWorldContext;

/// How much of the terrain's look a placed object or a plant at position takes, in [0, 1]:
/// 0.8 x the context's ground occlusion there (which near the focus includes the shade of the
/// trees and bushes around) + 0.2. Uses the context's caches: the thread that drives it.
float TerrainBlendFactor(GenWorldContext& context, const Vec3f& position);
