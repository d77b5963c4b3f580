#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"
#include "game/ai/IAPathBlockManager.h"
#include "game/ai/IAManipulator_G.h"
#include "game/ai/PATH_ATV_MANAGER.h"
#include "game/ai/MissionStatus_G.h"
#include "game/ai/RacerProgress.h"

#include <cstdint>
#include <vector>

// The traffic's and the style's managers in their least form; the race status, the AI drivers'
// manager, the grid path manager and the path-block manager have their own files. Created by the
// class manager; main thread.

class TrafficManipulator_G : public ObjectGame_Z {};
class StyleStatus_G : public ObjectGame_Z {};
