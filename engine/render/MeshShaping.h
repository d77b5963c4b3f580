#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/render/BuildMesh.h"

#include <cstdint>

/// Procedural geometry on full build meshes: taking vertices and quads, the noise-displaced box
/// that seeds every generated rock, one bulging subdivision step and a renumbering copy.

/// A slot at the front of the vertex pool, zeroed; 0 when the pool is at its cap.
uint16_t TakeMeshVertex(BuildMesh& mesh);
/// A slot at the front of the triangle pool with its three indices 0; 0 at the cap.
uint16_t TakeMeshTriangle(BuildMesh& mesh);
/// Adds the triangles (q0, q1, q2) and (q0, q3, q1).
void AddMeshQuad(BuildMesh& mesh, uint16_t q0, uint16_t q1, uint16_t q2, uint16_t q3);

/// A rock corner: centre + offset direction x ((noise + 1) x 0.33 + 0.33) x offset length, the
/// noise read at centre + offset; normal along the offset; texture coordinates projected from
/// above. colour holds r, g, b, a in [0, 1].
uint16_t AddRockVertex(BuildMesh& mesh, const Vec3f& centre, const Vec3f& offset, const uint8_t* noiseTable,
                       const float* colour);

/// Eight corners at centre +/- A +/- B +/- C and the faces whose bit is set in faceMask
/// (1 +B, 2 -B, 16 +C, 32 -C, 4 +A, 8 -A), two triangles each.
void BuildRockBox(BuildMesh& mesh, const Vec3f& a, const Vec3f& b, const Vec3f& c, const Vec3f& centre,
                  const uint8_t* noiseTable, const float* colour, uint32_t faceMask);

/// Splits every triangle of source into four in destination, lifting each edge midpoint along the
/// sum of its ends' normals by a tenth of the edge length; vertices at the same place are shared.
void SubdivideMesh(BuildMesh& destination, const BuildMesh& source);

/// Appends copies of the source's vertices and triangles to destination, renumbered. Source
/// vertex slots must be below 2,000; a triangle naming a slot beyond is not copied.
void CopyBuildMesh(const BuildMesh& source, BuildMesh& destination);
