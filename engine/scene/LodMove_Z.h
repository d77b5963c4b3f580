#pragma once

#include "engine/scene/ObjectThrow_Z.h"

/// A level-of-detail mover. This form holds its place in the mover chain; its flags, time
/// constant and collision masks belong to the physics code. Created by the class manager; main
/// thread.
class LodMove_Z : public ObjectThrow_Z {
public:
    void Init() override;
    void Reinit() override;
};
