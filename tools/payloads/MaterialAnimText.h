#pragma once

#include "engine/scene/MaterialAnim_Z.h"

#include <string>
#include <string_view>

/// A material animation described as text, one keyword line each ("//" starts a comment); keys
/// of a track come in increasing time:
///
///     materialanim NAME
///     material NAME                   the material animated
///     length SECONDS | flags WORD     play flags (2 play once, 4 no restart, 8 auto-start...)
///     offset T u v | scale T u v      texture offset and scale
///     rotation T angle | opacity T v
///     colour T r g b | colour2 T r g b
///     params1 T a b c d | params2 T a b c d
///     mode T value | render T value   step keys of the first flag word and the render flags
///     bitmap T NAME                   step key of the first layer's bitmap
///     hold TRACK                      offset, scale, rotation, colour, colour2, opacity,
///                                     params1 or params2 holds its keys
struct MaterialAnimText {
    std::string name;
    MaterialAnim_Z::Payload payload;

    /// False with error naming the line; out is then left as it was.
    static bool Parse(std::string_view text, MaterialAnimText& out, std::string& error);
};
