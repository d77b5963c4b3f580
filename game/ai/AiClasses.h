#pragma once

#include "engine/play/ObjectGame_Z.h"

#include <cstdint>

// The AI drivers', traffic's and race status managers in their least form. PATH_ATV_MANAGER's
// own base (PATH_MANAGER) is not a registered class. Created by the class manager; main thread.

class TrafficManipulator_G : public ObjectGame_Z {};
class IAManipulator_G : public ObjectGame_Z {};
class PATH_ATV_MANAGER : public ObjectGame_Z {};
/// Its block list starts empty.
class IAPathBlockManager : public ObjectGame_Z {};
/// The race framework's status; in its least form its state (0 idle, 1 to 4 a race starting or
/// running, 5 to 7 ended).
class MissionStatus_G : public ObjectGame_Z {
public:
    int32_t state = 0;
};
class StyleStatus_G : public ObjectGame_Z {};
