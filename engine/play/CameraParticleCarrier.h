#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"

/// The owner of a camera node that carries particle agents placed in front of the camera after
/// each camera placement (rain, snow, dust). Main thread.
class CameraParticleCarrier {
public:
    virtual ~CameraParticleCarrier() = default;
    /// Handles of the attached particle agents; those that do not resolve are skipped.
    virtual const DynArray_Z<Handle_Z>& GetAttachedParticleAgents() const = 0;
};
