#pragma once

#include <string>
#include <vector>

/// "animtool sample NODEANIM.txt T...": the node animation of the text evaluated onto a node of
/// its own at each time, the node's position, rotation and scale and the colours printed per
/// time. Output to out, ">?" lines to error; the exit code.
int SampleNodeAnimFile(const std::vector<std::string>& words, std::string& out, std::string& error);
