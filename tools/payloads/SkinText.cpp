/*
 * Reads a skin description into a SkinPayload and writes such a payload as a binary chunk.
 * SkinText::Parse passes the words of each line to SkinTextState::Line, which appends to the
 * payload and leaves batch lines to Batch. Context comes from what has been read so far:
 * influences join the latest group, second pairs the latest influence list, and sub-mesh numbers
 * must refer to sub-meshes already listed. WriteSkinPayload can take a payload from any source,
 * and only there are the names turned into keys, except morph target names, which are stored as
 * text.
 */
#include "tools/payloads/SkinText.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "tools/payloads/PayloadTextLine.h"

#include <algorithm>

namespace {

// Bone slots written for a batch whatever its number of bones, and also the limit on a batch line.
constexpr size_t kBatchBones = 21;
constexpr size_t kMaxName = 255;
// Written for a slot given as "-", which still takes up its position, so the bones after it keep
// their slot numbers.
constexpr uint32_t kUnusedBone = 0xFFFFFFFFu;
// Fills the slots after the last bone. A batch with all 21 bones has no such value.
constexpr uint32_t kEndOfBones = 0xFFFFFFFEu;

void WritePairs(ByteWriter& out, const std::vector<std::pair<uint32_t, float>>& pairs)
{
    out.WriteU32(static_cast<uint32_t>(pairs.size()));
    for (const auto& [vertex, weight] : pairs) {
        out.WriteU32(vertex);
        out.WriteF32(weight);
    }
}

// An absent table is a single zero word with no count after it, unlike a table that is present but
// empty, which writes 1 and then 0. Entry keys go out as the numbers they are; only the names are
// hashed.
void WriteTable(ByteWriter& out, bool present, const std::vector<std::pair<uint32_t, std::string>>& entries)
{
    out.WriteU32(present ? 1 : 0);
    if (!present)
        return;
    out.WriteU32(static_cast<uint32_t>(entries.size()));
    for (const auto& [key, name] : entries) {
        out.WriteU32(key);
        out.WriteU32(NameKeyOf(name.c_str()));
    }
}

// Writes a fixed run of 25 words, the part key, 21 bone slots, two zeros and the binding count,
// then the bindings, whose length varies with their names.
void WriteBatch(ByteWriter& out, const SkinPayload::Batch& batch)
{
    out.WriteU32(NameKeyOf(batch.part.c_str()));
    for (size_t j = 0; j < kBatchBones; ++j) {
        if (j >= batch.bones.size())
            out.WriteU32(kEndOfBones);
        else
            out.WriteU32(batch.bones[j] == "-" ? kUnusedBone : NameKeyOf(batch.bones[j].c_str()));
    }
    out.WriteU32(0);
    out.WriteU32(0);
    out.WriteU32(static_cast<uint32_t>(batch.bindings.size()));
    for (const SkinPayload::Binding& binding : batch.bindings) {
        out.WriteU32(binding.morphIndex);
        // The length counts the terminating zero written after the characters: a name of 5 letters
        // is stored with length 6.
        out.WriteU32(static_cast<uint32_t>(binding.name.size() + 1));
        for (const char c : binding.name)
            out.WriteU8(static_cast<uint8_t>(c));
        out.WriteU8(0);
    }
}

// Reads words such as 12:0.5, vertex 12 with weight 0.5, split at the first colon. Pairs are
// appended, so what out already holds is kept. Weights are not summed or normalised.
bool ParsePairs(const std::vector<std::string>& w, size_t first, std::vector<std::pair<uint32_t, float>>& out)
{
    for (size_t i = first; i < w.size(); ++i) {
        const size_t colon = w[i].find(':');
        uint32_t vertex = 0;
        float weight = 0.0f;
        if (colon == std::string::npos || !ParsePayloadU32(w[i].substr(0, colon), vertex) ||
            !ParsePayloadFloat(w[i].substr(colon + 1), weight))
            return false;
        out.emplace_back(vertex, weight);
    }
    return true;
}

struct SkinTextState {
    SkinPayload skin;

