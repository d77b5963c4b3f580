#pragma once

#include "engine/maths/Sphere.h"

/// Whether a world-space sphere lies in the view of the renderer's current viewport: in front
/// of its camera and inside the four side planes. With no renderer, no camera or no projection
/// yet there is no view to leave, and the sphere counts as seen. Main thread.
bool IsSphereInCurrentView(const Sphere& sphere);
