/*
 * Runs the animtool commands: RunAnimTool picks a command by its first word and word count, and
 * the handlers here or in the neighbouring tool files append to out or error and return the exit
 * code. The text commands read a whole file, parse it into a typed payload and serialise that into
 * a BigFileManifest::Object, which is then written bare or wrapped in a big file. The dump goes
 * the other way, walking a big file's blocks and loading its skeletons while gData points at a
 * local matrix pool and animation manager.
 */
#include "tools/anim/AnimTool.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/AppendFormat.h"
#include "engine/io/BigFileHeaders_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/io/ReplaceWholeFile.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "tools/bigfile/BigFileWriter.h"
#include "tools/anim/NodeAnimSampler.h"
#include "tools/anim/RigDump.h"
#include "tools/anim/SkelAnimPlayer.h"
#include "tools/anim/SkelPaletteDump.h"
#include "tools/payloads/MaterialAnimText.h"
#include "tools/payloads/NodeAnimText.h"
#include "tools/payloads/PayloadTextLine.h"
#include "tools/payloads/RtcText.h"
#include "tools/payloads/SkelAnimText.h"
#include "tools/payloads/SkelText.h"
#include "tools/rtcscript/RtcScriptCompiler.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The text goes to out when help is asked for and to error when no command matches, so it has to
// list the same word counts that RunAnimTool accepts.
constexpr const char* kAnimToolHelp =
    "usage: animtool COMMAND ARGUMENTS...\n"
    "animtool build TEXT OUT.DPC           write a big file holding the skeleton, node animation,\n"
    "                                      skeletal animation or material animation that the text\n"
    "                                      describes (its first keyword: skeleton, nodeanim,\n"
    "                                      animation, materialanim or rtc); a skeleton's rig lines\n"
    "                                      become user define objects beside it\n"
    "animtool payload TEXT OUT             write only the payload bytes of that object, for a big-file\n"
    "                                      manifest's \"data file\" line (a cut-scene beside the\n"
    "                                      nodes and images it names)\n"
    "animtool sample NODEANIM.txt T...     the node animation's target state (position, rotation,\n"
    "                                      scale, colours) at each time T in seconds\n"
    "animtool play SKELETON.txt ANIM.txt PLAYER DT...\n"
    "                                      play the animation from time 0 on a player (\"play\" or\n"
    "                                      \"blend\") bound to the skeleton; after each update of DT\n"
    "                                      seconds print the channel time and every bone's local\n"
    "                                      position, rotation and scale\n"
    "animtool dump FILE.DPC                list every skeleton of a big file: bones by slot with flags\n"
    "                                      and world matrices, parts, materials, morphs and shapes\n"
    "animtool palette SKELETON.txt [ANIM.txt SECONDS]\n"
    "                                      the PC skeleton's bone palette, both halves of every slot,\n"
    "                                      in its bind pose or posed by the animation at that time\n"
    "animtool rig SKELETON.txt RIG.txt     the vehicle rig of the skeleton text at levels of detail 0\n"
    "                                      and 1: rows, links, wheels, dynamic parts and headlights,\n"
    "                                      then where one placement of each row puts its links and\n"
    "                                      wheels (the vehicle at the origin, unturned).\n"
    "                                      RIG.txt lines: \"meshes NAME...\" (library objects),\n"
    "                                      \"point MESH NAME X Y Z [RADIUS]\" (a named point of a mesh,\n"
    "                                      e.g. LOCAL_LOOKAT) and \"define NAME\", its user-define\n"
    "                                      lines, then \"end\" (beside the skeleton's rig lines)\n"
    "animtool script SCRIPT.txt [RTC.txt OUT.txt]\n"
    "                                      compile a cut-scene script (one command a line, words\n"
    "                                      cut at \"~\") and print \"code a c d\" for each record;\n"
    "                                      with a cut-scene text, write it to OUT.txt with the\n"
    "                                      records as global events at time 0, in line order\n"
    "animtool --help | -h                  this text\n";

