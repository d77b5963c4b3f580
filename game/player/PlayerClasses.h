#pragma once

#include "engine/agents/InGameDatas_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/Manipulator_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/agents/StatesMachine_G.h"
#include "game/player/CameraMove_G.h"
#include "game/player/CreaturesMove_G.h"
#include "game/player/InGameCreatures_G.h"

// The creatures' movers, state machines and interface data and the user camera in their least
// form. Created by the class manager; main thread.

/// The game's user camera; registered under the class name "CameraUser_Z", whose engine class
/// is not built yet, so its C++ base is Manipulator_Z.
class CameraUser_C : public Manipulator_Z {
public:
    void Update(float) override {}
};

/// The player's creature mover: its creature's movement, then the end of the viewports' first
/// adaptation, which lasts until the player first moves. It keeps what the player's vehicle reads
/// of it: the merged control record (its filler from the pad comes with the player's own mover
/// work), the freeze byte (the vehicle drives without controls while it is set), the local
/// player's boost gauge, and whether play is suspended, which it asks the game every frame.
class PlayerMove_G : public CreaturesMove_G {
public:
    void Update(float dt) override;

    BoostGauge boostGauge;
    uint8_t gameplaySuspended = 0;
};
/// Moves the creatures' bones; its bone list starts empty.
class CreaturesBoneManip : public Manipulator_Z {
public:
    void Update(float) override {}
    /// The creature whose bones it moves.
    Handle_Z ownerAgent;
};

class CreaturesStatesMachine_G : public StatesMachine_G {};
class CommandStatesMachine_G : public StatesMachine_G {};
