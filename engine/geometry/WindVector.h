#pragma once

#include "engine/maths/Vec3f.h"

/// The wind of the weather: its direction and, as its length, its strength. Written by the
/// weather code, read by the particle sprays that follow the wind. Main thread.
extern Vec3f WindVector;
