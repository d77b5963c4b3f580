#pragma once

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/play/ObjectGame_Z.h"
#include "engine/physics/LodMove_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/physics/PhysicObj_Z.h"
#include "game/items/MarkerVisibleObject.h"
#include "game/items/MissionInfo.h"
#include "game/items/PhysicObj_G.h"

#include <cstdint>
#include <string>
#include <vector>

// The movers and managers of the world items in their least form: their base and the defaults
// their creators set. PhysicObj_G is the rigid body of the game: the same body as PhysicObj_Z
// under its own class. Created by the class manager; main thread; seconds.

/// The mover of a dynamic prop. Each solver step it adds the prop's forces: its weight along its
/// gravity, buoyancy when immersed (1, 1, 1, 0), the world's field force clamped at 150 × mass,
/// then speed-proportional drag. The physics sandbox steps its bodies with the same forces.
class IT_DYNOBJMove_G : public PhysicObj_G {
public:
    static constexpr float kFieldLimitPerMass = 150.0f;

    void ApplyExternalForces() override { ApplyPropForces(true); }

protected:
    /// The prop's forces, the drag only when asked.
    void ApplyPropForces(bool drag);
};
class IT_DYNCOLLECTMove_G : public IT_DYNOBJMove_G {};
class IT_HelicoMove : public LodMove_Z {};
class IT_PilotMove : public LodMove_Z {};
/// Built on the physics mover, registered under LodMove_Z.
class IT_DynPilotMove_G : public PhysicObj_G {};
class IT_SPINCOLLECTManipulator_G : public LodMove_Z {};
class IT_LIVERYManipulator_G : public IT_SPINCOLLECTManipulator_G {};
class IT_PANORAMAPOINTManipulator_G : public IT_SPINCOLLECTManipulator_G {};
class IT_YURNManipulator_G : public IT_SPINCOLLECTManipulator_G {};

class F14Move_G : public Manipulator_Z {
public:
    void Update(float) override {}
    int32_t wordA = -1;
    int32_t wordB = -1;
};

class IT_BirdMove_G : public Manipulator_Z {
public:
    void Update(float) override {}
};

/// Built on the physics mover, registered under LodMove_Z.
class RollingBushMove_G : public PhysicObj_G {};
class IT_POWERJOBManipulator_G : public LodMove_Z {};

/// The game's conditions; in its least form only the list that a world's end empties.
class IT_Condition : public Manipulator_Z {
public:
    void Update(float) override {}
    /// Evaluates every condition of the world in that mode; its conditions are empty in the
    /// least form, so only the count of evaluations changes.
    void Evaluate(int32_t mode)
    {
        lastMode = mode;
        ++evaluations;
    }
    /// Evaluates the conditions in the context of one race, named; in the least form only the
    /// count and the last race name change.
    void EvaluateWith(const char* raceName)
    {
        lastRace = raceName != nullptr ? raceName : "";
        ++contextEvaluations;
    }
    int32_t lastMode = -1;
    int32_t evaluations = 0;
    int32_t contextEvaluations = 0;
    std::string lastRace;
    DynArray_Z<Handle_Z, 32> conditions;
};

class IT_COLLECTMove_G : public ObjectMove_Z {};
class IT_SOURCEENERGYMove_G : public ObjectMove_Z {};

/// A flying piece: it lands or goes after its flight time limit.
class IT_DebrisMove : public PhysicObj_G {
public:
    IT_DebrisMove() = default;
    float flightTimeLimit = 5.0f;

protected:
    explicit IT_DebrisMove(float limit) : flightTimeLimit(limit) {}
};

class IT_SmallDebrisMove : public IT_DebrisMove {
public:
    IT_SmallDebrisMove() : IT_DebrisMove(2.0f) {}
};

class ThrownMove_G : public PhysicObj_G {
public:
    float flightTimeLimit = 6.0f;
};

class LinkedThrownMove_G : public ThrownMove_G {
public:
    Handle_Z link;
};

class ItemMgr_G : public ObjectGame_Z {};

class IT_BreakMove : public Manipulator_Z {
public:
    void Update(float) override {}
};

/// The props on the ground: 256 records whose first word starts cleared.
class ProGroundMgr_G : public ObjectGame_Z {
public:
    static constexpr int kPropCount = 256;
    struct Prop {
        int32_t first = 0;
    };
    Prop props[kPropCount];
};

/// The registry of what is shown around the player; in its least form the level's race list
/// (the generated races), filled by the race list build.
class VisibleObjectMgr_G : public ObjectGame_Z {
public:
    std::vector<MissionInfo> races;
    /// The markers container.
    MarkerVisibleObject markers;
    /// The generated races that the generated-races container leaves out, by number, once each.
    std::vector<int32_t> leftOutRaces;
};