bool ReadAnimToolFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    // Binary mode keeps the bytes as stored, which big files need and which leaves line ends in
    // texts untouched. An empty file succeeds with no bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = ">? cannot read " + path + "\n";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Written beside the target and renamed into place, so a failed write leaves no half file.
bool WriteAnimToolFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    if (!ReplaceWholeFile(path, bytes)) {
        error = ">? " + CannotWriteText(path) + "\n";
        return false;
    }
    return true;
}

/// The first keyword of a payload text, which names its kind.
std::string FirstAnimTextWord(std::string_view text)
{
    for (size_t start = 0; start < text.size();) {
        // find gives npos on a last line without a newline; min turns that into the text's size,
        // and start = end + 1 then ends the loop. For "\nskeleton A" the first pass sees an empty
        // line at 0 and the second reads "skeleton" from 1.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::vector<std::string> words = SplitPayloadTextLine(text.substr(start, end - start));
        if (!words.empty())
            return words[0];
        start = end + 1;
    }
    // A text without any words yields an empty kind, which WriteAnimTextObject turns down with the
    // same error as an unknown keyword.
    return {};
}

/// A user define object of a skeleton's rig lines: its name key, then its text as stored.
BigFileManifest::Object RigDefineObject(const SkelText::Define& define)
{
    BigFileManifest::Object object;
    object.className = "UserDefine_Z";
    object.name = define.name;
    ByteWriter key(object.key);
    key.WriteU32(NameKeyOf(define.name.c_str()));
    ByteWriter payload(object.payload);
    // The text is stored as a 32-bit byte count followed by exactly that many bytes, with no
    // terminator added.
    payload.WriteU32(static_cast<uint32_t>(define.text.size()));
    payload.WriteBytes(define.text.data(), define.text.size());
    return object;
}

/// The text's object: class, name and payload bytes, with the user defines of a skeleton's rig
/// lines in defines when given; false with error when it does not parse.
bool WriteAnimTextObject(std::string_view text, BigFileManifest::Object& object, std::string& summary,
                         std::string& error, std::vector<BigFileManifest::Object>* defines = nullptr)
{
    // Each branch parses into its own text type first and fills object after that succeeded, so a
    // failed parse leaves class, name and payload as they were. The branches differ in type and
    // summary; the key is common to all of them and is written at the end.
    const std::string kind = FirstAnimTextWord(text);
    // The writer works on object.payload itself, so the bytes need no copying afterwards.
    ByteWriter payload(object.payload);
    if (kind == "skeleton") {
        SkelText skeleton;
        if (!SkelText::Parse(text, skeleton, error))
            return false;
        object.className = "Skel_Z";
        object.name = skeleton.name;
        SkelLoad_Z::Write(payload, skeleton.payload);
        summary = "skeleton " + skeleton.name + ", " + std::to_string(skeleton.payload.bones.size()) + " bones";
        // The payload command passes no defines list, so there the rig lines are parsed but
        // neither stored nor counted in the summary.
        if (defines != nullptr && !skeleton.defines.empty()) {
            for (const SkelText::Define& define : skeleton.defines)
                defines->push_back(RigDefineObject(define));
            summary += ", " + std::to_string(skeleton.defines.size()) + " rig defines";
        }
    } else if (kind == "nodeanim") {
        NodeAnimText animation;
        if (!NodeAnimText::Parse(text, animation, error))
            return false;
        object.className = "AnimFrame_Z";
        object.name = animation.name;
        AnimFrame_Z::WritePayload(payload, animation.payload);
        summary = "node animation " + animation.name;
    } else if (kind == "animation") {
        SkelAnimText animation;
        if (!SkelAnimText::Parse(text, animation, error))
            return false;
        object.className = "Animation_Z";
        object.name = animation.name;
        Animation_Z::WritePayload(payload, animation.payload);
        summary = "animation " + animation.name + ", " + std::to_string(animation.payload.boneTracks.size()) + " bone tracks";
    } else if (kind == "materialanim") {
        MaterialAnimText animation;
        if (!MaterialAnimText::Parse(text, animation, error))
            return false;
        object.className = "MaterialAnim_Z";
        object.name = animation.name;
        MaterialAnim_Z::WritePayload(payload, animation.payload);
        summary = "material animation " + animation.name;
    } else if (kind == "rtc") {
        RtcText cutscene;
        if (!RtcText::Parse(text, cutscene, error))
            return false;
        object.className = "Rtc_Z";
        object.name = cutscene.name;
        Rtc_Z::WritePayload(payload, cutscene.payload);
        summary = "cut-scene " + cutscene.name + ", " + std::to_string(cutscene.payload.entries.size()) + " entries";
    } else {
        // Like the parsers' errors, this one has no path and no line end; the callers add both.
        error = ">? the text starts with no skeleton, nodeanim, animation, materialanim or rtc line";
        return false;
    }
    // The key is made from the name that the branch has just set, so this has to follow the
    // branches.
    ByteWriter key(object.key);
    key.WriteU32(NameKeyOf(object.name.c_str()));
    return true;
}

