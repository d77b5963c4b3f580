#pragma once

#include <cstddef>

/// Replaces, in place, the "STR_" symbols that the game knows in a text that the text bank is
/// about to store; text holds capacity bytes. The engine knows no symbol yet, so the text stays
/// as it is until the game's symbols come.
void ExpandTextSymbols(char* text, size_t capacity);
