/*
 * Turns a lod line, or its data counterpart, into key and chunk bytes. Both parsers accept their
 * options in any order, collect them in locals and side buffers, and write in the fixed order of
 * the format once the line has been read to its end. Options that are not given keep the defaults
 * set at the top of the parser. AppendLodDirective hands over copies of key and payload, so a line
 * that fails halfway changes neither.
 */
#include "tools/bigfile/LodDirectives.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "tools/bigfile/WordCursor.h"

#include <array>
#include <utility>

namespace {

constexpr uint32_t kLodDirectiveFlags = 0x001FFC70u;
constexpr uint16_t kLodDirectiveType = 5;
constexpr size_t kLodLightParameters = 13;

using LodTable = std::vector<std::pair<uint32_t, uint32_t>>;

// A lone dash stands for no object and gives key 0, which lets a line fill a place that must be
// present.
uint32_t LodNameKey(const std::string& name) { return name == "-" ? 0 : ComputeNameKey(0, name); }

// An empty table is a single zero word. Otherwise a 1 comes first, then the count and the pairs:
// two entries take 4 + 4 + 16 = 24 bytes.
void WriteLodTable(ByteWriter& out, const LodTable& table)
{
    out.WriteU32(table.empty() ? 0 : 1);
    if (table.empty())
        return;
    out.WriteU32(static_cast<uint32_t>(table.size()));
    for (const auto& [entry, resource] : table) {
        out.WriteU32(entry);
        out.WriteU32(resource);
    }
}

bool ParseLod(WordCursor& in, const std::string& name, std::vector<uint8_t>& key, std::vector<uint8_t>& payload)
{
    uint32_t dataKey = 0;
    std::array<float, 4> bounds = {0.0f, 0.0f, 0.0f, 1.0f};
    float fade = 0.0f;
    // A flags option replaces this default as a whole; nothing is merged.
    uint32_t flags = kLodDirectiveFlags;
    std::array<float, 3> factors = {0.0f, 0.0f, 1.0f};
    // Spheres and boxes may be mixed on the line but are stored as two counted runs, so each kind
    // has its own buffer and count.
    std::vector<uint8_t> sphereBytes;
    std::vector<uint8_t> boxBytes;
    ByteWriter spheres(sphereBytes);
    ByteWriter boxes(boxBytes);
    uint32_t sphereCount = 0;
    uint32_t boxCount = 0;
    std::vector<uint32_t> levels;
    uint32_t extra = 0;
    uint32_t attached = 0;
    LodTable animations;
    LodTable sounds;
    while (!in.AtEnd() && !in.failed) {
        const std::string& word = in.Next();
        if (word == "data") {
            dataKey = LodNameKey(in.Next());
        } else if (word == "bounds") {
            for (float& f : bounds)
                f = in.Number();
        } else if (word == "fade") {
            fade = in.Number();
        } else if (word == "flags") {
            flags = in.Whole();
        } else if (word == "factors") {
            for (float& f : factors)
                f = in.Number();
        } else if (word == "sphere") {
            for (int i = 0; i < 4; ++i)
                spheres.WriteF32(in.Number());
            spheres.WriteU32(in.Whole());
            spheres.WriteU32(LodNameKey(in.Next()));
            ++sphereCount;
        } else if (word == "box") {
            // Centre and half sizes become sixteen floats. Centre 1 0 5 with halves 2 3 4 gives
            // the rows 2 0 0 0, 0 3 0 0, 0 0 4 0 and 1 0 5 1. With the number and the key behind
            // them a box takes 72 bytes.
            float centre[3];
            float half[3];
            for (float& f : centre)
                f = in.Number();
            for (float& f : half)
                f = in.Number();
            // The frame's rows are the axes scaled by the half sizes, its last row the centre.
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 4; ++column)
                    boxes.WriteF32(row == column ? half[row] : 0.0f);
            for (float f : {centre[0], centre[1], centre[2], 1.0f})
                boxes.WriteF32(f);
            boxes.WriteU32(in.Whole());
            boxes.WriteU32(LodNameKey(in.Next()));
            ++boxCount;
        } else if (word == "level") {
            levels.push_back(LodNameKey(in.Next()));
        } else if (word == "extra") {
            extra = LodNameKey(in.Next());
        } else if (word == "attached") {
            attached = LodNameKey(in.Next());
        } else if (word == "animation" || word == "sound") {
            // The number is read in a statement of its own because function arguments have no
            // fixed order of evaluation; with both reads in the call, the name could be taken
            // first.
            const uint32_t entry = in.Whole();
            (word == "animation" ? animations : sounds).emplace_back(entry, LodNameKey(in.Next()));
        } else {
            return false;
        }
    }
    // A failed read ends the loop as well, so this test guards all the writes below.
    if (in.failed)
        return false;
    ByteWriter k(key);
    k.WriteU32(ComputeNameKey(0, name));
    k.WriteU32(dataKey);
    for (float f : bounds)
        k.WriteF32(f);
    // The first twelve entries have 1 at 0, 5 and 10 and 0 elsewhere; the last four are all 1.
    for (int i = 0; i < 16; ++i)
        k.WriteF32(i < 12 ? (i % 5 == 0 ? 1.0f : 0.0f) : 1.0f);
    k.WriteF32(fade);
    k.WriteU32(flags);
    k.WriteU16(kLodDirectiveType);
    ByteWriter out(payload);
    out.WriteU32(sphereCount);
    out.WriteBytes(sphereBytes.data(), sphereBytes.size());
    out.WriteU32(boxCount);
    out.WriteBytes(boxBytes.data(), boxBytes.size());
    for (float f : factors)
        out.WriteF32(f);
    out.WriteU32(static_cast<uint32_t>(levels.size()));
    for (uint32_t level : levels)
        out.WriteU32(level);
    out.WriteU32(extra);
    WriteLodTable(out, animations);
    WriteLodTable(out, sounds);
    out.WriteU32(attached);
    return true;
}

