#pragma once

#include "engine/maths/Segment.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/WorldQueries.h"

#include <cstdint>

class NodeWorld;

/// The classes that the game's rays at the ground meet: the level's solid volumes and surfaces.
inline constexpr uint32_t kGroundRayMasks[4] = {0x202, 0x10FC1, 0, 0};

/// The nearest hit of a ray through the world's collision grid, in a hit record of the caller's
/// own (the movers' shared record is left alone): `valid` is 0 when nothing answered within the
/// ray's length. Main thread.
MoveHit NearestRayHit(NodeWorld& world, const Segment& ray, const uint32_t (&values)[4]);
/// The same among the nodes that keep accepts (context passed through; every node when keep is
/// null).
MoveHit NearestRayHit(NodeWorld& world, const Segment& ray, const uint32_t (&values)[4], SeadNodeFilter keep,
                      const void* context);

/// A ray from `origin` straight down over `length`.
Segment DownwardRay(const Vec3f& origin, float length);
