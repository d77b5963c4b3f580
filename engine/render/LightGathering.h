#pragma once

#include "engine/maths/Sphere.h"
#include "engine/render/LightRecord.h"

#include <cstdint>

class DrawContext;

/// Adds a visible light to the context's records (the 65th of a frame overwrites the 64th) and
/// returns it: the caller's sphere and flag, the shader position and spot direction (through
/// the context's second transform when it is in use), the spot values, the node's world
/// position and direction and the squared scaled range.
LightRecord& SetupOmniForMesh(uint8_t flag, const Sphere& sphere, DrawContext& context, const LightPlacement& node,
                              const LightSource& light);

/// Builds the object-space entries of the context's lights for the object being drawn (the
/// context's object fields) and selects at most three: the lights whose groups the object's
/// material does not exclude and that share a bit with the group mask. With keepAll every entry
/// counts and none is selected; with fewer than four all are selected in order; otherwise the
/// lights touching the bounds are taken first-priority first, then second-priority, then the
/// others (a light with both flags twice), cut to three. Returns the count.
int32_t GatherMeshLights(DrawContext& context, const ObjectBounds& bounds, bool keepAll, uint32_t groupMask);

/// Among the entries of the last GatherMeshLights, selects the position-selected lights whose
/// sphere reaches the object-space sphere and that touch the bounds, at most three. Returns the
/// count.
int32_t SelectLightsNear(DrawContext& context, const Sphere& sphere, const ObjectBounds& bounds);

/// Whether a sphere touches an oriented box (its nearest point lies within the radius).
bool SphereTouchesBox(const ObjectBounds& box, const Sphere& sphere);
