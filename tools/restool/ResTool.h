#pragma once

#include "engine/maths/Vec3f.h"

#include <string>
#include <vector>

struct EnvironmentBox;
struct EnvironmentSphere;
struct EnvironmentTriangle;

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
///   restool cast|sweep|contacts|triangles|boxes|spheres|curvepoint FILE NODE NUMBERS...
///                [--include HIGH:LOW] [--exclude HIGH:LOW]
///       runs one collision query on the node (or an object on a node at the identity) and
///       prints what it recorded (ResToolQueries.h)
///   restool tessellate FILE SURFACE PATCH LEVEL
///       the vertices of a surface's patch tessellated at level 1 to 8, one a line, row after row:
///       position, the normal bytes (z, y, x), both texture pairs and the colour word
///   restool graph FILE GRAPH LEVEL search|nearest|cells ...
///       one query on a level of a graph of the file (ResToolGraph.h)
///   restool watermap [--time T] [--amplitude A] [--speed S] [--slope K]
///       the 81 vertices of a water height map at clock T (speed S, default 1; amplitude and
///       slope scale default 1), one a line: row, column, normal and height
///   restool lod FILE NODE DISTANCE...
///       for each distance of a camera from the node (or from a level-of-detail object at the
///       identity) on its -z side: the wanted level, the chosen level (-1 for none) and the opacity
///   restool --help | -h
/// Returns the process exit code: 0, 1 for a file or object that cannot be read, 2 for a wrong
/// command line.
int RunResTool(const std::vector<std::string>& words, std::string& out, std::string& error);

/// The collision shapes of an object of a big file (a mesh, or a node's object) placed at
/// position, as the physics world gathers them: every triangle, box and sphere whatever its mask.
/// False with error when the file or the object cannot be read.
bool ReadCollisionShapes(const std::string& path, const std::string& object, const Vec3f& position,
                         std::vector<EnvironmentTriangle>& triangles, std::vector<EnvironmentBox>& boxes,
                         std::vector<EnvironmentSphere>& spheres, std::string& error);
