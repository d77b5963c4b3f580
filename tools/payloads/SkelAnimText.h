#pragma once

#include "engine/anim/Animation_Z.h"

#include <string>
#include <string_view>

/// A skeletal animation described as text, one keyword line each ("//" starts a comment); a
/// track's keys follow its track line in increasing time and land in the shared pools:
///
///     animation NAME
///     duration SECONDS | blend SCALE | flags WORD
///     bone NAME [keep FLAGS]          a bone track (keep: 1 position, 2 rotation, 4 scale)
///       position T x y z              fixed-point position key
///       rotation T x y z w            a quaternion, packed as rotation keys store it
///       euler T x y z                 angles in radians (used without rotation keys)
///       scale T x y z
///       event T CODE [A B C D]        see AnimEventText.h
///     part NAME                       a part track: key T v (0 hides the part)
///     morph NAME                      a morph track: key T v
///       key T v
struct SkelAnimText {
    std::string name;
    Animation_Z::Payload payload;

    /// False with error naming the line; out is then left as it was.
    static bool Parse(std::string_view text, SkelAnimText& out, std::string& error);
};
