#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/render/Vertex2D.h"

/// Clips a ring of 2-D vertices in place to the rectangle, in four passes (x >= left, x <= right,
/// y >= top, y <= bottom). Each run of outside vertices between two inside ones becomes the two
/// crossings with the edge: the clipped coordinate lies on the edge, the other one, u, v and the
/// colour channels are interpolated from the inside vertex, z is kept. Concave rings are clipped
/// run by run. False when a pass finds every vertex outside (the ring is then left as that pass
/// found it). Any thread.
bool ClipPolygon2D(DynArray_Z<Vertex2D, 32>& ring, float left, float right, float top, float bottom);