/// Only the payload bytes of the text's object.
int WriteAnimTextPayload(const std::string& textPath, const std::string& outPath, std::string& out, std::string& error)
{
    std::vector<uint8_t> text;
    if (!ReadAnimToolFile(textPath, text, error))
        return 1;
    // The object's class name and key are built as well but do not reach the output; a manifest
    // that takes in these bytes has to name them itself.
    BigFileManifest::Object object;
    std::string summary;
    std::string parseError;
    if (!WriteAnimTextObject(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), object,
                             summary, parseError)) {
        // The parser's message is collected apart and reaches error as one finished line with the
        // path.
        error = parseError + " (" + textPath + ")\n";
        return 1;
    }
    if (!WriteAnimToolFile(outPath, object.payload, error))
        return 1;
    AppendFormat(out, "%s: payload of %s, %zu bytes\n", outPath.c_str(), summary.c_str(), object.payload.size());
    return 0;
}

// Puts everything into a single block and builds the whole big file in memory, so OUT is not
// touched until the text has parsed and the writer has succeeded. The summary line follows the
// write, so its presence in out means the file is in place.
int BuildAnimTextFile(const std::string& textPath, const std::string& outPath, std::string& out, std::string& error)
{
    std::vector<uint8_t> text;
    if (!ReadAnimToolFile(textPath, text, error))
        return 1;
    BigFileManifest manifest;
    BigFileManifest::Object object;
    std::vector<BigFileManifest::Object> defines;
    std::string summary;
    std::string parseError;
    if (!WriteAnimTextObject(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), object,
                             summary, parseError, &defines)) {
        error = parseError + " (" + textPath + ")\n";
        return 1;
    }
    // The defines go first: the skeleton's bones find them by name once the file is read.
    std::vector<BigFileManifest::Object>& objects = manifest.blocks.emplace_back().objects;
    // For kinds other than a skeleton the list is empty and the object ends up alone in the block.
    objects = std::move(defines);
    objects.push_back(std::move(object));
    std::vector<uint8_t> bytes;
    std::string writeError;
    if (!BigFileWriter::Write(manifest, bytes, writeError)) {
        error = writeError + "\n";
        return 1;
    }
    if (!WriteAnimToolFile(outPath, bytes, error))
        return 1;
    AppendFormat(out, "%s: %s\n", outPath.c_str(), summary.c_str());
    return 0;
}

