#pragma once

#include <string>

/// The game log's decor items: every registered breakable decor (where it stands, broken, its
/// pieces), sound decor (emitter and whether its loop plays), magnet (hold clock, released),
/// animated item (triggered) and breakable base (its countdown values, replacement, steps taken).
void AppendDecorItemLog(std::string& text);

/// The game log's breakables (where, lives, collectibles inside, broken, save index) and
/// collectibles (where, collected, ready, enabled, save index).
void AppendBreakableLog(std::string& text);
