#pragma once

#include <string>
#include <vector>

class GenWorldContext;

/// The lines of the ground debug page at (x, z): the ground height, the query's shares (mask
/// 0x3605914: humidity, snow, grass, granite, road, final colours, material mix, sand, stones
/// and dune, with what they need), the soil shares as "Clay", "Chalk" and "Volcano", the named
/// ground fields, the forest density as "Forest", the four ground materials by name and the 18
/// driving-surface shares, each share as a whole percentage. The HUD draws them; context is the
/// world's second context, whose thread this runs on.
std::vector<std::string> GroundDebugPageLines(GenWorldContext& context, float x, float z);
