#pragma once

#include <string>
#include <vector>

/// The animtool commands (words after the program name):
///
///     build SKELETON.txt OUT.DPC   a big file holding the skeleton of the text (SkelText.h), or
///                                  its node, skeletal or material animation, or cut-scene
///     payload TEXT OUT             only the payload bytes of that object
///     script SCRIPT [RTC OUT]      the cut-scene script compiled, one "code a c d" line a record;
///                                  with a cut-scene text RTC, OUT is that text with the records
///                                  as its global events at time 0
///     dump FILE.DPC                every skeleton of the big file, read, linked and listed:
///                                  bones by slot with flags and world matrix, parts, materials,
///                                  morphs and shapes
///     palette SKEL.txt [ANIM.txt SECONDS]
///                                  the PC skeleton's palette, both halves, in its bind pose or
///                                  posed by the animation at that time (SkelPaletteDump.h)
///     rig SKEL.txt RIG.txt         the vehicle rig built from the skeleton text and the rig
///                                  text's user defines and library meshes (RigDump.h)
///     --help                       this text
///
/// Output goes to out, ">?" lines to error; the result is the exit code (0 on success).
int RunAnimTool(const std::vector<std::string>& words, std::string& out, std::string& error);
