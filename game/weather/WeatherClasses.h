#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/play/ObjectGame_Z.h"
#include "engine/physics/LodMove_Z.h"
#include "engine/scene/ManipulatorDraw_Z.h"
#include "engine/scene/ManipulatorSceneDraw_Z.h"
#include "game/weather/SpecialEffectsManager_G.h"

// The weather's and the effects' movers, managers and draw passes in their least form: their
// base and the defaults their creators set. Created by the class manager; main thread.

class TornadoManipulator_G : public LodMove_Z {};
class SmallTornadoManipulator_G : public TornadoManipulator_G {};
class MotherTornadoManipulator_G : public TornadoManipulator_G {};
class IT_TornadoPathMove : public LodMove_Z {};
class IT_TornadoDebrisManipulator : public LodMove_Z {};
class DaylightManipulator_G : public ObjectGame_Z {};
/// Its lists start empty and its three positions at the origin. It keeps the values that tests
/// force over its own (time of day as a day fraction, two on/off weather values, a weather level),
/// each with its flag, and reads the forced time of day that the console sets. In its least form its
/// daylight factor (1: full day) is set by whoever drives the day.
class WeatherManager_G : public ObjectGame_Z {
public:
    /// Seconds of the day that replace the clock when between 0 and 86399; -1 for none. One value
    /// for the whole program, as the console commands set it before any weather manager exists.
    static inline int32_t forcedDayTime = -1;

    /// Clears every forced value and its flag.
    void ResetForcedValues()
    {
        forcedTimeOn = forcedSwitchOn[0] = forcedSwitchOn[1] = forcedLevelOn = 0;
        forcedTime = forcedSwitch[0] = forcedSwitch[1] = forcedLevel = 0.0f;
    }
    float GetDaylightFactor() const { return daylightFactor; }

    uint8_t forcedTimeOn = 0;
    float forcedTime = 0.0f;  ///< day fraction
    uint8_t forcedSwitchOn[2] = {};
    float forcedSwitch[2] = {};
    uint8_t forcedLevelOn = 0;
    float forcedLevel = 0.0f;
    float daylightFactor = 1.0f;
    /// Rain amount, 0 to 1, read directly by the vehicles (they wash their dirt from 0.25 on);
    /// stays 0 until the weather makes rain.
    float rainAmount = 0.0f;
};
class FlashScreenFxManipulator_G : public ManipulatorDraw_Z {};
class FXParticlesDraw_G : public ManipulatorSceneDraw_Z {};
class FakeShadows_G : public ManipulatorSceneDraw_Z {
public:
    DynArray_Z<Handle_Z, 32> shadows;
};
class LiquidFlow_G : public ManipulatorSceneDraw_Z {
public:
    DynArray_Z<Handle_Z, 32> jets;
};
class InGameFX_G : public ManipulatorSceneDraw_Z {};
