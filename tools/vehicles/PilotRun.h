#pragma once

#include "tools/vehicles/PilotScript.h"

#include <string>

/// Runs a pilot figure of the skeleton text (tools/payloads/SkelText.h) over the script's vehicle
/// states, as the vehicle's display agent does each frame: prints the figure's IK chains, then a
/// line per frame with the state, the forced reaction, the three tracks with their reactions and
/// weights and each limb's distance to its marker. False with error when the skeleton does not
/// read or lacks the pilot's bones.
bool RunPilotScript(const std::string& skeletonText, const PilotScript& script, std::string& out, std::string& error);
