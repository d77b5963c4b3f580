#pragma once

#include "engine/scene/MaterialUser_Z.h"

/// The user object of the water material types 5 to 8. This form holds no device resources yet:
/// the water height map's surfaces come with the platform's graphics resources. Main thread.
class WaterHeightMap_Z : public MaterialUser_Z {
public:
    void Refresh() override;

    /// The material manager's factory for the water types.
    static MaterialUser_Z* Create();
};
