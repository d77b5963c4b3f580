/*
 * Parses a manifest line's words into local lists, then appends a key part and a payload made from
 * them. One WordCursor carries the position and a failed flag through the whole parse. Both byte
 * vectors are first touched after the last check, which is what keeps them unchanged on a refused
 * line.
 */
#include "tools/bigfile/TreeDirective.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "tools/bigfile/WordCursor.h"
#include "worldgen/decor/TreeBranchRecord.h"

namespace {

constexpr uint32_t kTreeDirectiveFlags = 0x001FFC30u;
constexpr uint16_t kTreeDirectiveType = 21;

// These words end a branch that has no name, so none of them can serve as a branch's name: "branch
// ref X" is an unnamed branch and then a reference.
bool IsTreeKeyword(const WordCursor& in)
{
    return in.Is("ref") || in.Is("words") || in.Is("branch");
}

} // namespace

bool AppendTreeDirective(const std::vector<std::string>& words, const std::string& objectName,
                         std::vector<uint8_t>& key, std::vector<uint8_t>& payload, std::string& what)
{
    WordCursor in{words, 1};
    std::vector<uint32_t> references;
    uint32_t stored[6] = {};
    std::vector<TreeBranchRecord> branches;
    while (!in.AtEnd() && !in.failed) {
        const std::string& word = in.Next();
        if (word == "ref") {
            references.push_back(ComputeNameKey(0, in.Next()));
        } else if (word == "words") {
            // The cursor does not stop at a bad word: all six reads run on, and the failed flag
            // then ends the loop.
            for (uint32_t& w : stored)
                w = in.Whole();
        } else if (word == "branch") {
            branches.push_back(!in.AtEnd() && !IsTreeKeyword(in) ? TreeBranchRecord::Fresh(in.Next().c_str())
                                                                : TreeBranchRecord::Fresh());
        } else {
            what = "tree: \"" + word + "\" is not ref, words or branch";
            return false;
        }
    }
    if (in.failed) {
        what = "tree: a word is missing or not a number";
        return false;
    }
    ByteWriter keyOut(key);
    keyOut.WriteU32(ComputeNameKey(0, objectName));
    keyOut.WriteU32(0);
    for (const float f : {0.0f, 0.0f, 0.0f, 1.0f})
        keyOut.WriteF32(f);
    // The first twelve floats are 1 at indices 0, 5 and 10 and 0 elsewhere; the last four are all
    // 1.
    for (int i = 0; i < 16; ++i)
        keyOut.WriteF32(i < 12 ? (i % 5 == 0 ? 1.0f : 0.0f) : 1.0f);
    keyOut.WriteF32(0.0f);
    keyOut.WriteU32(kTreeDirectiveFlags);
    keyOut.WriteU16(kTreeDirectiveType);
    ByteWriter out(payload);
    out.WriteU32(static_cast<uint32_t>(references.size()));
    for (const uint32_t reference : references)
        out.WriteU32(reference);
    for (const uint32_t w : stored)
        out.WriteU32(w);
    out.WriteU32(static_cast<uint32_t>(branches.size()));
    for (const TreeBranchRecord& record : branches)
        out.WriteBytes(record.bytes, TreeBranchRecord::kBytes);
    return true;
}
