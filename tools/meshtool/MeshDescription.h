#pragma once

#include "engine/render/BuildMesh.h"

#include <string>

/// The text form of a full build mesh, one record a line ("#" starts a comment):
///   v X Y Z [n=X,Y,Z,W] [a1=X,Y,Z,W] [a2=X,Y,Z,W] [uv0=U,V] [uv1=U,V] [p=P0,...] [c=0xAARRGGBB] [c2=...]
///   t I0 I1 I2        (1-based numbers of the "v" lines)
/// Vertices take slots 1, 2, 3 ... in the order of their lines; triangles keep their line order
/// at the head of the mesh. A mesh of at most 4,095 vertices.
inline constexpr int kMaxDescribedVertices = 4095;

/// Reads text into an empty mesh. On a wrong line, error holds one ">?" line naming it, the mesh
/// is emptied and the result is false.
bool ReadMeshDescription(const std::string& text, BuildMesh& mesh, std::string& error);

/// The text form of a mesh, vertices head first, every field written; slots are renumbered in
/// that order.
std::string WriteMeshDescription(const BuildMesh& mesh);
