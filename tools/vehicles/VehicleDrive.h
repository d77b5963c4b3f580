#pragma once

#include "tools/vehicles/VehicleDriveScript.h"
#include "tools/vehicles/VehicleParamText.h"
#include "tools/vehicles/VehicleTargetPath.h"

#include <string>
#include <vector>

/// Drives the script's vehicles (texts[i] is the parameter text of vehicle i) in a physics world
/// of its floors, blocks, water and generated world (null: none) and answers the CSV trace: a
/// header, then one row per vehicle after every world update. The player's vehicle reads its
/// controls through the vehicle services as the game's does; the others through their pad, or,
/// for a followed vehicle (paths[i] of script.follows[i]), through the remote pad toward the
/// path's pose of the moment, handed over by MoveTo and SetVelocities before every update.
class GenWorldTerrain_Z;
std::string RunVehicleDrive(const VehicleDriveScript& script, const std::vector<VehicleParamText>& texts,
                            GenWorldTerrain_Z* terrain, const std::vector<VehicleTargetPath>& paths = {});
