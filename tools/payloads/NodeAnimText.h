#pragma once

#include "engine/world/AnimFrame_Z.h"

#include <string>
#include <string_view>

/// A node animation described as text, one keyword line each ("//" starts a comment); keys of a
/// track come in increasing time:
///
///     nodeanim NAME                        the animation's name
///     target NODE                          the node it drives
///     duration SECONDS
///     flags WORD                           NodeAnimFlags (0x47: plays and loops from the start)
///     position T x y z [in x y z out x y z]
///     rotation T x y z w                   a quaternion, packed as rotation keys store it
///     vector T x y z                       the scale's first component (a fog's extra vector)
///     fraction T f                         path fraction
///     colour T r g b | colour2 T r g b
///     hold TRACK                           position, vector, fraction, colour or colour2 hold
///     event T CODE [A B C D]               see AnimEventText.h
///     path SPLINENODE lockx locky lockz lookahead orient
///     link T ANIMATION start|stop|pause
///     time T | delay T | previous T        the stored play state
struct NodeAnimText {
    std::string name;
    AnimFrame_Z::Payload payload;

    /// False with error naming the line; out is then left as it was.
    static bool Parse(std::string_view text, NodeAnimText& out, std::string& error);
};
