#pragma once

#include "game/ai/AIStaticBoxes.h"

#include <vector>

class MVehicle_G;

/// The boxes of a vehicle's collision volumes, which the drivers avoid: the boxes of the object
/// of its physics node (as its catalogue entry names it), carried to the vehicle's position and
/// orientation, each with its flag word; appended to out. Nothing for a vehicle without one.
void AppendVehicleBoxes(const MVehicle_G& vehicle, std::vector<AIStaticBox>& out);
