#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"
#include "game/agents/BaseAgent_G.h"
#include "game/agents/GameAgentClass.h"

#include <cstdint>

class BasePlayAnim_Z;
class IT_PilotMove;
class Skel_Z;

/// The rider of a vehicle: a skinned figure whose blend player plays the pilot's reactions and
/// whose mover ("IT_PilotMove") bends its limbs onto the vehicle's IK markers, or lays it over
/// the ragdoll while it is thrown off. The vehicle's display agent creates it, keeps it on the
/// vehicle and ejects and restores it. Created by the class manager; main thread.
class IT_Pilot : public GameAgentClass<IT_Pilot, BaseAgent_G> {
public:
    /// Agent flags of the figure: the blend player, kept awake, a bound mover.
    static constexpr uint32_t kPilotFlags = 0x8020100;
    static constexpr uint32_t kAsleepFlag = 0x40000;
    /// Pilots animate within 50 units.
    static constexpr float kPilotActivationDistanceSq = 2500.0f;

    IT_Pilot();
    /// The agent's Init, then its mover made by class name and bound, the figure flags and its wake-up.
    void Init() override;
    /// The animated agent's reset, then the thrown agent's links cleared.
    void Reset() override;

    /// Throws the pilot off into a ragdoll; nothing when it is out already.
    void Eject();
    void SetRagdollVelocity(const Vec3f& velocity);
    /// Back onto the vehicle; nothing unless ejected.
    void Restore();
    bool IsEjected() const;
    /// The vehicle agent whose rig carries the IK markers.
    void SetVehicle(Handle_Z vehicle);

    IT_PilotMove* GetPilotMove() const;
    /// The figure's blend player; null without one.
    BasePlayAnim_Z* GetFigurePlayer() const;
    /// The skeleton instance the figure's player drives; null without one.
    Skel_Z* GetFigureSkeleton() const;
};
