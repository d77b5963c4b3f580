#pragma once

#include "engine/anim/SkelLoad_Z.h"

#include <string>
#include <string_view>
#include <vector>

/// A skeleton described as text, one keyword line each ("//" starts a comment):
///
///     skeleton NAME                           the skeleton's name
///     flags <u32>                             the resource flags word (default 0x800)
///     bounds cx cy cz r                       stored bounding sphere (default 0 0 0 1)
///     bone NAME PARENT px py pz [rot x y z w] [scale x y z] [define NAME]
///                                             PARENT is an earlier bone or "-" for the root;
///                                             rot is a quaternion, define a user-define object
///     material NAME                           a material object of the skeleton
///     part NAME BONE...                       a part object and the bones it uses
///     morph NAME                              a morph weight
///     sphereA BONE cx cy cz r mask [NAME]     a collision sphere (list A)
///     sphereB BONE cx cy cz r mask [NAME]     a named point or sphere (list B)
///     box BONE cx cy cz hx hy hz mask [NAME]  an axis-aligned box in the bone's space
///     rig BONE WORD...                        a line of an earlier bone's user define (a vehicle's
///                                             rig lines, "V:WHEEL MESH" ...), its words joined by
///                                             one blank; the define is the one the bone's define
///                                             option names, else SKELETON_BONE (the skeleton line
///                                             must come first), which the bone then names
///
/// Bones are stored in line order; world matrices at export are composed from the parents.
struct SkelText {
    /// A user define that rig lines filled: its name and its lines, each ended by a line feed.
    struct Define {
        std::string name;
        std::string text;
    };

    std::string name;
    SkelPayload payload;
    /// In the order of their first rig line.
    std::vector<Define> defines;

    /// False with error set to the line number and what is wrong; out is then left as it was.
    static bool Parse(std::string_view text, SkelText& out, std::string& error);
};
