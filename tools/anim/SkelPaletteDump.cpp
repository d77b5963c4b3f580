/*
 * Prints the two halves of a skeleton's matrix palette, either as loaded or posed by an animation
 * at a given time. The skeleton is loaded and linked first, the optional pose is applied next, and
 * the palette is then prepared once for packet frame 0 and once for 1. An AnimToolScope owns the
 * skeleton and the objects used for posing until the dump is written.
 */
#include "tools/anim/SkelPaletteDump.h"

#include "engine/anim/Animation_Z.h"
#include "engine/anim/PlayAnim_Z.h"
#include "engine/anim/SkelPc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Node_Z.h"
#include "tools/anim/AnimToolScope.h"
#include "tools/payloads/PayloadTextLine.h"
#include "tools/payloads/SkelAnimText.h"
#include "tools/payloads/SkelText.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

bool ReadPaletteText(const std::string& path, std::string& text, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = ">? cannot read " + path + "\n";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool LoadPaletteSkeleton(const SkelText& text, SkelPc_Z& skel)
{
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    SkelLoad_Z::Write(writer, text.payload);
    ByteReader cursor(bytes.data(), bytes.size());
    // Both link steps run only after a successful load, handles first.
    if (!skel.Load(cursor))
        return false;
    skel.LinkHandles();
    skel.PostLink();
    return true;
}

/// Plays the animation of the text on the skeleton's node for seconds; false when it does not load.
bool PoseByAnimation(AnimToolScope& scope, const std::string& path, float seconds, SkelPc_Z& skel, std::string& error)
{
    std::string source;
    if (!ReadPaletteText(path, source, error))
        return false;
    SkelAnimText text;
    std::string parseError;
    if (!SkelAnimText::Parse(source, text, parseError)) {
        error = parseError + "\n";
        return false;
    }
    auto* animation = scope.New<Animation_Z>("Animation_Z", NameKeyOf(text.name.c_str()));
    auto* node = scope.New<Node_Z>("Node_Z", NameKeyOf("PALETTE"));
    auto* player = scope.New<BasePlayAnim_Z>("PlayAnim_Z", NameKeyOf("PLAYER"));
    // The whole time is covered by one Update call, not by a series of frames.
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    Animation_Z::WritePayload(writer, text.payload);
    ByteReader cursor(bytes.data(), bytes.size());
    // The null checks come first, so Load is reached only when all three objects exist.
    if (!animation || !node || !player || !animation->Load(cursor)) {
        error = ">? the animation does not load\n";
        return false;
    }
    animation->PostLink();
    node->datas = &skel;
    player->SetTarget(node->GetHandle());
    player->PlayByKey(animation->GetHandle(), 0, false, 0.0f);
    player->Update(seconds);
    // The node is only needed while the player updates. The pose stays in the skeleton's bones,
    // whose world transforms are refreshed next, before the caller prepares the palette.
    node->datas = nullptr;
    if (BoneNode_Z* root = skel.GetRoot())
        BoneNode_Z::UpdateWorldTree(*root, false);
    return true;
}

void AppendHalf(std::string& out, const float* half)
{
    // A half is read as rows of four floats, so row 2 starts at index 8. Rows 3 to 5 print 0 in
    // the last column without reading the fourth float.
    for (int row = 0; row < 6; ++row) {
        char line[128];
        const float* r = half + row * 4;
        std::snprintf(line, sizeof(line), "    row %d %.4f %.4f %.4f %.4f\n", row, static_cast<double>(r[0]),
                      static_cast<double>(r[1]), static_cast<double>(r[2]), row < 3 ? static_cast<double>(r[3]) : 0.0);
        out += line;
    }
}

} // namespace

int DumpSkelPaletteFile(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    float seconds = 0.0f;
    // The time is read only when there are four words; otherwise the animation is left out and the
    // loaded pose is dumped.
    if (words.size() == 4 && (!ParsePayloadFloat(words[3], seconds) || seconds < 0.0f)) {
        error = ">? " + words[3] + " is not a time in seconds\n";
        return 2;
    }
    std::string source;
    if (!ReadPaletteText(words[1], source, error))
        return 1;
    SkelText skelText;
    std::string parseError;
    if (!SkelText::Parse(source, skelText, parseError)) {
        error = parseError + "\n";
        return 1;
    }
    // SkelPc_Z is registered under the name "Skel_Z", so asking the scope for that class gives the
    // type whose palette is read below.
    AnimToolScope scope({{"Node_Z", &AnimToolScope::Make<Node_Z>},
                         {"Skel_Z", &AnimToolScope::Make<SkelPc_Z>},
                         {"Animation_Z", &AnimToolScope::Make<Animation_Z>},
                         {"PlayAnim_Z", &AnimToolScope::Make<PlayAnim_Z>}});
    auto* skel = scope.New<SkelPc_Z>("Skel_Z", NameKeyOf(skelText.name.c_str()));
    if (!skel || !LoadPaletteSkeleton(skelText, *skel)) {
        error = ">? the skeleton does not load\n";
        return 1;
    }
    if (words.size() == 4 && !PoseByAnimation(scope, words[2], seconds, *skel, error))
        return 1;
    DrawContext context;
    for (uint8_t frame : {uint8_t{0}, uint8_t{1}}) {
        // The counter moves on before each call, so the two preparations belong to different
        // frames.
        ++gData.frameCounter;
        context.packetFrameIndex = frame;
        skel->PrepareInstance(context);
    }
    // The loop counts name slots, and the palette slot is looked up from them. Entries without a
    // palette slot or a bone are skipped. PaletteHalfOfBone takes the name slot, not the palette
    // slot.
    for (int32_t bone = 0; bone < static_cast<int32_t>(skel->BoneSlotMap.size()); ++bone) {
        const int16_t slot = skel->SlotOfBone(bone);
        const BoneNode_Z* node = skel->GetBoneBySlot(bone);
        if (slot < 0 || node == nullptr)
            continue;
        char head[96];
        std::snprintf(head, sizeof(head), "slot %d bone %08X (name slot %d)\n", slot, node->nameKey, bone);
        out += head;
        for (int half = 0; half < 2; ++half) {
            out += "  half " + std::to_string(half) + "\n";
            AppendHalf(out, skel->PaletteHalfOfBone(bone, half));
        }
    }
    return 0;
}
