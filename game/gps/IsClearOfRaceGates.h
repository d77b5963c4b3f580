#pragma once

#include "engine/maths/Sphere.h"

class Game_Z;

/// Whether the race start, finish and checkpoint markers of game leave room for the sphere (the
/// decor keeps its plants and meshes off them). The race markers are not registered yet, so
/// every sphere is clear.
inline bool IsClearOfRaceGates(const Game_Z&, const Sphere&)
{
    return true;
}
