#pragma once

#include <string>

/// animtool rig: the skeleton of a skeleton text (SkelText.h) with the user defines and library
/// meshes of a rig text (the skeleton text's own rig lines are user defines too), its rig built for levels of detail 0 and 1 and listed. The rig text:
///
///     meshes NAME...      objects of the vehicle's library (link and wheel meshes)
///     define NAME         the lines that follow, up to a line "end", are the user define NAME
///
/// Output goes to out, ">?" lines to error; the result is the exit code (0 on success).
int DumpRigFiles(const std::string& skeletonPath, const std::string& rigPath, std::string& out, std::string& error);
