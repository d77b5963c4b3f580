#pragma once

#include "engine/scene/SplineZone_Z.h"

/// A zone whose polygons are occlusion shapes for the cameras; it reads exactly the zone
/// payload. Created by the big-file loader; owned by the class manager; main thread.
class Occluder_Z : public SplineZone_Z {
public:
    Occluder_Z();
};
