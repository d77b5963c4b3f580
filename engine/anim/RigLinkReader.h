#pragma once

#include "engine/anim/RigLineTokens.h"
#include "engine/anim/VehicleRig.h"

#include <string_view>

class RigLibrary;
class Skel_Z;

/// A link read from a bone line, before its mesh ends are resolved and its mesh cloned.
struct RigPendingLink {
    RigLink link;
    /// Name key of the link mesh; 0 for none.
    NameKey_Z meshKey = 0;
    bool endAResolved = true;
    bool endBResolved = true;
    bool wheelResolved = true;
};

/// What one bone line gives at one level of detail.
struct RigBoneLine {
    enum class Kind { None, Unknown, Dropped, Link, OtherLink, Wheel };
    Kind kind = Kind::None;
    RigPendingLink pending;
    int32_t wheelIndex = -1;
    NameKey_Z wheelMeshKey = 0;
};

/// Reads one line of a bone's user define for level of detail level: the level filter, the
/// option tokens, then the keyword. Lines that are not rig link lines, or serve another level,
/// give Kind::None; a "V:" keyword that is no rig keyword gives Kind::Unknown; rig lines that
/// cannot be used give Kind::Dropped.
RigBoneLine ReadRigBoneLine(Skel_Z& skel, const RigLibrary* library, BoneNode_Z& bone, RigLineTokens line,
                            int32_t level);
