#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class Camera_Z;
class IT_Dyn_VehicleMove_G;
class Manipulator_Z;
class Node_Z;
struct BoostGauge;
struct ControlRecord;
struct LocalVehicleStateRecord;
struct ZoneValueSet;

/// What the local-player queries read of the local player's vehicle mover, copied in one go.
struct LocalVehicleReading {
    Quat rotation;
    Vec3f origin;
    /// Units per second.
    Vec3f velocity;
    /// The ground speed the engine gives in its gear and the mean driven-wheel speed.
    float engineGroundSpeed = 0.0f;
    float wheelSpeed = 0.0f;
    float engineRpm = 0.0f;
    /// -1 reverse, 0 neutral, 1 and up.
    int32_t gear = 0;
    Vec3f groundNormal{0.0f, 1.0f, 0.0f};
    Vec3f bodyVelocity;
    Vec3f bodyVector;
    uint8_t wreckState = 0;
    /// Parameter entry 618: the top speed in shown units per hour.
    float topSpeed = 0.0f;
};

/// What the local-player queries read of the local player's vehicle agent.
struct LocalVehicleAgentReading {
    uint8_t modelIndex = 0;
    uint8_t colour = 0;
    float waterDepth = 0.0f;
    /// Low bytes of the livery fields, in LiveryField order.
    uint8_t liveryBytes[8] = {};
    /// The catalogue's class code of the model (-1 unknown).
    int32_t vehicleClass = -1;
    uint8_t pilotEjected = 0;
    /// The wheels (at most kWheels) and each one's water depth.
    static constexpr int32_t kWheels = 6;
    int32_t wheelCount = 0;
    float wheelWaterDepths[kWheels] = {};
    /// Whether a wheel's effects throw dust this frame, and the first such wheel.
    uint8_t wheelDustRunning = 0;
};

/// The local player as the queries see it: the first game's player 0 followed to its body, its
/// movement manipulator, its vehicle agent and mover, and the camera of its index. The player
/// subsystem implements it and the game module installs it at start-up (null takes it out);
/// without one every query gives its "no player" answer, as does every member that a source does
/// not override. Main thread.
class LocalPlayerSource {
public:
    virtual ~LocalPlayerSource() = default;
    virtual bool HasPlayer() { return false; }
    /// The player's model node; null without one.
    virtual Node_Z* GetModelNode() { return nullptr; }
    /// The control record of the player's movement manipulator; null without one.
    virtual const ControlRecord* GetControlState() { return nullptr; }
    virtual BoostGauge* GetBoostGauge() { return nullptr; }
    virtual uint8_t GetGameplaySuspended() { return 0; }
    /// The vehicle mover; null without one.
    virtual IT_Dyn_VehicleMove_G* GetVehicleMove() { return nullptr; }
    /// False without a mover.
    virtual bool ReadVehicle(LocalVehicleReading& /*out*/) { return false; }
    /// The mover's body state; false without a mover.
    virtual bool ReadVehicleState(LocalVehicleStateRecord& /*out*/) { return false; }
    /// That parameter block entry of the vehicle; 0 without a mover.
    virtual float GetVehicleFloat(int32_t /*index*/) { return 0.0f; }
    /// The largest compression of the wheel's contact (0 past the wheel count); false without a
    /// mover.
    virtual bool GetWheelCompression(int32_t /*wheel*/, float& /*out*/) { return false; }
    /// The vehicle agent's handle (the null handle without one).
    virtual Handle_Z GetVehicleHandle() { return Handle_Z(); }
    /// The model node of the player's current vehicle; null without one.
    virtual Node_Z* GetVehicleNode() { return nullptr; }
    /// False without a resolving vehicle agent.
    virtual bool ReadVehicleAgent(LocalVehicleAgentReading& /*out*/) { return false; }
    /// The vehicle agent's three zone value sets (damage dents, zone damage, dirt); null without a
    /// vehicle agent.
    virtual ZoneValueSet* GetWearSets() { return nullptr; }
    /// The camera agent's manipulator, the camera object of its viewport and the camera agent's
    /// node; null when the viewport index is negative or the chain breaks.
    virtual Manipulator_Z* GetCameraManipulator() { return nullptr; }
    virtual Camera_Z* GetCameraObject() { return nullptr; }
    virtual Node_Z* GetCameraNode() { return nullptr; }
    /// Whether the local game player's pause menu shows a page (answered with or without a player).
    virtual bool IsMenuShown() { return false; }
    /// The vehicle agent's pilot: eject (whether the pilot node resolved) and reset.
    virtual bool EjectPilot() { return false; }
    virtual void ResetPilot() {}
    /// The vehicle agent's pose capture: false when the capture file could not be created.
    virtual bool StartPoseCapture(const char* /*name*/, int32_t /*samplesPerSecond*/) { return true; }
    virtual void StopPoseCapture() {}
    /// The local game player's map destination (x, 0, z), else the current race target; false
    /// with neither.
    virtual bool GetMapDestination(Vec3f& /*out*/) { return false; }
    /// The network game's local name (at most 16 characters); false when none runs.
    virtual bool GetNetworkName(char (&/*out*/)[17]) { return false; }
    /// Empties the breadcrumb trail of the player's vehicle agent; nothing without one.
    virtual void ClearBreadcrumbs() {}

    static LocalPlayerSource* Current() { return current; }
    static void Install(LocalPlayerSource* source) { current = source; }

private:
    static inline LocalPlayerSource* current = nullptr;
};
