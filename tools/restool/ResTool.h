#pragma once

#include <string>
#include <vector>

/// The resource tool: loads a big file with the engine's and the PC's class registrations on the
/// null renderer and shows what its objects hold.
///   restool dump FILE [OBJECT] [--restream]
///       each object's class and name and the counts of its lists (meshes and mesh data in
///       full); --restream prints them again after Minimize, a second read of each payload,
///       Relink and PostLink
///   restool draw FILE NODE [--distance D] [--opacity A] [--context-flags F] [--mode M]
///                [--camera X Y Z] [--viewport W H]
///       draws the node (or an object on a node at the identity, moved D along +z) seen from a
///       camera at the origin (or at X Y Z) looking along +z, and prints every packet (type,
///       registers) and record (kind, state, distance, material, chain)
///   restool --help | -h
/// Returns the process exit code: 0, 1 for a file or object that cannot be read, 2 for a wrong
/// command line.
int RunResTool(const std::vector<std::string>& words, std::string& out, std::string& error);
