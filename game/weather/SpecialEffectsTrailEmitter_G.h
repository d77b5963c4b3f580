#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "game/weather/SpecialEffectsBaseEmitter_G.h"

class SpecialEffectsRibbonTrail_G;

/// An emitter of wheel-track ribbons (least form): it owns its trail records, registers finished
/// ones as persistent geometry with the effects manager and draws the others through stream B.
/// The manager unregisters every record of a finished trail emitter before deleting it.
class SpecialEffectsTrailEmitter_G : public SpecialEffectsBaseEmitter_G {
public:
    ~SpecialEffectsTrailEmitter_G() override;
    void Update(float dt) override;
    void Draw(SpecialEffectsManager_G& manager) override;

    DynArray_Z<SpecialEffectsRibbonTrail_G*, 8> trails;   ///< owned
    int32_t fxMaterial = 15;
};
