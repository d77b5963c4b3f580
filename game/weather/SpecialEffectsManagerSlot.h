#pragma once

#include "engine/kernel/Handle_Z.h"

class FXParticlesDraw_G;
class SpecialEffectsManager_G;
struct SpecialEffectsRibbonTrail_G;

// How the effects reach the one effects manager: the game module puts the handle of the manager it
// created here and clears it when the manager goes. Main thread.

void SetSpecialEffectsManagerHandle(Handle_Z manager);
/// The manager, resolved at each call; null when there is none.
SpecialEffectsManager_G* GetSpecialEffectsManager();

/// The particle drawer's handle, put here by the game module beside the manager's.
void SetParticlesDrawHandle(Handle_Z drawer);
/// The particle drawer, resolved at each call; null when there is none.
FXParticlesDraw_G* GetParticlesDraw();

/// The manager operations of the same names; nothing (false) without a manager.
bool RegisterGeometry(SpecialEffectsRibbonTrail_G& record);
void UnregisterGeometry(SpecialEffectsRibbonTrail_G& record);
