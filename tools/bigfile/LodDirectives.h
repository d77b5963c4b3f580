#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The manifest's "lod" and "loddata" lines, each filling one object from one line of words
/// (numbers in C notation, names turned into name keys):
///     lod [data NAME] [bounds CX CY CZ R] [fade F] [flags F] [factors NEAR CULL DISTANCE]
///         [sphere X Y Z R MASK ID]... [box CX CY CZ HX HY HZ MASK ID]... [level NAME]...
///         [extra NAME] [animation KEY NAME]... [sound KEY NAME]... [attached NAME]
///         a Lod_Z's key part (object type 5, flags 0x001FFC70 unless given, the data's key, the
///         bounding sphere, default 0 0 0 1, and fade distance) and chunk: its collision spheres
///         and axis-aligned boxes (centre and half sizes) with their masks and ids (name keys),
///         the near-fade, cull and level-distance factors (default 0 0 1), its levels finest first,
///         its extra object, its animation and sound tables (present when an entry is given; KEY
///         a number) and its attached object
///     loddata [flags F] [level NAME|-]... [extra NAME]
///             [light X Y Z DX DY DZ W0 W1 WORD NAME [params P...]]
///         a LodData_Z's chunk (and its key part, the object's name key, when it has none yet):
///         its flags (default 0), one data object per level ("-" for none), its extra data and a
///         light record (position, direction, two words, the light's word, its name, at most 13
///         parameters, the rest 0)
/// False with what set when the line is wrong; key and payload are then unchanged.
bool AppendLodDirective(const std::vector<std::string>& words, const std::string& objectName,
                        std::vector<uint8_t>& key, std::vector<uint8_t>& payload, std::string& what);
