#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/play/ObjectGame_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "game/agents/CourseMarkers.h"
#include "game/agents/EnemyGenerator_G.h"
#include "game/agents/GameAgentClass.h"
#include "game/agents/VolumeAgents.h"
#include "game/agents/VolumeDelayedStart_G.h"

#include <cstdint>

// The cut-scene agent, the mission start marker, the shared-animation course
// markers and the managers of the volumes and spawn points, in their least form. Where the
// engine's base class is not built yet (RtcAgent_Z), the C++ base is Agent_Z; the registered
// parent stays the one the class table names. The logic agents drive the level flow of the game
// module and live there. Created by the class manager; main thread.

class RtcScriptAgent_G : public GameAgentClass<RtcScriptAgent_G, Agent_Z> {};
class MISSION_START_MIDDLE_G : public GameAgentClass<MISSION_START_MIDDLE_G, Agent_Z> {};


/// The game's cut-scene player: its two tables of 16 entries start cleared. The engine's
/// RtcPlayer_Z is not built yet, so its C++ base is Manipulator_Z.
class RtcScripted_G : public Manipulator_Z {
public:
    static constexpr int kTableEntries = 16;
    void Update(float) override {}
    int32_t tableA[kTableEntries] = {};
    int32_t tableB[kTableEntries] = {};
};
