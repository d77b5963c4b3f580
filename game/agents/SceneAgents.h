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

// The mission start marker, the shared-animation course markers and the managers of the volumes
// and spawn points, in their least form. The logic agents and the cut-scene agent drive the
// level flow of the game module and live there. Created by the class manager; main thread.

class MISSION_START_MIDDLE_G : public GameAgentClass<MISSION_START_MIDDLE_G, Agent_Z> {};
