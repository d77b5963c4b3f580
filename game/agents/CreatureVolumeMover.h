#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// What the trigger volumes write on a creature's or player's movement manipulator and ask of
/// it. The creatures' movers carry it beside their mover base; a volume reaches it from the
/// entering agent's movement manipulator (Of). Main thread.
class CreatureVolumeMover {
public:
    /// Movement flag bits that volumes set: falling, and the impact and fire of impact volumes.
    static constexpr uint32_t kFalling = 0x80;
    static constexpr uint32_t kImpact = 512;
    static constexpr uint32_t kFire = 1024;
    /// The lowest vertical speed (m/s) a fall volume lets a mover keep.
    static constexpr float kLowestFallSpeed = -4.0f;

    virtual ~CreatureVolumeMover() = default;

    /// The mover of the agent's movement manipulator; null when the agent has none or it is not
    /// a creature's.
    static CreatureVolumeMover* Of(Handle_Z agent);

    /// The mover's velocity (m/s).
    virtual Vec3f& MoverVelocity() = 0;
    virtual const Vec3f& MoverVelocity() const = 0;
    /// Clears the two accumulated motion vectors.
    virtual void ClearMotionAccumulators() = 0;
    virtual uint32_t& MovementFlags() = 0;

    float GetSpeed() const { return MoverVelocity().Length(); }
    /// Stores the velocity, its vertical component raised to kLowestFallSpeed when below it.
    void SetVelocityClamped(const Vec3f& velocity)
    {
        MoverVelocity() = velocity;
        if (velocity.y < kLowestFallSpeed)
            MoverVelocity().y = kLowestFallSpeed;
    }

    /// Binds the mover to an effect volume: it plays the effect of that key.
    void BindEffectVolume(Handle_Z volume, uint32_t effectKey)
    {
        effectVolume = volume;
        playingEffect = effectKey;
    }
    /// Stops the effect that the current effect volume makes the mover play and unbinds it.
    void StopVolumeEffect()
    {
        effectVolume = Handle_Z();
        playingEffect = 0;
    }
    /// While bound, a mover slower than the volume's minimum unbinds itself.
    void CheckEffectSpeed(float minimumSpeed)
    {
        if (effectVolume.Value() != 0 && GetSpeed() < minimumSpeed)
            StopVolumeEffect();
    }

    /// Set when the mover entered or left a light volume: its light is looked up again.
    uint8_t lightReevaluate = 0;
    uint8_t platformCamera = 0;
    uint8_t behindCamera = 0;
    /// The effect volume the mover is bound to (none: 0) and the name key of the effect it plays.
    Handle_Z effectVolume;
    uint32_t playingEffect = 0;
};
