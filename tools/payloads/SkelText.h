#pragma once

#include "engine/anim/SkelLoad_Z.h"

#include <string>
#include <string_view>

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
///
/// Bones are stored in line order; world matrices at export are composed from the parents.
struct SkelText {
    std::string name;
    SkelPayload payload;

    /// False with error set to the line number and what is wrong; out is then left as it was.
    static bool Parse(std::string_view text, SkelText& out, std::string& error);
};
