/*
 * Turns a skeleton text into a payload and composes the bones' world transforms on the way. Parse
 * splits the text and hands bone, shape and rig lines to the methods of one SkelTextState, while
 * it stores the simpler lines itself. The state ties these methods together: Bone fills the name
 * index through which later bones find their parent and rig lines their bone, and notes the define
 * names that Rig looks up. Lines are handled once, in order, so a parent or a rig line's bone must
 * stand above the line that uses it. The first line that fails ends the parse.
 */
#include "tools/payloads/SkelText.h"

#include "engine/kernel/NameKey_Z.h"
#include "tools/payloads/PayloadTextLine.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

// Lives for one Parse call and gathers everything there, so a text that fails halfway is dropped
// together with it.
struct SkelTextState {
    SkelText result;
    // Bone name to position in payload.bones. A name is entered only after its bone has been
    // stored, so a bone cannot name itself as parent and a parent's index is lower than its
    // children's.
    std::map<std::string, int32_t> boneIndex;
    /// The define name each bone's define option gave.
    std::map<std::string, std::string> boneDefine;

    bool Bone(const std::vector<std::string>& w, std::string& what);
    bool Shape(const std::vector<std::string>& w, std::string& what);
    bool Rig(const std::vector<std::string>& w, std::string& what);
};

// Reads the options first, then composes the world transform from the parent's finished one, links
// the bone into the parent's child list and stores it last. World values are computed once, here,
// which works because the parent is complete by then.
bool SkelTextState::Bone(const std::vector<std::string>& w, std::string& what)
{
    float position[3];
    // Six words are the least: the keyword, the name, the parent and three numbers. Options begin
    // at w[6].
    if (w.size() < 6 || !ParsePayloadFloats(w, 3, 3, position)) {
        what = "bone needs a name, a parent and a position";
        return false;
    }
    std::vector<SkelPayload::Bone>& bones = result.payload.bones;
    if (boneIndex.count(w[1])) {
        what = "bone " + w[1] + " given twice";
        return false;
    }
    SkelPayload::Bone bone;
    bone.nameKey = NameKeyOf(w[1].c_str());
    bone.localPosition = {position[0], position[1], position[2]};
    // Each branch steps over its keyword and its values: five words for rot, four for scale, two
    // for define. A rot whose numbers do not parse matches no branch and ends as an option not
    // understood.
    for (size_t i = 6; i < w.size();) {
        float values[4];
        if (w[i] == "rot" && ParsePayloadFloats(w, i + 1, 4, values)) {
            bone.localRotation = {values[0], values[1], values[2], values[3]};
            i += 5;
        } else if (w[i] == "scale" && ParsePayloadFloats(w, i + 1, 3, values)) {
            bone.localScale = {values[0], values[1], values[2]};
            i += 4;
        } else if (w[i] == "define" && i + 1 < w.size()) {
            bone.userDefineKey = NameKeyOf(w[i + 1].c_str());
            boneDefine[w[1]] = w[i + 1];
            i += 2;
        } else {
            what = "bone option " + w[i] + " not understood";
            return false;
        }
    }
    // The index this bone gets from push_back below; the sibling links need it before the bone is
    // stored.
    const auto self = static_cast<int32_t>(bones.size());
    Mat4x4 local = BuildMat4x4FromQuatScaleTrans(bone.localRotation, bone.localScale, bone.localPosition);
    if (w[2] == "-") {
        if (!bones.empty()) {
            what = "only the first bone is the root";
            return false;
        }
        bone.world = local;
        bone.worldQuat = bone.localRotation;
    } else {
        const auto parent = boneIndex.find(w[2]);
        if (parent == boneIndex.end()) {
            what = "parent " + w[2] + " is not an earlier bone";
            return false;
        }
        bone.parent = parent->second;
        SkelPayload::Bone& up = bones[static_cast<size_t>(bone.parent)];
        // The two products take their operands in opposite order, the matrix local first and the
        // quaternion parent first. Neither product commutes, so swapping one would give another
        // pose.
        bone.world = Mat4x4::Mul(local, up.world);
        bone.worldQuat = Quat::Mul(up.worldQuat, bone.localRotation);
        // Children are kept in line order: the new bone goes to the end of its parent's list.
        int32_t* link = &up.firstChild;
        // Follows the links until a negative one. With children 1 and 2 and new bone 3, it passes
        // firstChild (1) and bone 1's nextSibling (2), stops at bone 2's nextSibling with
        // prevSibling at 2, and stores 3 there. The link points into bones, so it must be written
        // before push_back can move the array.
        while (*link >= 0) {
            bone.prevSibling = *link;
            link = &bones[static_cast<size_t>(*link)].nextSibling;
        }
        *link = self;
    }
    if (bones.empty() && w[2] != "-") {
        what = "the first bone must be the root";
        return false;
    }
    // These rows come from the composed quaternion, so they hold rotation alone, whereas world
    // also carries the scales.
    Mat4x4 rotation = Mat4x4::Identity();
    rotation.FromQuat(bone.worldQuat);
    for (int row = 0; row < 3; ++row)
        bone.worldRotation[row] = rotation.Row(row);
    bones.push_back(bone);
    boneIndex[w[1]] = self;
    return true;
}

