#pragma once

#include <string>
#include <vector>

/// The vehicle tool's commands ("params ...", "drive ..."): the words after the program name in,
/// the exit code out (0 done, 2 refused), answers to out and ">?" lines to err.
int RunVehicleTool(const std::vector<std::string>& args, std::string& out, std::string& err);

extern const char* const kVehicleToolUsage;
