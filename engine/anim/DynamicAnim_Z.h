#pragma once

#include "engine/scene/Manipulator_Z.h"

/// The base of the secondary-dynamics manipulators: idle at first, then updated in group 17.
class DynamicAnim_Z : public Manipulator_Z {
public:
    DynamicAnim_Z() : Manipulator_Z(kGroupSecondaryDynamics) {}
    /// Idle list, then update group 17.
    void Init() override
    {
        Manipulator_Z::Init();
        SetGroup(kGroupSecondaryDynamics);
    }
};
