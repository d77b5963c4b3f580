#pragma once

#include <string>

class SpecialEffectsManager_G;
struct FxSceneLine;

// The emitters of an effects scene that run as the game runs them:
//   flame LAYER MATERIAL X Y Z DX DY DZ LENGTH SIZE BOOST   an exhaust flame at (X, Y, Z) along
//                                                           (DX, DY, DZ) (the game's layer is 21)
//   track LAYER MATERIAL X Y Z SPEED TURN WIDTH             a tyre track laid from (X, Y, Z) by a
//                                                           wheel that moves SPEED a frame, first
//                                                           along x, turning TURN radians a frame
//                                                           about y (the game's layer is 27)
//   wheel X Y Z SPEED PUDDLE0 PUDDLE1 DEPTH                 a wheel emitter on earth that drives
//                                                           SPEED a frame along x from (X, Y, Z),
//                                                           in water DEPTH deep while its x lies
//                                                           within PUDDLE0 to PUDDLE1

/// Builds the line's emitter into the manager when it is a flame, a track or a wheel line; false
/// otherwise.
bool BuildFxSceneEmitter(const FxSceneLine& line, SpecialEffectsManager_G& manager);

/// The report lines of the scene's flames and tracks, in list order:
///   " flame N length L colour R G B" then per quad "  quad Q X Y Z X Y Z X Y Z X Y Z" (its corners);
///   " track N records R" then per record "  record I points P state S kept K opacity A".
void AppendFxSceneEmitters(std::string& out, const SpecialEffectsManager_G& manager);
