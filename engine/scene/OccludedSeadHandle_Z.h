#pragma once

#include "engine/scene/SeadHandle_Z.h"

/// The display grid of a world: the spatial grid of drawable nodes and occluders that the world
/// draw queries. Its stored form is the grid's; the occlusion data comes with the world draw.
/// Main thread.
class OccludedSeadHandle_Z : public SeadHandle_Z {
};
