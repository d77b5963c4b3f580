/*
 * Owns a list of ribbon trails, does no work per update, passes the whole list to the manager in
 * one call to draw, and deletes the trails on destruction.
 */
#include "game/weather/SpecialEffectsTrailEmitter_G.h"

#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsRibbonTrail_G.h"

SpecialEffectsTrailEmitter_G::~SpecialEffectsTrailEmitter_G()
{
    for (SpecialEffectsRibbonTrail_G* trail : trails)
        delete trail;
}

void SpecialEffectsTrailEmitter_G::Update(float) {}

void SpecialEffectsTrailEmitter_G::Draw(SpecialEffectsManager_G& manager)
{
    manager.AppendRibbonTrails(trails.GetArray(), static_cast<int32_t>(trails.GetCount()), drawLayer, fxMaterial);
}
