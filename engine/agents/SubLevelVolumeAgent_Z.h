#pragma once

#include "engine/agents/VolumeAgent_Z.h"

/// A trigger volume that marks a sub-level: it keeps the world it joined; entering, staying in
/// or leaving it does nothing here. Created by the class manager; main thread.
class SubLevelVolumeAgent_Z : public VolumeAgent_Z {
public:
    /// The world, also kept as the sub-level's own handle.
    void AddToWorld(Handle_Z worldHandle) override;
    Handle_Z GetSubLevel() const { return subLevel; }

private:
    Handle_Z subLevel;
};