/// The cut-scene text with the records as "global 0" lines in front of its first global event
/// (so that the global track's times keep increasing).
std::string InsertScriptRecords(std::string_view text, const std::vector<RtcScriptRecord>& records)
{
    std::string lines;
    // A record has no field between a and c, so a fixed 0 fills that place in the line. Nine
    // significant digits are enough for c to read back as the same float.
    for (const RtcScriptRecord& record : records)
        AppendFormat(lines, "global 0 %d %u 0 %.9g %u\n",
            record.code, record.a, static_cast<double>(record.c), record.d);
    // This stands when the text has no global line: the records then go at the very end.
    size_t at = text.size();
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::vector<std::string> words = SplitPayloadTextLine(text.substr(start, end - start));
        if (!words.empty() && words[0] == "global") {
            // The cut falls at the start of the line, not after it. In "rtc X\nglobal 5 ..." at
            // becomes 6, and the records land between the two lines.
            at = start;
            break;
        }
        start = end + 1;
    }
    std::string out(text.substr(0, at));
    // A text whose last line is not ended would otherwise run into the first record. When the
    // global line is the very first one, out is empty and needs no line end.
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    return out + lines + std::string(text.substr(at));
}

// The script is compiled in both forms of the command; words[2] and words[3], the cut-scene text
// and the output path, are looked at only when there are four words. RunAnimTool lets through two
// or four.
int CompileScriptFile(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    std::vector<uint8_t> script;
    if (!ReadAnimToolFile(words[1], script, error))
        return 1;
    RtcScriptCompiler compiler;
    std::vector<RtcScriptRecord> records;
    std::string compileError;
    if (!compiler.CompileText(std::string_view(reinterpret_cast<const char*>(script.data()), script.size()), records,
                              compileError)) {
        error = compileError + " (" + words[1] + ")\n";
        return 1;
    }
    // The listing is held back until the end, so a failure in the cut-scene part leaves out
    // unchanged.
    std::string listing;
    for (const RtcScriptRecord& record : records)
        AppendFormat(listing, "%d %u %.9g %u\n", record.code, record.a, static_cast<double>(record.c), record.d);
    if (words.size() == 4) {
        std::vector<uint8_t> cutscene;
        if (!ReadAnimToolFile(words[2], cutscene, error))
            return 1;
        const std::string text = InsertScriptRecords(
            std::string_view(reinterpret_cast<const char*>(cutscene.data()), cutscene.size()), records);
        // The combined text is parsed as a trial and the result dropped: a text that the build
        // command could not parse again is reported here and does not get written.
        RtcText check;
        std::string parseError;
        if (!RtcText::Parse(text, check, parseError)) {
            error = parseError + " (" + words[2] + " with the script)\n";
            return 1;
        }
        if (!WriteAnimToolFile(words[3], std::vector<uint8_t>(text.begin(), text.end()), error))
            return 1;
    }
    out += listing;
    return 0;
}