    bool Line(const std::vector<std::string>& w, std::string& what);
    bool Batch(const std::vector<std::string>& w, std::string& what);
};

// Adds a batch to the list of its sub-mesh, so batches of different sub-meshes may be mixed in the
// text and keep their line order within each list.
bool SkinTextState::Batch(const std::vector<std::string>& w, std::string& what)
{
    uint32_t subMesh = 0;
    // The keyword, the sub-mesh and the part take three words, so 1 to 21 bones make 4 to 24
    // words.
    if (w.size() < 4 || w.size() > 3 + kBatchBones || !ParsePayloadU32(w[1], subMesh) ||
        subMesh >= skin.subMeshes.size()) {
        what = "batch needs a listed sub-mesh number, a part and 1 to 21 bones";
        return false;
    }
    // The outer list grows only when a batch needs it, to cover the sub-meshes known so far. It
    // can therefore be shorter than subMeshes when the text ends, which WriteSkinPayload allows
    // for.
    if (skin.batchLists.size() < skin.subMeshes.size())
        skin.batchLists.resize(skin.subMeshes.size());
    SkinPayload::Batch batch;
    batch.part = w[2];
    batch.bones.assign(w.begin() + 3, w.end());
    skin.batchLists[subMesh].push_back(std::move(batch));
    return true;
}

// Each test checks the keyword together with its number of words, and for some lines also what
// must come before. A line that misses such a condition, for example an influence line with no
// group yet, drops through to the message at the end.
bool SkinTextState::Line(const std::vector<std::string>& w, std::string& what)
{
    const std::string& k = w[0];
    if (k == "submesh" && w.size() == 2) {
        skin.subMeshes.push_back(w[1]);
        return true;
    }
    if (k == "extra" && w.size() == 3) {
        std::pair<uint32_t, uint32_t> extra;
        // The push sits behind the && so that it runs only when both numbers parsed; the comma
        // makes the expression true afterwards.
        return ParsePayloadU32(w[1], extra.first) && ParsePayloadU32(w[2], extra.second) &&
               (skin.extras.push_back(extra), true);
    }
    if (k == "group" && w.size() == 2) {
        skin.groups.push_back({w[1], {}});
        return true;
    }
    if (k == "influence" && w.size() >= 3 && !skin.groups.empty()) {
        SkinPayload::Influences list;
        uint32_t subMesh = 0;
        // Parsed into a local list, so the group receives it only when the sub-mesh and all pairs
        // were good.
        if (!ParsePayloadU32(w[1], subMesh) || subMesh >= skin.subMeshes.size() || !ParsePairs(w, 2, list.positions)) {
            what = "influence needs a listed sub-mesh number and VERTEX:WEIGHT pairs";
            return false;
        }
        list.subMesh = static_cast<int32_t>(subMesh);
        skin.groups.back().lists.push_back(std::move(list));
        return true;
    }
    // Several second lines in a row extend the same list, because ParsePairs appends.
    if (k == "second" && w.size() >= 2 && !skin.groups.empty() && !skin.groups.back().lists.empty())
        return ParsePairs(w, 1, skin.groups.back().lists.back().seconds);
    // The first entry of a kind marks its table as present. Without one the flag stays false and
    // the table is written as absent.
    if ((k == "animation" || k == "sound") && w.size() == 3) {
        uint32_t key = 0;
        if (!ParsePayloadU32(w[1], key))
            return false;
        (k == "animation" ? skin.hasAnimations : skin.hasSounds) = true;
        (k == "animation" ? skin.animations : skin.sounds).emplace_back(key, w[2]);
        return true;
    }
    if (k == "bounds" && w.size() == 5)
        return ParsePayloadFloats(w, 1, 4, skin.bounds);
    if (k == "volume" && w.size() == 2)
        return ParsePayloadFloat(w[1], skin.volumeFactor);
    if (k == "batch")
        return Batch(w, what);
    if (k == "morph" && w.size() == 3) {
        uint32_t index = 0;
        SkinPayload::Batch* last = nullptr;
        for (auto& list : skin.batchLists)
            for (auto& batch : list)
                last = &batch;
        if (last == nullptr || !ParsePayloadU32(w[1], index) || w[2].size() > kMaxName) {
            what = "morph needs a batch before it, a record number and a name of at most 255 characters";
            return false;
        }
        last->bindings.push_back({index, w[2]});
        return true;
    }
    what = "\"" + k + "\" line not understood";
    return false;
}

} // namespace

// Writes the sections in a fixed order with no tags between them, so moving or dropping one shifts
// all that follows. Counts come from the containers, and the bounds are left out.
void WriteSkinPayload(ByteWriter& out, const SkinPayload& skin)
{
    out.WriteU32(static_cast<uint32_t>(skin.subMeshes.size()));
    for (const std::string& name : skin.subMeshes)
        out.WriteU32(NameKeyOf(name.c_str()));
    out.WriteU32(static_cast<uint32_t>(skin.extras.size()));
    for (const auto& [a, b] : skin.extras) {
        out.WriteU32(a);
        out.WriteU32(b);
    }
    out.WriteU32(static_cast<uint32_t>(skin.groups.size()));
    for (const SkinPayload::Group& group : skin.groups) {
        out.WriteU32(NameKeyOf(group.bone.c_str()));
        out.WriteU32(static_cast<uint32_t>(group.lists.size()));
        for (const SkinPayload::Influences& list : group.lists) {
            out.WriteU16(static_cast<uint16_t>(list.subMesh));
            WritePairs(out, list.positions);
            // Written even when there are no second pairs, as a zero count.
            WritePairs(out, list.seconds);
        }
    }
    WriteTable(out, skin.hasAnimations, skin.animations);
    WriteTable(out, skin.hasSounds, skin.sounds);
    out.WriteF32(skin.volumeFactor);
    out.WriteU32(0);
    // One list per sub-mesh, whether or not it has batches.
    const size_t lists = std::max(skin.batchLists.size(), skin.subMeshes.size());
    out.WriteU32(static_cast<uint32_t>(lists));
    for (size_t i = 0; i < lists; ++i) {
        // Sub-meshes beyond the end of batchLists get a count of 0: with three sub-meshes and no
        // batch lines, the output is 3, 0, 0, 0.
        const size_t count = i < skin.batchLists.size() ? skin.batchLists[i].size() : 0;
        out.WriteU32(static_cast<uint32_t>(count));
        for (size_t k = 0; k < count; ++k)
            WriteBatch(out, skin.batchLists[i][k]);
    }
}

bool SkinText::Parse(std::string_view text, SkinText& out, std::string& error)
{
    SkinTextState state;
    if (!ForEachPayloadTextLine(text, error, [&](const std::vector<std::string>& w, std::string& what) {
            return state.Line(w, what);
        }))
        return false;
    // Reached only when every line was accepted, so a failed parse leaves out untouched.
    out.payload = std::move(state.skin);
    return true;
}
