#pragma once

#include "engine/agents/InGameDatas_Z.h"
#include "engine/play/CameraEngineZone_Z.h"
#include "engine/scene/LodMove_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "game/agents/CreatureVolumeMover.h"
#include "game/agents/StatesMachine_G.h"

// The creatures' movers, state machines and interface data and the user camera in their least
// form. Created by the class manager; main thread.

/// The game's user camera; registered under the class name "CameraUser_Z", whose engine class
/// is not built yet, so its C++ base is Manipulator_Z.
class CameraUser_C : public Manipulator_Z {
public:
    void Update(float) override {}
};

/// A creature's mover; in its least form what the trigger volumes read and write on it: its
/// velocity, movement flags, two motion accumulators and the volume bytes.
class CreaturesMove_G : public LodMove_Z, public CreatureVolumeMover {
public:
    Vec3f& MoverVelocity() override { return velocity; }
    const Vec3f& MoverVelocity() const override { return velocity; }
    void ClearMotionAccumulators() override
    {
        accumulated[0] = Vec3f{};
        accumulated[1] = Vec3f{};
    }
    uint32_t& MovementFlags() override { return moveFlags; }
    /// The two accumulated motion vectors.
    Vec3f accumulated[2];
};
class PlayerMove_G : public CreaturesMove_G {};
class CameraMove_G : public CameraEngineZone_Z {};
class InGameCreatures_G : public InGameDatas_Z {};

/// Moves the creatures' bones; its bone list starts empty.
class CreaturesBoneManip : public Manipulator_Z {
public:
    void Update(float) override {}
};

class CreaturesStatesMachine_G : public StatesMachine_G {};
class CommandStatesMachine_G : public StatesMachine_G {};
