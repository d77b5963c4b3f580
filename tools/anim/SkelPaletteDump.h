#pragma once

#include <string>
#include <vector>

/// "animtool palette SKELETON.txt [ANIMATION.txt SECONDS]": the PC skeleton of the text, in its
/// bind pose or posed by the animation played from time 0 for SECONDS, fills its palette for two
/// frames (packet frame 0, then 1); every palette slot is printed with its bone and both halves
/// (six rows: the skinning matrix's three columns, then the normal matrix's). Output to out,
/// ">?" lines to error; the exit code.
int DumpSkelPaletteFile(const std::vector<std::string>& words, std::string& out, std::string& error);
