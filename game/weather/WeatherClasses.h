#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/play/ObjectGame_Z.h"
#include "engine/physics/LodMove_Z.h"
#include "engine/scene/ManipulatorDraw_Z.h"
#include "engine/scene/ManipulatorSceneDraw_Z.h"
#include "game/agents/GameParticleMgr_G.h"
#include "game/weather/FXParticlesDraw_G.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/TornadoManipulator_G.h"
#include "game/weather/WeatherManager_G.h"

// The weather's and the effects' movers, managers and draw passes in their least form: their
// base and the defaults their creators set. Created by the class manager; main thread.

class IT_TornadoPathMove : public LodMove_Z {};
/// The mover of a tornado debris item: while a tornado stands within kReach of the local player's
/// camera it plays "FX_TornadeBaseBois" on its item at the camera. Its initialisation and Reinit
/// are LodMove_Z's.
class IT_TornadoDebrisManipulator : public LodMove_Z {
public:
    static constexpr float kReach = 5000.0f;
    void Update(float dt) override;
    /// The effect to play this frame: false while there is no camera or no tornado within reach.
    bool MakeEffectRequest(EffectRequest& out) const;
};
class DaylightManipulator_G : public ObjectGame_Z {};
class FlashScreenFxManipulator_G : public ManipulatorDraw_Z {};
class FakeShadows_G : public ManipulatorSceneDraw_Z {
public:
    DynArray_Z<Handle_Z, 32> shadows;
};
class InGameFX_G : public ManipulatorSceneDraw_Z {};
