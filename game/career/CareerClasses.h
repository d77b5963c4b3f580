#pragma once

#include "engine/kernel/BaseObject_Z.h"
#include "engine/play/ObjectGame_Z.h"
#include "engine/scene/Manipulator_Z.h"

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
};
class MusicManager_G : public Manipulator_Z {
public:
    void Update(float) override {}
};

class LevelData_G : public BaseObject_Z {};
class CharsData_G : public BaseObject_Z {};
class LevelAdvancement_G : public BaseObject_Z {};
