#pragma once

#include "engine/maths/Sphere.h"

class Game_Z;

/// Whether the discovery points and pick-ups that game shows on the map leave room for the sphere
/// (the decor keeps its plants and meshes off them). They are not registered yet, so every sphere
/// is clear.
inline bool IsClearOfPoints(const Game_Z&, const Sphere&)
{
    return true;
}