// Serves all three shape keywords. The bone is hashed without a lookup in boneIndex, so a shape
// line may stand above its bone's line.
bool SkelTextState::Shape(const std::vector<std::string>& w, std::string& what)
{
    const bool isBox = w[0] == "box";
    // Sets where the later words are: a sphere has its mask in w[6] and optional name in w[7], a
    // box in w[8] and w[9]. Without a name the key is 0.
    const size_t floatCount = isBox ? 6 : 4;
    float values[6];
    uint32_t mask = 0;
    if (w.size() < 3 + floatCount || !ParsePayloadFloats(w, 2, floatCount, values) ||
        !ParsePayloadU32(w[2 + floatCount], mask)) {
        what = w[0] + " needs a bone, its numbers and a mask";
        return false;
    }
    const NameKey_Z name = w.size() > 3 + floatCount ? NameKeyOf(w[3 + floatCount].c_str()) : 0;
    const NameKey_Z bone = NameKeyOf(w[1].c_str());
    if (!isBox) {
        SkelPayload::Sphere sphere{{values[0], values[1], values[2]}, values[3], mask, name, bone};
        (w[0] == "sphereA" ? result.payload.spheresA : result.payload.spheresB).push_back(sphere);
        return true;
    }
    SkelPayload::Box box;
    box.box.rows[0].axis = {1.0f, 0.0f, 0.0f};
    box.box.rows[1].axis = {0.0f, 1.0f, 0.0f};
    box.box.rows[2].axis = {0.0f, 0.0f, 1.0f};
    box.box.SetCentre({values[0], values[1], values[2]});
    box.box.halfExtents = {values[3], values[4], values[5]};
    // The half diagonal, so the sphere around the centre reaches the corners: half extents 3, 4
    // and 12 give 13.
    box.box.radius = box.box.halfExtents.Length();
    box.mask = mask;
    box.nameKey = name;
    box.boneKey = bone;
    result.payload.boxes.push_back(box);
    return true;
}

// Appends the words from w[2] on as one line of the bone's define, so a quoted "V:WHEEL MESH"
// followed by 3 becomes "V:WHEEL MESH" 3 and a line feed, quotes included.
bool SkelTextState::Rig(const std::vector<std::string>& w, std::string& what)
{
    // Parse passes on only rig lines of two or more words, so w[1] exists before the size is
    // tested.
    const auto bone = boneIndex.find(w[1]);
    if (w.size() < 3 || bone == boneIndex.end()) {
        what = "rig needs an earlier bone and a line";
        return false;
    }
    // Adds an empty entry when the bone had no define option. As this is a reference, the name
    // built below is kept for the bone's next rig line: bone WHEEL of skeleton CAR gets CAR_WHEEL.
    std::string& define = boneDefine[w[1]];
    if (define.empty()) {
        if (result.name.empty()) {
            what = "rig lines come after the skeleton line";
            return false;
        }
        // Named after the skeleton, so that two vehicles' bones of one name keep their own lines.
        define = result.name + "_" + w[1];
        result.payload.bones[static_cast<size_t>(bone->second)].userDefineKey = NameKeyOf(define.c_str());
    }
    // The search goes by define name, not by bone, so bones that name the same define add to one
    // text.
    SkelText::Define* target = nullptr;
    for (SkelText::Define& existing : result.defines)
        if (existing.name == define)
            target = &existing;
    if (target == nullptr)
        target = &result.defines.emplace_back(SkelText::Define{define, {}});
    // A word that holds a blank goes back into the quotes that kept it whole.
    for (size_t i = 2; i < w.size(); ++i)
        target->text += (w[i].find(' ') != std::string::npos ? "\"" + w[i] + "\"" : w[i]) + (i + 1 < w.size() ? " " : "\n");
    return true;
}

} // namespace

bool SkelText::Parse(std::string_view text, SkelText& out, std::string& error)
{
    SkelTextState state;
    state.result.payload.flags = 0x800;
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank lines are skipped, so the number in an error matches the text as
        // the user sees it.
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::vector<std::string> w = SplitPayloadTextLine(line);
        if (w.empty())
            continue;
        std::string what;
        bool ok = true;
        SkelPayload& p = state.result.payload;
        if (w[0] == "skeleton" && w.size() == 2) {
            state.result.name = w[1];
        } else if (w[0] == "flags" && w.size() == 2) {
            ok = ParsePayloadU32(w[1], p.flags);
        } else if (w[0] == "bounds") {
            float v[4];
            ok = w.size() == 5 && ParsePayloadFloats(w, 1, 4, v);
            p.bounds = {{v[0], v[1], v[2]}, v[3]};
        } else if (w[0] == "bone") {
            ok = state.Bone(w, what);
        } else if (w[0] == "material" && w.size() == 2) {
            p.materialKeys.push_back(NameKeyOf(w[1].c_str()));
        } else if (w[0] == "part" && w.size() >= 2) {
            p.partKeys.push_back(NameKeyOf(w[1].c_str()));
            // Each part gets a list even when it names no bones, which keeps partBoneKeys parallel
            // to partKeys.
            std::vector<NameKey_Z>& list = p.partBoneKeys.emplace_back();
            for (size_t i = 2; i < w.size(); ++i)
                list.push_back(NameKeyOf(w[i].c_str()));
        } else if (w[0] == "morph" && w.size() == 2) {
            p.morphKeys.push_back(NameKeyOf(w[1].c_str()));
        } else if (w[0] == "sphereA" || w[0] == "sphereB" || w[0] == "box") {
            ok = state.Shape(w, what);
        } else if (w[0] == "rig" && w.size() >= 2) {
            ok = state.Rig(w, what);
        } else {
            // A known keyword with the wrong number of words can land here too, such as a skeleton
            // line of three words.
            ok = false;
            what = "unknown line " + w[0];
        }
        if (!ok) {
            error = ">? line " + std::to_string(lineNumber) + ": " + (what.empty() ? "bad numbers" : what);
            return false;
        }
    }
    if (state.result.name.empty() || state.result.payload.bones.empty()) {
        error = ">? a skeleton needs a name and at least one bone";
        return false;
    }
    out = std::move(state.result);
    return true;
}
