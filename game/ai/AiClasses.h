#pragma once

#include "engine/play/ObjectGame_Z.h"

// The AI drivers', traffic's and race status managers in their least form. PATH_ATV_MANAGER's
// own base (PATH_MANAGER) is not a registered class. Created by the class manager; main thread.

class TrafficManipulator_G : public ObjectGame_Z {};
class IAManipulator_G : public ObjectGame_Z {};
class PATH_ATV_MANAGER : public ObjectGame_Z {};
/// Its block list starts empty.
class IAPathBlockManager : public ObjectGame_Z {};
class MissionStatus_G : public ObjectGame_Z {};
class StyleStatus_G : public ObjectGame_Z {};
