#pragma once

#include "engine/kernel/Sphere.h"

#include <cstdint>

class DrawContext;

/// Light flags that order the choice when more lights reach an object than it can take.
inline constexpr uint32_t kLightFirstPriority = 0x40000000u;
inline constexpr uint32_t kLightSecondPriority = 0x8000000u;

/// Selects for the next draw the point lights of the context whose view-space spheres touch the
/// view-space sphere: all of them in order when there are at most three, else the first-priority
/// lights, then the second-priority ones, then the others, cut to three. Clears the context's
/// pending-light flag. Returns the number selected. flags is reserved (0).
int32_t GatherObjectLights(DrawContext& context, const Sphere& viewSphere, uint32_t flags);
