/*
 * Turns one flare, rotshape or rotshapedata line into the bytes of an object's key part and chunk.
 * A parser walks the words with a cursor and gathers what it finds in local values, because the
 * counts stand ahead of the data in the output. It writes once the line has ended without a failed
 * read. AppendFlareDirective picks the parser, lends it copies of key and payload, and moves the
 * copies back on success.
 */
#include "tools/bigfile/FlareDirectives.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "tools/bigfile/WordCursor.h"

#include <array>
#include <cstdlib>

namespace {

constexpr uint32_t kDirectiveObjectFlags = 0x001FFC30u;
/// A flare's own flags without 0x4 (out of the display grid), which the class sets on a new object:
/// a written flare stays in the display grid, where the world's draw finds it, and out of the
/// collision grid.
constexpr uint32_t kFlareFlags = 0x48;
constexpr uint32_t kFlareOccluder = 0x400000;
constexpr uint32_t kShapeAnimated = 0x2;
constexpr uint16_t kFlareType = 19;
constexpr uint16_t kShapeType = 4;

/// The object part of a placed object: its name, no data, a unit sphere, the identity block.
void WriteObjectKey(ByteWriter& out, const std::string& name, uint32_t flags, uint16_t type)
{
    out.WriteU32(ComputeNameKey(0, name));
    out.WriteU32(0);
    for (const float f : {0.0f, 0.0f, 0.0f, 1.0f})
        out.WriteF32(f);
    // Entries 0, 5 and 10 become 1 and the others of the first twelve 0; the last four are all 1.
    for (int i = 0; i < 16; ++i)
        out.WriteF32(i < 12 ? (i % 5 == 0 ? 1.0f : 0.0f) : 1.0f);
    out.WriteF32(0.0f);
    out.WriteU32(flags);
    out.WriteU16(type);
}

bool ParseFlare(WordCursor& in, const std::string& name, std::vector<uint8_t>& key, std::vector<uint8_t>& payload)
{
    uint8_t enabled = 1;
    uint32_t flags = kDirectiveObjectFlags | kFlareFlags;
    // Elements are encoded here first, since their count must be written before them.
    std::vector<uint8_t> elements;
    ByteWriter out(elements);
    uint32_t count = 0;
    while (!in.AtEnd() && !in.failed) {
        const std::string& word = in.Next();
        if (word == "off") {
            enabled = 0;
        } else if (word == "occluder") {
            flags |= kFlareOccluder;
        } else if (word == "element") {
            // An element takes 60 bytes: these six floats, eight texture coordinates and the
            // linked object's key.
            for (int i = 0; i < 6; ++i)
                out.WriteF32(in.Number());
            const std::string& linked = in.Next();
            std::array<float, 8> uv = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
            if (in.Is("uv")) {
                in.Next();
                for (float& c : uv)
                    c = in.Number();
            }
            for (float c : uv)
                out.WriteF32(c);
            // The linked name stands before uv on the line, but its key is stored after the
            // coordinates.
            out.WriteU32(ComputeNameKey(0, linked));
            ++count;
        } else {
            return false;
        }
    }
    // The loop also ends when a read fails, so this test must come before anything is written.
    if (in.failed)
        return false;
    ByteWriter keyOut(key);
    WriteObjectKey(keyOut, name, flags, kFlareType);
    ByteWriter payloadOut(payload);
    payloadOut.WriteU8(enabled);
    payloadOut.WriteU32(count);
    payloadOut.WriteBytes(elements.data(), elements.size());
    return true;
}

// One point as read from the line; frames holds two vectors of three floats one after the other.
struct ShapePoint {
    float position[3];
    uint32_t index;
    uint32_t animationKey;
    float frames[6];
};

bool ParseRotShape(WordCursor& in, const std::string& name, std::vector<uint8_t>& key,
                   std::vector<uint8_t>& payload)
{
    bool animated = false;
    float nearFade = 0.0f;
    uint32_t variant = 0;
    std::vector<uint32_t> materials;
    std::vector<ShapePoint> points;
    while (!in.AtEnd() && !in.failed) {
        const std::string& word = in.Next();
        if (word == "animated") {
            animated = true;
        } else if (word == "nearfade") {
            nearFade = in.Number();
        } else if (word == "variant") {
            variant = in.Whole();
        } else if (word == "material") {
            // Takes names until the word point or the end of the line, so the other options must
            // stand before material: in "material A animated point", animated is taken as a second
            // material name.
            while (!in.AtEnd() && !in.Is("point"))
                materials.push_back(ComputeNameKey(0, in.Next()));
        } else if (word == "point") {
            // The braces matter: a braced list is evaluated left to right, so X, Y, Z and INDEX
            // are read in the order they are typed.
            ShapePoint p{{in.Number(), in.Number(), in.Number()}, in.Whole(), 0, {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}};
            // key must come before frame. In the other order the main loop meets key as an unknown
            // word and refuses the line.
            if (in.Is("key")) {
                in.Next();
                p.animationKey = ComputeNameKey(0, in.Next());
            }
            if (in.Is("frame")) {
                in.Next();
                for (float& f : p.frames)
                    f = in.Number();
            }
            points.push_back(p);
        } else {
            return false;
        }
    }
    // The variant is stored in 16 bits, so a larger one is refused instead of being cut.
    if (in.failed || variant > 0xFFFF)
        return false;
    ByteWriter keyOut(key);
    WriteObjectKey(keyOut, name, kDirectiveObjectFlags | (animated ? kShapeAnimated : 0u), kShapeType);
    ByteWriter out(payload);
    out.WriteU32(static_cast<uint32_t>(points.size()));
    for (const ShapePoint& p : points)
        for (float f : p.position)
            out.WriteF32(f);
    out.WriteU32(0);
    out.WriteU32(static_cast<uint32_t>(points.size()));
    for (const ShapePoint& p : points)
        out.WriteU32(p.index);
    // These keys have no count of their own: their presence follows the animated flag in the key
    // part, their number the points. A key given without animated is read and dropped.
    if (animated)
        for (const ShapePoint& p : points)
            out.WriteU32(p.animationKey);
    // Counts vectors, not points or floats: 3 points give 6, followed by 18 floats.
    out.WriteU32(static_cast<uint32_t>(2 * points.size()));
    for (const ShapePoint& p : points)
        for (float f : p.frames)
            out.WriteF32(f);
    out.WriteU32(0);
    out.WriteU32(static_cast<uint32_t>(materials.size()));
    for (uint32_t m : materials)
        out.WriteU32(m);
    out.WriteF32(nearFade);
    out.WriteU16(static_cast<uint16_t>(variant));
    return true;
}

// Values and seven-word records are kept in two lists because the chunk stores all the values
// before the first record. Two entries give 4 bytes of values, then 14 words with no padding
// between. The key part is not touched.
bool ParseRotShapeData(WordCursor& in, std::vector<uint8_t>& payload)
{
    uint32_t flags = 1;
    std::vector<uint32_t> values;
    std::vector<uint32_t> records;
    while (!in.AtEnd() && !in.failed) {
        const std::string& word = in.Next();
        if (word == "flags") {
            flags = in.Whole();
        } else if (word == "entry") {
            values.push_back(in.Whole());
            for (int i = 0; i < 7; ++i)
                records.push_back(in.Whole());
            if (values.back() > 0xFFFF)
                return false;
        } else {
            return false;
        }
    }
    if (in.failed)
        return false;
    ByteWriter out(payload);
    out.WriteU32(flags);
    out.WriteU32(static_cast<uint32_t>(values.size()));
    for (uint32_t v : values)
        out.WriteU16(static_cast<uint16_t>(v));
    for (uint32_t w : records)
        out.WriteU32(w);
    return true;
}

} // namespace

bool AppendFlareDirective(const std::vector<std::string>& words, const std::string& objectName,
                          std::vector<uint8_t>& key, std::vector<uint8_t>& payload, std::string& what)
{
    // Starts behind the directive's own word; words must hold at least that one.
    WordCursor in{words, 1};
    std::vector<uint8_t> newKey = key;
    std::vector<uint8_t> newPayload = payload;
    bool ok = false;
    // Any first word other than flare and rotshape is read as rotshapedata, so the caller has to
    // sort the lines.
    if (words[0] == "flare")
        ok = ParseFlare(in, objectName, newKey, newPayload);
    else if (words[0] == "rotshape")
        ok = ParseRotShape(in, objectName, newKey, newPayload);
    else
        ok = ParseRotShapeData(in, newPayload);
    if (!ok) {
        // The cursor stands one past the last word taken, so at - 1 names the word where reading
        // stopped.
        what = "\"" + words[0] + "\" line not understood (" +
               (in.at <= words.size() && in.at > 0 ? "near \"" + words[in.at - 1] + "\")" : std::string("at its end)"));
        return false;
    }
    key = std::move(newKey);
    payload = std::move(newPayload);
    return true;
}
