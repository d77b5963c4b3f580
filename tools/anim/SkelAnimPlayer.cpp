/*
 * Plays one skeletal animation on a skeleton in fixed steps and prints the local pose of the bones
 * after each. The arguments are checked first, then both texts are read and parsed, and only then
 * does an AnimToolScope create the skeleton, animation, node and player. The player reaches the
 * skeleton through the node it targets, so the skeleton is attached to the node before the target
 * is set. Bone names come from the skeleton's source text, while the pose is read from the loaded
 * skeleton by name key.
 */
#include "tools/anim/SkelAnimPlayer.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/Animation_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/PlayAnim_Z.h"
#include "engine/anim/PlayBlendAnim_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "tools/anim/AnimToolScope.h"
#include "tools/payloads/PayloadTextLine.h"
#include "tools/payloads/SkelAnimText.h"
#include "tools/payloads/SkelText.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

bool ReadPlayerText(const std::string& path, std::string& text, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = ">? cannot read " + path + "\n";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

/// The skeleton and the animation through their stored forms, as the big-file loader reads them.
bool LoadPlayerResources(const SkelText& skelText, const SkelAnimText& animText, Skel_Z& skel, Animation_Z& animation)
{
    // One buffer serves both resources in turn. It is cleared only after the skeleton has been
    // read, and each reader takes the data pointer after the writing is done, as growth may move
    // the bytes.
    std::vector<uint8_t> bytes;
    ByteWriter skelWriter(bytes);
    SkelLoad_Z::Write(skelWriter, skelText.payload);
    ByteReader skelCursor(bytes.data(), bytes.size());
    if (!skel.Load(skelCursor))
        return false;
    skel.LinkHandles();
    bytes.clear();
    ByteWriter animWriter(bytes);
    Animation_Z::WritePayload(animWriter, animText.payload);
    ByteReader animCursor(bytes.data(), bytes.size());
    if (!animation.Load(animCursor))
        return false;
    animation.PostLink();
    return true;
}

void AppendBoneLines(std::string& out, const std::string& name, const BoneNode_Z& bone)
{
    char line[256];
    std::snprintf(line, sizeof(line), "  %-10s position %.4f %.4f %.4f rotation %.4f %.4f %.4f %.4f scale %.4f %.4f %.4f\n",
                  name.c_str(), static_cast<double>(bone.localPosition.x), static_cast<double>(bone.localPosition.y),
                  static_cast<double>(bone.localPosition.z), static_cast<double>(bone.localRotation.x),
                  static_cast<double>(bone.localRotation.y), static_cast<double>(bone.localRotation.z),
                  static_cast<double>(bone.localRotation.w), static_cast<double>(bone.localScale.x),
                  static_cast<double>(bone.localScale.y), static_cast<double>(bone.localScale.z));
    out += line;
}

/// The bone names of the skeleton text, in line order.
std::vector<std::string> SkelBoneNames(std::string_view text)
{
    // Only lines whose first word is "bone" followed by a space count; leading blanks are allowed.
    // Names are copied, so the result does not depend on the text staying alive.
    std::vector<std::string> names;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && line.substr(first, 5) == "bone ") {
            const std::string_view rest = line.substr(first + 5);
            const size_t nameStart = rest.find_first_not_of(" \t");
            // Stopping at '\r' as well keeps it out of the name when the lines end in CR LF, which
            // would otherwise change the name key.
            const size_t nameEnd = rest.find_first_of(" \t\r", nameStart);
            // A name that runs to the end of the line has nameEnd at npos, and substr then takes
            // all that is left. For " HIP x", nameStart is 1 and nameEnd 4, so 3 characters are
            // taken.
            if (nameStart != std::string_view::npos)
                names.emplace_back(rest.substr(nameStart, nameEnd == std::string_view::npos ? nameEnd : nameEnd - nameStart));
        }
        start = end + 1;
    }
    return names;
}

} // namespace

int PlaySkelAnimFile(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    // The caller has to pass at least four words. Code 2 marks a bad player or step, code 1 a
    // failure with the files or objects.
    const bool blended = words[3] == "blend";
    if (!blended && words[3] != "play") {
        error = ">? " + words[3] + " is no player (play or blend)\n";
        return 2;
    }
    std::vector<float> steps;
    for (size_t i = 4; i < words.size(); ++i) {
        float dt = 0.0f;
        // A step of 0 is accepted and only negative ones are refused. With no steps at all the
        // files are still loaded, but nothing is printed.
        if (!ParsePayloadFloat(words[i], dt) || dt < 0.0f) {
            error = ">? " + words[i] + " is not a frame time in seconds\n";
            return 2;
        }
        steps.push_back(dt);
    }
    std::string skelSource;
    std::string animSource;
    if (!ReadPlayerText(words[1], skelSource, error) || !ReadPlayerText(words[2], animSource, error))
        return 1;
    SkelText skelText;
    SkelAnimText animText;
    std::string parseError;
    if (!SkelText::Parse(skelSource, skelText, parseError) || !SkelAnimText::Parse(animSource, animText, parseError)) {
        error = parseError + "\n";
        return 1;
    }
    // Owns everything created below and deletes it on each way out of the function, the early
    // returns included.
    AnimToolScope scope({{"Node_Z", &AnimToolScope::Make<Node_Z>},
                         {"Skel_Z", &AnimToolScope::Make<Skel_Z>},
                         {"Animation_Z", &AnimToolScope::Make<Animation_Z>},
                         {"PlayAnim_Z", &AnimToolScope::Make<PlayAnim_Z>},
                         {"PlayBlendAnim_Z", &AnimToolScope::Make<PlayBlendAnim_Z>}});
    auto* skel = scope.New<Skel_Z>("Skel_Z", NameKeyOf(skelText.name.c_str()));
    auto* animation = scope.New<Animation_Z>("Animation_Z", NameKeyOf(animText.name.c_str()));
    auto* node = scope.New<Node_Z>("Node_Z", NameKeyOf("PLAYED"));
    // Both player classes are driven through their common base, so the choice of player matters
    // only on this line.
    auto* player = scope.New<BasePlayAnim_Z>(blended ? "PlayBlendAnim_Z" : "PlayAnim_Z", NameKeyOf("PLAYER"));
    if (!skel || !animation || !node || !player) {
        error = ">? no room for the played skeleton\n";
        return 1;
    }
    if (!LoadPlayerResources(skelText, animText, *skel, *animation)) {
        error = ">? the skeleton or the animation does not load\n";
        return 1;
    }
    node->datas = skel;
    player->SetTarget(node->GetHandle());
    player->PlayByKey(animation->GetHandle(), 0, false, 0.0f);
    const std::vector<std::string> names = SkelBoneNames(skelSource);
    // Steps add up on the one player: 0.5 followed by 0.25 means 0.75 seconds of updates by the
    // second block. The time printed is the player's own channel time, not that sum.
    for (float dt : steps) {
        player->Update(dt);
        char head[64];
        std::snprintf(head, sizeof(head), "t %.4f\n", static_cast<double>(player->GetChannelTime(0)));
        out += head;
        // Bones print in the order of the text; a name the loaded skeleton does not know is
        // skipped without a message.
        for (const std::string& name : names)
            if (const BoneNode_Z* bone = skel->FindBoneByKey(NameKeyOf(name.c_str())))
                AppendBoneLines(out, name, *bone);
    }
    // The node lets go of the skeleton before the scope deletes both, so neither deletion meets
    // the link.
    node->datas = nullptr;
    return 0;
}
