#pragma once

#include "engine/physics/LodMove_Z.h"

#include <cstdint>

/// The engine's vehicle movement manipulator: a level-of-detail mover whose start and restart
/// clear two bits of its flag word and whose placement follows what it stands on and what its
/// target's node says. Created by the physics agents through the class manager; main thread.
class VehiculeMove_Z : public LodMove_Z {
public:
    /// Bits 11 and 13 of the flag word, cleared on every start.
    static constexpr uint32_t kClearedOnStart = 0x2800;
    /// Node flags that choose the base placement when only the first of them is set.
    static constexpr uint32_t kNodePlaceMask = 0x10002000;
    static constexpr uint32_t kNodePlaceBase = 0x2000;

    void Init() override;
    void Reinit() override;
    /// Thrown (second flag bit 3): the thrown placement. Standing on an object: at p with mode
    /// 0 through the base position. Otherwise at the fallback with the mode, through the base
    /// position when the target's node has 0x2000 without 0x10000000, else through this
    /// mover's own SetPosition.
    void PlaceAt(const Vec3f& p, const Vec3f& fallback, const Vec3f* direction, float value, int32_t mode) override;

private:
    Node_Z* TargetNode();
};
