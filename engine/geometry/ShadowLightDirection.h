#pragma once

#include "engine/render/Float4.h"

class DrawContext;

/// The direction of the light that casts the shadow volume of the context's object, in the
/// object's space: the sum over the lights selected for the object of (-p / |p|, -1 / |p|) x w,
/// p the light's position in the object's space and w = 1 - (|p|^2 - its range squared) x its
/// attenuation clamped to [0, 1], divided by the length of its first three components. When those
/// nearly cancel (squared length below 0.0001) they become straight down turned by the node's
/// world rotation, the fourth component kept.
Float4 ComputeShadowLightDirection(const DrawContext& context);
