#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The manifest's "flare", "rotshape" and "rotshapedata" lines, each filling one object from one
/// line of words (numbers in C notation, names turned into name keys):
///     flare [off] [occluder] element R G B A SIZE AXIS LINKED [uv U0 V0 U1 V1 U2 V2 U3 V3] ...
///         a Flare_Z's key part (object type 19, in the display grid but not the collision grid)
///         and chunk: enabled unless "off", object flag 0x400000 with "occluder"; each element its colour, size, position along the axis, the
///         object whose material it takes and its corner texture coordinates (default 1 0 0 0 1 1 0 1)
///     rotshape [animated] [nearfade F] [variant N] material NAME... point X Y Z INDEX
///              [key NAME] [frame AX AY AZ BX BY BZ] ...
///         a RotShape_Z's key part (object type 4, flag 2 with "animated") and chunk: the materials,
///         then per point its position, its material index, with "animated" its animation key and
///         its two frame vectors (default 1 0 0 and 0 1 0)
///     rotshapedata [flags F] entry VALUE W0 W1 W2 W3 W4 W5 W6 ...
///         a RotShapeData_Z's chunk: its flags (default 1) and entries of a 16-bit value and seven words
/// False with what set when the line is wrong; key and payload are then unchanged.
bool AppendFlareDirective(const std::vector<std::string>& words, const std::string& objectName,
                          std::vector<uint8_t>& key, std::vector<uint8_t>& payload, std::string& what);
