#pragma once

#include <string>

struct FxStormScript;

/// Runs a tornado (sand false) or sand storm scene of fxtool: the script's camera, tornadoes and
/// storms through an effects manager, printing each update's fade state and alpha, funnel top,
/// rebuilds and ring radii, fragment alphas, debris box, wall opacities and distances, the fog
/// request and the records drawn. worldPath (may be empty) names a world text whose generated
/// ground the effects stand on, flat ground at 0 without one; glOut (may be empty) draws every
/// update on a headless OpenGL device and saves the last frame there. Returns fxtool's exit code:
/// kFxToolBadLine when the world cannot be read, kFxToolFailed when the device cannot be made,
/// each with one ">?" line in error.
int RunStormScene(const FxStormScript& script, bool sand, const std::string& worldPath, const std::string& glOut,
                   std::string& out, std::string& error);
