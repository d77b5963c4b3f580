#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The manifest's "mesh" line, which fills a Mesh_Z object's key part and payload with one
/// textured shape drawn as one indexed triangle list in the plain mesh layout (36-byte vertices:
/// position, vertex colour, packed normal, two texture coordinate pairs):
///     mesh box SX SY SZ [uv U V] material MAT [texture BITMAP] [collide [ground N]]
///         a box SX wide (x), SY high (y) and SZ deep (z), standing on its object's origin: x and z
///         from -S/2 to S/2, y from 0 to SY; each face takes the texture coordinates 0 to U, 0 to V
///     mesh grid SX SZ COLUMNS ROWS [uv U V] material MAT [texture BITMAP] [collide [ground N]]
///         a flat grid facing up, SX by SZ centred on the origin, of COLUMNS x ROWS cells (at most
///         255 a side); the texture coordinates run 0 to U over x and 0 to V over z
///     mesh tree H R SIDES CARDS LX LY [uv U V] material MAT [texture BITMAP]
///         a decor tree H high standing on its origin: a trunk prism of SIDES faces (0 to 32; 0 for
///         none) of radius R up to 0.6 H, and CARDS leaf cards (1 to 64) round the crown from
///         0.4 H to H, 0.6 H wide, facing out; the cards' vertices carry the leaf size (LX, LY) as
///         their second texture coordinates (the trunk's 0), as the decor's species read them.
///         Its triangles: 2 (SIDES + CARDS); one card and no trunk make a two-triangle impostor.
/// MAT is the material of every triangle (the mesh's one material, and among its references);
/// BITMAP, when given, is the material's texture, kept among the references so that it comes and
/// goes with the mesh. Sizes are above 0; uv defaults to 1 1. The key part gets the bounding
/// sphere and box of the shape and the usual mesh flags. A last word "collide" is always the
/// switch, never a material or bitmap name. Without it the mesh has no collision shapes; with it,
/// one collision box (mask 0x80, which the physics world gathers as static ground): the box
/// itself, or under a grid a slab 1 deep whose top face is the grid (a grid's triangles cannot be
/// collision triangles: those name packed points, which reach only 32 units from the mesh's
/// origin). "collide ground N" (N 1 to 3) gives that box the ground bits N << 24 instead of 0x80:
/// a surface on which the ground props of kind N grow and which the physics world does not gather.
/// False with what set when the line is wrong; key and payload are then unchanged.
bool AppendMeshDirective(const std::vector<std::string>& words, const std::string& objectName,
                         std::vector<uint8_t>& key, std::vector<uint8_t>& payload, std::string& what);
