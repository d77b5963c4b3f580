#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FXParticlesDraw_G;
class SpecialEffectsManager_G;

/// One line of an effects scene: its keyword and its numbers (a console line keeps its text).
struct FxSceneLine {
    std::string keyword;
    std::vector<float> numbers;
    std::string text;
    int32_t lineNumber = 0;
};

/// A scene of test effects read from text, one item a line ("//" comments):
///   camera X Y Z                          the local player's camera position (the origin without)
///   viewports N                           views drawn each frame (1 to 4)
///   material U V W H                      the next effect material's texture rectangle (index 0, 1...)
///   emitter LAYER MATERIAL X Y Z COUNT    a sprite emitter of COUNT particles in a row along x
///   late LAYER MATERIAL X Y Z COUNT       the same in the late list
///   quads LAYER MATERIAL X Y Z COUNT      an emitter of COUNT free quads
///   ribbons LAYER MATERIAL X Y Z COUNT POINTS    an emitter of COUNT ribbons of POINTS points
///   tank KIND COUNT LAYER MATERIAL DEPTH  a tank drawn through the shared stream (kind 1 to 4)
///   owntank COUNT LAYER MATERIAL DEPTH    a tank that draws its own buffer
///   mesh INSTANCES                        an effect mesh with that many instances
///   projection LAYER MATERIAL COUNT       a screen projection of COUNT quads
///   trail VERTICES KEEP                   a wheel track; KEEP 1 registers it in the pages
///   console FRAME LINE...                 a console line run before that frame's update
///   param INDEX VALUE                     an entry of the parameter table (set before any tank)
///   snow COUNT AMOUNT                     the weather tanks, started with COUNT at that
///   rain COUNT AMOUNT                       intensity, FX material 0 when the scene has one;
///   splash COUNT AMOUNT                     a splash tank makes its own rain tank
///   thunder COUNT INTENSITY
///   cloudtop X Y Z HALF HEIGHT SPIN       a cloud-top deck drawn at (X, Y, Z)
///   particles MATERIAL X Y Z COUNT        COUNT particles handed to the particle drawer, 32 to a
///                                           batch, the batches 12 apart in rows of 16 from (X, Y, Z)
///                                           across x and along z; the drawer draws with the entry of
///                                           MATERIAL, copied into its table entry 47
///   clouds COUNT                          a cloud tank of COUNT clouds, 4096 at most (settings from "param"
///                                           lines 5201 to 5209), FX material 0 when the scene has one
///   lighting TYPE                         the renderer's lighting type (the game plays with 7,
///                                           whose programs include the snow's)
///   flame ... | track ...                 the game's flame and track emitters (FxSceneEmitters.h)
struct FxScene {
    std::vector<FxSceneLine> lines;

    /// False, with "line N: what" in error, at the first line it cannot take; the scene is then
    /// left as it was.
    bool Read(const std::string& text, std::string& error);
};

/// Builds the scene's effects into the manager, and its drawer particles into the drawer when
/// there is one (material handles are the caller's).
void BuildFxScene(const FxScene& scene, SpecialEffectsManager_G& manager, FXParticlesDraw_G* drawer = nullptr);
