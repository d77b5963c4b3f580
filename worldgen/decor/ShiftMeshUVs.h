#pragma once

#include "engine/render/BuildMesh.h"

/// Scales the fine (uv0) and coarse (uv1) texture coordinates of every used vertex of mesh, then
/// takes floor of the least u (and v) over both off every u (v), so that the coordinates stay
/// small whatever the cell's place in the world (the packed formats hold them in 16 bits).
void ShiftMeshUVs(BuildMesh& mesh, float scale);
/// Divides them by the scale again, for a pool that is used anew.
void UnscaleMeshUVs(BuildMesh& mesh, float scale);
