#pragma once

#include "engine/anim/VehicleRig.h"

#include <optional>

class Skel_Z;
struct RigLineTokens;

/// Builds a dynamic part from a root-bone "V:DYN:" line (token 0 "V:DYN:" and the name, token 1
/// the node name, the options after). Limbs and limit boxes are looked up in the skeleton's
/// named points and boxes. Nothing when the part would neither move nor dangle, or when a
/// box-limited part does not have exactly two limbs.
std::optional<RigDynamicPart> ReadRigDynamicPart(Skel_Z& skel, const RigLineTokens& line);
