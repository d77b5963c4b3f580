#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"
#include "game/agents/BaseAgent_G.h"
#include "game/agents/ControlRecord.h"
#include "game/agents/GameAgentClass.h"
#include "game/agents/ZoneValueSet.h"

#include <cstdint>

// The vehicle's agent and the manager of the vehicles in their least form. Created by the
// class manager; main thread.

/// What a wheel's driving surface gives the vehicle; in its least form the two terms the mover
/// reads: the dirt weight (term 23) and the roughness (term 25).
struct WheelSurface {
    float dirtWeight = 0.0f;
    float roughness = 0.0f;
};

/// A vehicle's agent: it lends its parameter block to the vehicle mover and receives the pose
/// each step. In its least form, besides what the mover reads and writes, the teleport that the
/// vehicle dynamics carry out when they next step: the target (world units) and the request that
/// starts it.
class MVehicle_G : public GameAgentClass<MVehicle_G, BaseAgent_G> {
public:
    static constexpr int kCommandArguments = 3;
    static constexpr int32_t kParamCount = 677;
    static constexpr int32_t kWheelSlots = 6;
    /// The three zone value sets of damage: second dents, damage, the dirt gauge.
    static constexpr int32_t kDentSet = 0;
    static constexpr int32_t kDamageSet = 1;
    static constexpr int32_t kDirtSet = 2;

    /// The display update that ends every mover step; in its least form it counts the updates and
    /// clears the stepped mark (the wheels and body are placed by the display to come).
    void UpdateDisplay(float dt)
    {
        ++displayUpdates;
        displayTime += dt;
        moverStepped = 0;
    }

    /// The update while the physics is paused; in its least form it counts them.
    void UpdatePaused() { ++pausedUpdates; }

    /// The vehicle parameter block (entry i read by number from 0); the mover reads it in place.
    float params[kParamCount] = {};
    ZoneValueSet damage[3];
    /// The pose the mover hands over each step: reference point, body centre, orientation,
    /// velocities (units and radians per second).
    Vec3f position;
    Vec3f bodyPosition;
    Quat orientation;
    Vec3f velocity;
    Vec3f angularVelocity;
    /// The two steering values of the step (steering negated, lean), 0 when wrecked or drowned.
    float steering = 0.0f;
    float lean = 0.0f;
    float engineSpeed = 1000.0f;
    float engineLoad = 0.0f;
    /// Per wheel, in wheel order: heading, spin rate, shown compression, contact flag word, water
    /// depth, driving surface and rest position (body space).
    Vec3f wheelHeading[kWheelSlots] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    float wheelSpinRate[kWheelSlots] = {};
    float wheelCompression[kWheelSlots] = {};
    uint32_t wheelContactFlags[kWheelSlots] = {};
    float wheelWaterDepth[kWheelSlots] = {};
    WheelSurface wheelSurface[kWheelSlots];
    Vec3f wheelRest[kWheelSlots];
    /// The pad of a vehicle that no local player drives, filled by its owner's controller.
    ControlRecord padRecord;
    /// Pilot state: the mode (0 or 4 let the vehicle drive) and the action (37 to 40 do not).
    int32_t pilotMode = 0;
    int32_t pilotAction = 0;
    uint8_t moverStepped = 0;
    uint8_t moverEngineSpeed = 0;
    uint8_t placed = 0;
    uint8_t isPlayerVehicle = 0;
    /// Set by the owners of AI-driven and network cars: the mover leaves their drowned flag alone.
    uint8_t isRemote = 0;
    int32_t displayUpdates = 0;
    int32_t pausedUpdates = 0;
    float displayTime = 0.0f;

    /// A command its player sends (17: the tutorial starts); in its least form the vehicle keeps
    /// the last one and its arguments.
    void ReceiveCommand(int32_t command, const int32_t (&arguments)[kCommandArguments])
    {
        lastCommand = command;
        for (int i = 0; i < kCommandArguments; ++i)
            lastArguments[i] = arguments[i];
    }

    /// Its player was placed elsewhere (a dummy, a respawn point): the vehicle follows; in its
    /// least form it keeps the placement and counts the notifications.
    void NotifyPlaced(const Vec3f& position, const Quat& rotation)
    {
        placedPosition = position;
        placedRotation = rotation;
        ++placedCount;
    }

    Vec3f teleportTarget{0.0f, 0.0f, 0.0f};
    uint8_t teleportRequest = 0;
    Vec3f placedPosition{0.0f, 0.0f, 0.0f};
    Quat placedRotation;
    int32_t placedCount = 0;
    int32_t lastCommand = -1;
    int32_t lastArguments[kCommandArguments] = {-1, -1, -1};
};
class MVehicle_Manager_G : public ObjectGame_Z {};
