#pragma once

#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/IT_Dyn_Vehicle_G.h"
#include "tests/engine/agents/AnimAgentFixture.h"

/// The animated-agent fixture with the vehicle item's classes registered: a new "IT_Dyn_Vehicle_G"
/// agent gets its body mover (an IT_Dyn_VehicleMove_G) once it has a node.
class VehicleItemFixture : public AnimAgentFixture {
protected:
    void SetUp() override
    {
        AnimAgentFixture::SetUp();
        classes->RegisterClass("LodMove_Z", "PhysicObj_Z", &Construct<PhysicObj_Z>);
        classes->RegisterClass("PhysicObj_Z", "PhysicObj_G", &Construct<PhysicObj_G>);
        classes->RegisterClass("PhysicObj_G", "IT_Dyn_VehicleMove_G", &Construct<IT_Dyn_VehicleMove_G>);
        classes->RegisterClass("PhysAgent_Z", "IT_DYNBASE_G", &Construct<IT_DYNBASE_G>);
        classes->RegisterClass("IT_DYNBASE_G", "IT_Dyn_Vehicle_G", &Construct<IT_Dyn_Vehicle_G>);
    }
    void TearDown() override
    {
        classes.DeleteAll();
        AnimAgentFixture::TearDown();
    }
};
