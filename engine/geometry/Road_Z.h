#pragma once

#include "engine/geometry/Spline_Z.h"

/// A road's centre line: a spline with the same payload and queries, kept as its own class so
/// that road code can find its splines by class. Owned by the class manager; main thread.
class Road_Z : public Spline_Z {
};
