#pragma once

#include <string>

class Game_SoundMgr;
class SpecialEffectsManager_G;
class SpecialEffectsTank_G;

/// The class name of a weather tank kind and the number of shader registers it writes; null (0)
/// for a tank of another kind.
const char* FxTankClassName(const SpecialEffectsTank_G& tank, int& registers);

/// The report lines of the effects manager's weather tanks, each line starting with prefix:
///   "tank CLASS capacity N active N running N layer N material N", then per playing voice
///   " voice V slot S sound N volume X" (sounds may be null), then per register " cI x y z w".
/// Tanks of other kinds are left out. Main thread (it fills each tank's registers).
void AppendFxTankReport(std::string& out, const char* prefix, SpecialEffectsManager_G& effects, Game_SoundMgr* sounds);
