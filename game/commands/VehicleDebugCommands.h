#pragma once

#include <string>

class Console_Z;

/// Registers our aids for looking at the vehicles from outside: "VehicleSpawn mesh x z heading
/// [player]", "VehicleDump name", "VehiclePad n accel brake steer handbrake|off", "VehicleScript n
/// file|off", "VehicleTrace n file|off" and "VehicleLivery n field value" (n: the vehicle's number
/// in the vehicle list).
void RegisterVehicleDebugCommands(Console_Z& console);

/// The game log's vehicles section: per listed vehicle its model, rank, manager and view
/// distances, position, whether it has a physics body and its wheel count.
void AppendVehicleLog(std::string& text);
/// The vehicles' lights, pilot sway and blob shadows: a line per vehicle (light set, the four
/// named lights' intensities, the shown sway, the body shadow's fade, debris placed, the shadow
/// light's handle), then the shadow batch's quads (centre, width, length, alpha).
void AppendVehicleLooksLog(std::string& text);
/// What "VehicleDump" writes: per listed vehicle the log line's data, then body measures, mean
/// rest clearance, the liveries requested and applied, and per wheel its rest point, spin angle, compressions, water depth and
/// blended surface.
std::string VehicleDumpText();