// Lists a skeleton that is already loaded and linked. Spheres and boxes read their bone's key
// directly, so each of them must have its bone by now.
void DumpSkeleton(Skel_Z& skel, AnimationManager_Z& animations, std::string& out)
{
    AppendFormat(out, "skeleton #%08X: %u bones, %u slots, type %d\n",
        skel.GetNameKey(), skel.GetBoneBlock().GetCount(),
            skel.GetSlotCount(), skel.GetSkelTypeIndex());
    for (uint32_t slot = 0; slot < skel.GetSlotCount(); ++slot) {
        BoneNode_Z* bone = skel.GetBoneBySlot(static_cast<int32_t>(slot));
        // A slot may hold no bone. It is passed over, but the printed numbers remain slot numbers,
        // so they can have gaps.
        if (bone == nullptr)
            continue;
        const Mat4x4 world = bone->WorldMatrix();
        // A bone without a parent shows parent key 0.
        AppendFormat(out, "  bone slot %u #%08X flags 0x%X parent #%08X\n", slot, bone->nameKey, bone->flags,
                bone->parent ? bone->parent->nameKey : 0u);
        for (int row = 0; row < 4; ++row)
            AppendFormat(out, "    %9.4f %9.4f %9.4f %9.4f\n", static_cast<double>(world.m[row][0]),
                    static_cast<double>(world.m[row][1]), static_cast<double>(world.m[row][2]),
                    static_cast<double>(world.m[row][3]));
    }
    for (size_t i = 0; i < skel.partBoneSlots.size(); ++i) {
        AppendFormat(out, "  part %zu bones:", i);
        for (int16_t slot : skel.partBoneSlots[i])
            AppendFormat(out, " %d", slot);
        out += "\n";
    }
    AppendFormat(out, "  material slots %u (resolved materials only; none without their objects)\n",
            skel.materials.GetCount());
    // The loop runs over the animation manager's morph names, not over a list of the skeleton's
    // own. A weight whose key is 0 marks a name that this skeleton does not use.
    for (uint32_t slot = 0; slot < animations.MorphNames().GetCount(); ++slot)
        if (skel.GetMorphWeight(static_cast<int32_t>(slot)).nameKey != 0)
            AppendFormat(out, "  morph slot %u #%08X\n", slot, skel.GetMorphWeight(static_cast<int32_t>(slot)).nameKey);
    // Both sphere lists print the same way; the letter passed in tells them apart in the output.
    const auto spheres = [&out](const char* list, const DynArray_Z<BoneSphere_Z, 8>& shapes) {
        for (const BoneSphere_Z& s : shapes)
            AppendFormat(out, "  sphere%s bone #%08X centre %.4f %.4f %.4f radius %.4f mask 0x%X name #%08X\n", list,
                    s.bone->nameKey, static_cast<double>(s.centre.x), static_cast<double>(s.centre.y),
                    static_cast<double>(s.centre.z), static_cast<double>(s.radius), s.mask, s.nameKey);
    };
    spheres("A", skel.spheresA);
    spheres("B", skel.spheresB);
    for (const BoneBox_Z& b : skel.boxes) {
        const Vec3f c = b.box.Centre();
        AppendFormat(out, "  box bone #%08X centre %.4f %.4f %.4f half %.4f %.4f %.4f mask 0x%X\n", b.bone->nameKey,
                static_cast<double>(c.x), static_cast<double>(c.y), static_cast<double>(c.z),
                static_cast<double>(b.box.halfExtents.x), static_cast<double>(b.box.halfExtents.y),
                static_cast<double>(b.box.halfExtents.z), b.mask);
    }
}

