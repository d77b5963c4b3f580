#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/play/ObjectGame_Z.h"
#include "engine/physics/LodMove_Z.h"
#include "engine/scene/ManipulatorDraw_Z.h"
#include "engine/scene/ManipulatorSceneDraw_Z.h"
#include "game/agents/GameParticleMgr_G.h"
#include "game/weather/FXParticlesDraw_G.h"
#include "game/weather/IT_TornadoPathMove.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/TornadoManipulator_G.h"
#include "game/weather/WeatherManager_G.h"

#include <vector>

// The weather's and the effects' movers, managers and draw passes in their least form: their
// base and the defaults their creators set. Created by the class manager; main thread.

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
/// The blob shadows' batch: every frame the vehicles queue their shadow quads here for the HUD's
/// drawing. A quad queued on a new frame (gData.frameCounter) starts the batch afresh, so the
/// batch holds the quads of the last frame that queued any.
class FakeShadows_G : public ManipulatorSceneDraw_Z {
public:
    /// A quad lying across its normal at centre (already lifted 0.01 along the normal), width
    /// across direction, length along it.
    struct ShadowQuad {
        Vec3f normal;
        Vec3f centre;
        float width = 0.0f;
        float length = 0.0f;
        Vec3f direction;
        float alpha = 0.0f;
    };
    /// Queues a quad at c + 0.01 n; nothing while the shadow switch is off.
    void AddShadow(const Vec3f& n, const Vec3f& c, float w, float l, const Vec3f& d, float a);
    /// Empties the batch.
    void ClearShadows() { quads.clear(); }

    DynArray_Z<Handle_Z, 32> shadows;
    std::vector<ShadowQuad> quads;
    uint32_t batchFrame = 0;
    /// The game module's shadow switch.
    uint8_t enabled = 1;
};
class InGameFX_G : public ManipulatorSceneDraw_Z {};
