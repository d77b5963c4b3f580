#pragma once

#include "tools/player/CreatureScene.h"

#include <string>

/// Runs the scene's creatures in a small game (its boxes in the world's collision grid, its
/// volumes as trigger volumes) and answers the CSV trace: a header, then one row per creature after
/// every frame. Each creature's controls come from the scene's timed lines through a scripted
/// filler; in place of the creature states, which come later, a walking stand-in commands the
/// velocity and the wanted facing from direction A and switches to action N + 1 when slot N is
/// pressed.
std::string RunCreatureScene(const CreatureScene& scene);
