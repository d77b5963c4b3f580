/*
 * Turns one tokenised line attached to a bone into a RigBoneLine that says whether the line gives
 * a link, a wheel mesh or nothing usable. ReadRigBoneLine sets aside foreign lines, takes out the
 * level token, handles the wheel keyword itself and passes the rest to the option reader and then
 * the keyword reader, which fill the same pending link. That order matters, because a headlight
 * index set by the options later lets a link go without a mesh. Bone names are looked up in the
 * skeleton at once, while mesh names are kept as keys with their resolved flag cleared.
 */
#include "engine/anim/RigLinkReader.h"

#include "engine/anim/RigLibrary.h"
#include "engine/anim/Skel_Z.h"

#include <string>

namespace {

NameKey_Z RigKeyOf(std::string_view text)
{
    // A view cut out of a token need not end in a null character, so the text is copied before
    // c_str() is taken.
    return NameKeyOf(std::string(text).c_str());
}

/// Removes the level token; whether the line serves the level (without one: level 0 only).
bool TakeRigLevelFilter(RigLineTokens& line, int32_t level)
{
    // The scan starts after the keyword, and the first token with the prefix decides; a second one
    // would stay in the line.
    for (size_t i = 1; i < line.Count(); ++i) {
        if (!RigTokenStartsWith(line[i], "LOD"))
            continue;
        // Digits count from 1 while levels count from 0: "LOD13" serves levels 0 and 2. A level
        // outside 0 to 8 has no digit and is not served.
        const bool serves = level >= 0 && level < 9 && line[i].find(static_cast<char>('1' + level)) != std::string::npos;
        // The keyword readers take their operands at fixed indexes, so the token has to go
        // wherever it stood. The answer is worked out first because line[i] changes here.
        line.Remove(i);
        return serves;
    }
    return level == 0;
}

// Tokens that match no option are passed over, since the scan also meets operands such as the mesh
// name. A DYN: or LIGHT: name that the rig does not list leaves the link's index as it was.
void ReadRigLinkOptions(const VehicleRig& rig, const RigLineTokens& line, RigLink& link)
{
    for (size_t i = 2; i < line.Count(); ++i) {
        const std::string& token = line[i];
        // The axis test below reads token[3], so shorter tokens are left out first.
        if (token.size() < 4)
            continue;
        if (RigTokenStartsWith(token, "AXE") && token[3] == 'Z') {
            link.axis = {0.0f, 0.0f, 1.0f};
        } else if (RigTokenStartsWith(token, "DYN:")) {
            // The key covers the whole token, prefix included, so it matches a part whose nameKey
            // was made from the same prefixed text.
            const NameKey_Z key = NameKeyOf(token.c_str());
            for (size_t p = 0; p < rig.dynamicParts.size(); ++p)
                if (rig.dynamicParts[p].nameKey == key) {
                    link.dynamicPart = static_cast<int32_t>(p);
                    break;
                }
        } else if (RigTokenStartsWith(token, "LIGHT:")) {
            const NameKey_Z key = NameKeyOf(token.c_str());
            for (size_t h = 0; h < rig.headlights.size(); ++h)
                if (rig.headlights[h].nameKey == key) {
                    link.headlight = static_cast<int32_t>(h);
                    break;
                }
        }
    }
}

/// A mesh end written as a mesh name, or mesh name "+" node name ("LOCAL_LINK" by default).
void ReadRigMeshEnd(std::string_view text, RigLinkEnd& end, bool& resolved)
{
    const size_t plus = text.find('+');
    // Without a plus, substr(0, npos) takes the whole text. Until the end is resolved, mesh
    // carries the bits of a name key and can read as negative; the cleared flag tells the two uses
    // apart. "BODY+HOOK" gives the keys of BODY and HOOK.
    end.mesh = static_cast<int32_t>(RigKeyOf(text.substr(0, plus)));
    end.nodeKey = plus == std::string_view::npos ? NameKeyOf("LOCAL_LINK") : RigKeyOf(text.substr(plus + 1));
    resolved = false;
}

bool SetRigBoneEnd(Skel_Z& skel, std::string_view name, RigLinkEnd& end)
{
    // The end is written even when no bone has that name; the false result tells the caller to
    // give the line up.
    end.bone = skel.FindBoneByKey(RigKeyOf(name));
    end.wheelIndex = skel.WheelIndexOfBone(end.bone);
    return end.bone != nullptr;
}

void SetRigOwnerEnd(Skel_Z& skel, BoneNode_Z& bone, RigLinkEnd& end)
{
    end.bone = &bone;
    end.wheelIndex = skel.WheelIndexOfBone(&bone);
}

/// The link mesh of token index i: present in the library, or (when allowed) absent for a
/// headlight link.
bool TakeRigLinkMesh(const RigLibrary* library, const RigLineTokens& line, size_t i, bool headlightAllowed,
                     RigPendingLink& pending)
{
    // A null library counts as a mesh that was not found, and meshKey then stays 0 even when the
    // link is accepted.
    const NameKey_Z key = NameKeyOf(line[i].c_str());
    if (library && library->HasObject(key, RigLibrary::kAnyType)) {
        pending.meshKey = key;
        return true;
    }
    return headlightAllowed && pending.link.headlight >= 0;
}

// The kind is set before the operands are checked, so false with a kind other than Unknown means a
// known keyword with unusable operands.
bool ReadRigLinkKeyword(Skel_Z& skel, const RigLibrary* library, BoneNode_Z& bone, const RigLineTokens& line,
                        RigBoneLine& out)
{
    RigPendingLink& pending = out.pending;
    RigLink& link = pending.link;
    const std::string& keyword = line[0];
    const size_t count = line.Count();
    if (keyword == "V:LINK") {
        out.kind = RigBoneLine::Kind::Link;
        if (count < 3 || !SetRigBoneEnd(skel, line[1], link.endA))
            return false;
        SetRigOwnerEnd(skel, bone, link.endB);
        return TakeRigLinkMesh(library, line, 2, true, pending);
    }
    out.kind = RigBoneLine::Kind::OtherLink;
    if (keyword == "V:LINKB" || keyword == "V:LINKM") {
        if (count < 3)
            return false;
        // The two keywords mirror each other: V:LINKB puts the mesh at end A and the owner bone at
        // end B, V:LINKM the reverse.
        const bool meshFirst = keyword == "V:LINKB";
        ReadRigMeshEnd(line[1], meshFirst ? link.endA : link.endB, meshFirst ? pending.endAResolved : pending.endBResolved);
        SetRigOwnerEnd(skel, bone, meshFirst ? link.endB : link.endA);
        return TakeRigLinkMesh(library, line, 2, false, pending);
    }
    if (keyword == "V:LINKMM") {
        if (count < 4)
            return false;
        // The first mesh named is end B and the second is end A. Neither end is a bone, and the
        // link mesh moves on to token 3.
        ReadRigMeshEnd(line[1], link.endB, pending.endBResolved);
        ReadRigMeshEnd(line[2], link.endA, pending.endAResolved);
        return TakeRigLinkMesh(library, line, 3, true, pending);
    }
    if (keyword == "V:LINKWHEEL") {
        if (count >= 2) {
            // A temporary end splits the result: the mesh goes to wheelMesh, the node key to end
            // B. Without an operand the line is still accepted.
            RigLinkEnd wheelEnd;
            ReadRigMeshEnd(line[1], wheelEnd, pending.wheelResolved);
            link.wheelMesh = wheelEnd.mesh;
            link.endB.nodeKey = wheelEnd.nodeKey;
        }
        return true;
    }
    if (keyword == "V:LINKR") {
        if (count < 3)
            return false;
        link.firstExtraBone = skel.FindBoneByKey(NameKeyOf(line[1].c_str()));
        if (link.firstExtraBone == nullptr)
            return false;
        link.firstExtraWheel = skel.WheelIndexOfBone(link.firstExtraBone);
        // The second bone is optional: a name that finds no bone leaves it null and does not fail
        // the line, unlike the first.
        if (count >= 4) {
            link.secondExtraBone = skel.FindBoneByKey(NameKeyOf(line[3].c_str()));
            link.secondExtraWheel = skel.WheelIndexOfBone(link.secondExtraBone);
        }
        SetRigOwnerEnd(skel, bone, link.endB);
        return TakeRigLinkMesh(library, line, 2, false, pending);
    }
    out.kind = RigBoneLine::Kind::Unknown;
    return false;
}

} // namespace

