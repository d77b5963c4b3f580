#pragma once

#include "engine/maths/Sphere.h"
#include "engine/render/LightRecord.h"

/// Whether a light record lights some of a world-space sphere: false when the sphere lies beyond
/// the light's range from its world position; a spot light must also have the sphere meet its
/// cone (apex at the light, along its world direction).
bool LightReachesSphere(const LightRecord& light, const Sphere& sphere);
