#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"
#include "game/ai/IAPathBlockManager.h"
#include "game/ai/IAManipulator_G.h"
#include "game/ai/PATH_ATV_MANAGER.h"
#include "game/ai/MissionStatus_G.h"
#include "game/ai/RacerProgress.h"
#include "game/ai/TrafficManipulator_G.h"

#include <cstdint>
#include <vector>

// The style's manager in its least form; the race status, the AI drivers' manager, the grid path
// manager, the path-block manager and the traffic have their own files. Created by the class
// manager; main thread.

class StyleStatus_G : public ObjectGame_Z {};
