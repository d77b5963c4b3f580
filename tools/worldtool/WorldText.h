#pragma once

#include "tools/worldtool/TerrainText.h"
#include "worldgen/terrain/GenWorldPayload.h"

#include <string>

/// The text of a generated world: a terrain text (its "seed" and "slot" lines) plus the lines
/// below, one keyword line each, '#' starts a comment, numbers in the "C" form. Names become
/// name keys; a slot's noise object is named by its file name as written.
///   parent NAME | decor NAME | roads NAME      the nodes and resources the world links to
///   material NAME...  | resource NAME...       material slots (at most 40) and draw resources ("-":
///                                              an empty slot)
///   layer NAME VALUE [OBJECT...]               an object layer ("TREES", "BUSHES", ...)
///   flat OBJECT X Z RADIUS SHAPE [ellipse] [height Y] [ground DIRT NOISE DUNE GRASS]
///                                              a flat area, axes along x and z, its core brought to
///                                              height Y (0 without it); its ground's dirt share,
///                                              grass noise weight, dune add and grass add (1 1 0 0)
///   blocker X Y Z HX HY HZ                     an axis-aligned blocker box
///   poi KIND X Y Z                             a point of interest
///   point X Z | edge A B | zone NAME EDGE...   map-zone corners, edges and zones (0-based)
struct WorldText {
    TerrainText terrain;
    GenWorldPayload payload;

    /// False with "line N: what" in error; out is then unchanged.
    static bool Parse(const std::string& text, WorldText& out, std::string& error);
};
