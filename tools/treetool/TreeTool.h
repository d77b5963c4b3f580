#pragma once

#include <string>
#include <vector>

inline constexpr int kTreeToolOk = 0;
inline constexpr int kTreeToolFailed = 1;
inline constexpr int kTreeToolUsage = 2;

/// Runs one treetool command (words[0] names it). Answers go to out; a wrong argument or file
/// gives one ">?" line in error and kTreeToolFailed; a missing or unknown command the usage in
/// error and kTreeToolUsage. Files are written through a temporary renamed into place.
///   write <text> <out>                       a tree description file from its text (TreeText.h)
///   stats <file>                             the statistics that loading computes: the triangles
///                                            at u = 0, 0.1, ..., 1 and the two largest extents
///                                            (loading has cleared the material of every kind with
///                                            a texture name, so those kinds count nothing there)
///   gen <file> <seed> <u> [sides] [out.obj]  one tree at the origin: triangles and vertices per
///                                            group, its extents, and the tree as an OBJ file
/// Descriptions are loaded as the game loads them, from their folder as data root; a kind whose
/// texture name cleared its material index gets a group per texture after the groups in use.
int RunTreeTool(const std::vector<std::string>& words, std::string& out, std::string& error);

const char* TreeToolUsage();