bool ParseLodData(WordCursor& in, const std::string& name, std::vector<uint8_t>& key, std::vector<uint8_t>& payload)
{
    uint32_t flags = 0;
    std::vector<uint32_t> levels;
    uint32_t extra = 0;
    std::vector<uint8_t> lightBytes;
    ByteWriter light(lightBytes);
    bool hasLight = false;
    while (!in.AtEnd() && !in.failed) {
        const std::string& word = in.Next();
        if (word == "flags") {
            flags = in.Whole();
        } else if (word == "level") {
            levels.push_back(LodNameKey(in.Next()));
        } else if (word == "extra") {
            extra = LodNameKey(in.Next());
        } else if (word == "light" && !hasLight) {
            hasLight = true;
            for (int i = 0; i < 6; ++i)
                light.WriteF32(in.Number());
            for (int i = 0; i < 3; ++i)
                light.WriteU32(in.Whole());
            // Read here because the name stands before params, but written after the parameters.
            const uint32_t lightKey = LodNameKey(in.Next());
            // Parameters that are not given stay zero: "params 1 2 flags 3" stores 1, 2 and eleven
            // zeros, and flags is then read as the next option.
            std::array<float, kLodLightParameters> parameters = {};
            if (in.Is("params")) {
                in.Next();
                for (size_t i = 0; i < kLodLightParameters && !in.AtEnd() && !in.failed; ++i) {
                    // Looks at the word without taking it, so an option name is left for the main
                    // loop. The AtEnd test in the loop's condition keeps the index inside the
                    // list.
                    const std::string& next = in.words[in.at];
                    if (next == "flags" || next == "level" || next == "extra" || next == "light")
                        break;
                    parameters[i] = in.Number();
                }
            }
            for (float p : parameters)
                light.WriteF32(p);
            light.WriteU32(lightKey);
        } else {
            return false;
        }
    }
    if (in.failed)
        return false;
    // A key part that already has bytes is kept as it is; otherwise it becomes the name key alone.
    if (key.empty()) {
        ByteWriter k(key);
        k.WriteU32(ComputeNameKey(0, name));
    }
    ByteWriter out(payload);
    out.WriteU32(flags);
    out.WriteU32(static_cast<uint32_t>(levels.size()));
    for (uint32_t level : levels)
        out.WriteU32(level);
    out.WriteU32(extra);
    // Tells whether a light follows. With one, 92 bytes come next: six floats, three words,
    // thirteen parameters and the key. Without one, this byte ends the chunk.
    out.WriteU8(hasLight ? 1 : 0);
    out.WriteBytes(lightBytes.data(), lightBytes.size());
    return true;
}

} // namespace

bool AppendLodDirective(const std::vector<std::string>& words, const std::string& objectName,
                        std::vector<uint8_t>& key, std::vector<uint8_t>& payload, std::string& what)
{
    WordCursor in{words, 1};
    std::vector<uint8_t> newKey = key;
    std::vector<uint8_t> newPayload = payload;
    // Any first word but lod goes to ParseLodData, so the caller must pass on the right lines. The
    // cursor starts at 1, behind that word.
    const bool ok = words[0] == "lod" ? ParseLod(in, objectName, newKey, newPayload)
                                      : ParseLodData(in, objectName, newKey, newPayload);
    if (!ok) {
        // Names the last word taken, the one before the cursor, as the place where the line went
        // wrong.
        what = "\"" + words[0] + "\" line not understood (" +
               (in.at <= words.size() && in.at > 0 ? "near \"" + words[in.at - 1] + "\")" : std::string("at its end)"));
        return false;
    }
    key = std::move(newKey);
    payload = std::move(newPayload);
    return true;
}
