#pragma once

#include "engine/kernel/BaseObject_Z.h"
#include "engine/play/ObjectGame_Z.h"
#include "engine/scene/Manipulator_Z.h"

#include <cstdint>

// The career's, the save's and the game services' managers and data in their least form.
// Created by the class manager; main thread.

class Game_SoundMgr : public ObjectGame_Z {};
class CareerModeManager_G : public ObjectGame_Z {};

class MemoryCardManager_C : public Manipulator_Z {
public:
    void Update(float) override {}
};
class VibrationManager_C : public Manipulator_Z {
public:
    void Update(float) override {}
    /// Vibration is allowed (the player's option).
    uint8_t on = 1;
};
class MusicManager_G : public Manipulator_Z {
public:
    void Update(float) override {}
};

/// A level of the level list; in its least form only its kind (above 0: a menu level).
class LevelData_G : public BaseObject_Z {
public:
    int32_t kind = 0;
};
class CharsData_G : public BaseObject_Z {};
class LevelAdvancement_G : public BaseObject_Z {};
