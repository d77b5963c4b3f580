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

/// What a wheel's driving surface gives the vehicle: 31 terms, 0 to 7 the dry values of eight
/// properties, 8 to 15 their wet values, 16 to 23 the current mix, 24 to 30 the properties that
/// do not depend on wetness. The mover reads the mix and 24 to 30 through the names below. Until
/// the ground is sampled a wheel holds the default: terms 0, 1, 4, 8, 9, 12, 16, 17 and 20 at 1.
struct WheelSurface {
    static constexpr int32_t kTerms = 31;
    static constexpr int32_t kStaticGrip = 16;
    static constexpr int32_t kSlidingGrip = 17;
    static constexpr int32_t kSaturation = 18;
    static constexpr int32_t kRollingResistance = 19;
    static constexpr int32_t kWeightA = 20;
    static constexpr int32_t kWeightB = 21;
    static constexpr int32_t kSideDrag = 22;
    static constexpr int32_t kDirtWeight = 23;
    static constexpr int32_t kBumpAmplitude = 24;
    static constexpr int32_t kRoughness = 25;
    static constexpr int32_t kBumpHeight = 26;
    static constexpr int32_t kBoostFactor = 27;
    static constexpr int32_t kHardness = 30;

    float terms[kTerms] = {1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1};

    float operator[](int32_t i) const { return terms[i]; }
    float& operator[](int32_t i) { return terms[i]; }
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

    /// The wheel's mounting offset from the block: entries 56 to 58 for wheel 0, 59 to 61 for
    /// wheel 1, the same with x negated for wheel 2 and for wheels 3 to 5; another number leaves
    /// out untouched.
    void GetWheelParamOffset(int32_t wheel, Vec3f& out) const
    {
        if (wheel < 0 || wheel >= kWheelSlots)
            return;
        const float* o = params + (wheel == 0 || wheel == 2 ? 56 : 59);
        out = Vec3f(wheel < 2 ? o[0] : -o[0], o[1], o[2]);
    }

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
    /// Per wheel, in wheel order: heading, spin rate (radians per second, positive rolls forward),
    /// shown compression and the previous step's, the x distance from the physics mount to the
    /// rest position, contact flag word, water depth, driving surface and its 18 kind shares
    /// (kind 0 tarmac), rest position (body space).
    Vec3f wheelHeading[kWheelSlots] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    float wheelSpinRate[kWheelSlots] = {};
    float wheelCompression[kWheelSlots] = {};
    float wheelPrevCompression[kWheelSlots] = {};
    float wheelSideOffset[kWheelSlots] = {};
    float wheelSurfaceShares[kWheelSlots][18] = {{1}, {1}, {1}, {1}, {1}, {1}};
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