// The line is taken by value because the level token is removed from it, which leaves the caller's
// tokens intact for a read at another level.
RigBoneLine ReadRigBoneLine(Skel_Z& skel, const RigLibrary* library, BoneNode_Z& bone, RigLineTokens line,
                            int32_t level)
{
    RigBoneLine out;
    if (line.Count() == 0 || !RigTokenStartsWith(line[0], "V:") || RigTokenStartsWith(line[0], "V:DYN:") ||
        RigTokenStartsWith(line[0], "V:HEADLIGHT:"))
        return out;
    if (!TakeRigLevelFilter(line, level))
        return out;
    if (line[0] == "V:WHEEL") {
        // Dropped is set first so that the early returns below report it; Wheel replaces it once
        // the bone has a wheel index and the library has the mesh.
        out.kind = RigBoneLine::Kind::Dropped;
        out.wheelIndex = skel.WheelIndexOfBone(&bone);
        if (line.Count() < 2 || out.wheelIndex < 0)
            return out;
        const NameKey_Z key = NameKeyOf(line[1].c_str());
        if (library == nullptr || !library->HasObject(key, RigLibrary::kAnyType))
            return out;
        out.kind = RigBoneLine::Kind::Wheel;
        out.wheelMeshKey = key;
        return out;
    }
    out.pending.link.ownerBone = &bone;
    ReadRigLinkOptions(skel.GetRig(), line, out.pending.link);
    // Unknown is kept apart from Dropped, so the caller can tell a foreign "V:" keyword from a rig
    // line that failed.
    if (!ReadRigLinkKeyword(skel, library, bone, line, out) && out.kind != RigBoneLine::Kind::Unknown)
        out.kind = RigBoneLine::Kind::Dropped;
    return out;
}