// Checks the header against the file size, then goes through the blocks object by object and lists
// each skeleton as soon as it has loaded. A fault ends the walk with exit code 1, and the
// skeletons listed before it stay in out.
int DumpSkeletonFile(const std::string& path, std::string& out, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!ReadAnimToolFile(path, bytes, error))
        return 1;
    BigFileHeader header;
    if (!ReadBigFileHeader(bytes.data(), bytes.size(), header)) {
        error = ">? " + path + " is shorter than a big-file header\n";
        return 1;
    }
    // The check returns the fault's text, or null when there is none. It has to come before the
    // walk, which takes its block count and block sizes from this header.
    if (const char* fault = FindBigFileHeaderFault(header, bytes.size())) {
        error = std::string(">? ") + fault + " (" + path + ")\n";
        return 1;
    }
    // Both are declared outside the loops and so outlive every Skel_Z made in them.
    Mat4x4Buffer_Z pool;
    AnimationManager_Z animations;
    // The caller's pointers are kept because gData is about to point at two locals, which are gone
    // once this function returns.
    Mat4x4Buffer_Z* previousPool = gData.matrixBuffer1;
    AnimationManager_Z* previousManager = gData.animationManager;
    gData.matrixBuffer1 = &pool;
    gData.animationManager = &animations;
    // From here on errors set code and break instead of returning, so that the pointers in gData
    // are put back on every path. The outer loop tests code as well, since a break leaves only the
    // inner one.
    int code = 0;
    size_t offset = BigFileHeader::kBytes;
    for (uint32_t b = 0; b < header.blockCount && code == 0; ++b) {
        const BigFileBlockRecord& block = header.blocks[b];
        const uint32_t blockBytes = BigFileHeader::ReadBytesOf(block);
        size_t cursor = 0;
        for (uint32_t i = 0; i < block.objectCount; ++i) {
            // The reader is given just the rest of this block, so a header cut off by the block's
            // end fails instead of reading on into the next block.
            ByteReader reader(bytes.data() + offset + cursor, blockBytes - cursor);
            const BigFileObjectHeader object = ReadBigFileObjectHeader(reader);
            // Failed is asked first: a header that did not read completely has no sizes worth
            // checking. The check that follows gets the bytes left in the block, counted from the
            // start of this header.
            const char* fault = reader.Failed() ? "object header past the end of the block"
                                                : FindBigFileObjectFault(object, blockBytes - cursor);
            if (fault) {
                AppendFormat(error, ">? %s (block %u, byte %zu)\n", fault, b, cursor);
                code = 1;
                break;
            }
            // Objects of other classes have their header checked too, then are stepped over
            // without reading their contents.
            if (object.classKey == NameKeyOf("Skel_Z")) {
                if (object.IsPacked()) {
                    AppendFormat(error, ">? skeleton #%08X is packed; animtool reads plain payloads\n", object.nameKey);
                    code = 1;
                    break;
                }
                // Past its header an object holds its key and then its payload. With packed
                // objects turned away above, unpackedSize is also the number of payload bytes that
                // lie in the file.
                const uint8_t* start = bytes.data() + offset + cursor + BigFileObjectHeader::kBytes;
                ByteReader keyReader(start, object.keySize);
                ByteReader payloadReader(start + object.keySize, object.unpackedSize);
                Skel_Z skel;
                // The payload is not loaded when the key fails to read.
                if (!skel.ReadKey(keyReader) || !skel.Load(payloadReader)) {
                    AppendFormat(error, ">? skeleton #%08X does not read\n", object.nameKey);
                    code = 1;
                    break;
                }
                // Linking comes after the load and before the listing, which follows pointers from
                // shapes and bones to other bones.
                skel.LinkHandles();
                DumpSkeleton(skel, animations, out);
            }
            // The step is taken from the object's own byte count, not from what the readers used,
            // so it is the same for skeletons and for skipped classes.
            cursor += BigFileObjectHeader::kBytes + object.bytesAfter;
        }
        // The next block begins at this block's full size, whatever its last object left over.
        // Adding cursor instead would land short in a block with bytes after its objects.
        offset += blockBytes;
    }
    gData.animationManager = previousManager;
    gData.matrixBuffer1 = previousPool;
    return code;
}

} // namespace

// Tests the word count before words[0], so an empty list is never indexed. A known command with
// the wrong number of words matches nothing and ends at the usage text.
int RunAnimTool(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    if (words.size() == 3 && words[0] == "build")
        return BuildAnimTextFile(words[1], words[2], out, error);
    if ((words.size() == 2 || words.size() == 4) && words[0] == "script")
        return CompileScriptFile(words, out, error);
    if (words.size() == 3 && words[0] == "payload")
        return WriteAnimTextPayload(words[1], words[2], out, error);
    // Three words are the least that make sense here: the command, the text and one time; further
    // times may follow.
    if (words.size() >= 3 && words[0] == "sample")
        return SampleNodeAnimFile(words, out, error);
    // Five words cover the command, the skeleton, the animation, the player and at least one time
    // step.
    if (words.size() >= 5 && words[0] == "play")
        return PlaySkelAnimFile(words, out, error);
    if ((words.size() == 2 || words.size() == 4) && words[0] == "palette")
        return DumpSkelPaletteFile(words, out, error);
    if (words.size() == 3 && words[0] == "rig")
        return DumpRigFiles(words[1], words[2], out, error);
    if (words.size() == 2 && words[0] == "dump")
        return DumpSkeletonFile(words[1], out, error);
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        out += kAnimToolHelp;
        return 0;
    }
    // Exit code 2 sets a wrong command line apart from the 1 that this file's handlers return when
    // a command fails.
    error += kAnimToolHelp;
    return 2;
}
