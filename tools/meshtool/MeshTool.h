#pragma once

#include <string>
#include <vector>

inline constexpr int kMeshToolOk = 0;
inline constexpr int kMeshToolFailed = 2;

/// Runs one meshtool command (words[0] names it). Answers go to out; a wrong command, argument or
/// file gives one ">?" line in error (with the usage for a missing or unknown command) and
/// kMeshToolFailed, out left empty.
///   pack FILE FORMAT [optimise]   packs the text mesh in FILE: stride, counts, each packed
///                                 vertex as hex bytes, then the triangles' indices
///   stride FORMAT                 the stride of a format code
///   rock SUBDIVISIONS [SEED]      a rock (box of mask 63, then 0 to 3 subdivision steps) as a
///                                 text mesh that "pack" reads back
///   draw FILE OUT.tga             the text mesh packed in format 42, drawn by the OpenGL back end
///                                 on a headless context and written as a 256 x 256 TGA image
int RunMeshTool(const std::vector<std::string>& words, std::string& out, std::string& error);

const char* MeshToolUsage();
