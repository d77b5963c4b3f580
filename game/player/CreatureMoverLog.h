#pragma once

#include <string>

class Game_Z;

/// One line per creature mover in the game's object lists: its class, position, velocity
/// estimate, proximity level, action state and contact volume (for "WriteGameLog").
void AppendCreatureMovers(std::string& text, const Game_Z& game);

/// One line per creature of the creature list: its kind, position, behaviour state, requested
/// state, command and request word; an enemy adds its sight, move reference and throws.
void AppendCreatureStates(std::string& text);
