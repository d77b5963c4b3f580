/*
 * Reads a material animation from keyword lines into its payload of key tracks. Parse hands each
 * line to MatTextLine, which sets single properties itself and passes the tracks of float values
 * to MatTextKey. The result is built aside and reaches the caller once all lines are read and a
 * name was given.
 */
#include "tools/payloads/MaterialAnimText.h"

#include "engine/kernel/NameKey_Z.h"
#include "tools/payloads/PayloadTextLine.h"

namespace {

using Words = std::vector<std::string>;

// Finds the flags word of a track by its name, or null for a name not listed. The mode, render and
// bitmap tracks are not offered, so a hold line cannot name them.
uint32_t* MatTextHoldFlags(MaterialAnim_Z::Tracks& t, const std::string& name)
{
    if (name == "offset")
        return &t.offset.flags;
    if (name == "scale")
        return &t.scale.flags;
    if (name == "rotation")
        return &t.rotation.flags;
    if (name == "colour")
        return &t.colour.flags;
    if (name == "colour2")
        return &t.colour2.flags;
    if (name == "opacity")
        return &t.opacity.flags;
    if (name == "params1")
        return &t.params1.flags;
    if (name == "params2")
        return &t.params2.flags;
    return nullptr;
}

/// A key of count values after its time.
bool MatTextKey(const Words& w, MaterialAnim_Z::Tracks& t, std::string& what)
{
    const std::string& k = w[0];
    // Rotation and opacity fall to the last case, one value. The caller passes on just the eight
    // track names handled here, so no other word is taken for opacity.
    const size_t count = k == "offset" || k == "scale" ? 2 : k == "colour" || k == "colour2" ? 3
                       : k == "params1" || k == "params2" ? 4 : 1;
    // Room for the time and at most four values. "offset 0.5 1 2" has count 2 and four words, and
    // gives v = 0.5, 1, 2: the time first, then the pair.
    float v[5];
    what = k + " needs a time and " + std::to_string(count) + " values";
    if (w.size() != count + 2 || !ParsePayloadFloats(w, 1, count + 1, v))
        return false;
    if (k == "offset" || k == "scale")
        (k == "offset" ? t.offset : t.scale).keys.Add({v[0], {v[1], v[2]}});
    else if (k == "colour" || k == "colour2")
        (k == "colour" ? t.colour : t.colour2).keys.Add({v[0], {v[1], v[2], v[3]}});
    else if (k == "params1" || k == "params2")
        (k == "params1" ? t.params1 : t.params2).keys.Add({v[0], {v[1], v[2], v[3], v[4]}});
    else
        (k == "rotation" ? t.rotation : t.opacity).keys.Add({v[0], KeyTrack_ToFixed(v[1]), 0});
    return true;
}

// Single properties overwrite, so the last line wins, while track lines each add a key. Bitmap and
// material names are hashed to keys at once and their text is not kept.
bool MatTextLine(const Words& w, MaterialAnimText& out, std::string& what)
{
    MaterialAnim_Z::Payload& p = out.payload;
    MaterialAnim_Z::Tracks& t = p.tracks;
    const std::string& k = w[0];
    if (k == "materialanim" && w.size() == 2) {
        out.name = w[1];
    } else if (k == "material" && w.size() == 2) {
        p.materialKey = NameKeyOf(w[1].c_str());
    } else if (k == "length" && w.size() == 2) {
        return ParsePayloadFloat(w[1], p.length);
    } else if (k == "flags" && w.size() == 2) {
        uint32_t flags = 0;
        // The payload holds the flags in one byte: 255 is accepted, 256 is refused before the cast
        // could cut it to 0.
        if (!ParsePayloadU32(w[1], flags) || flags > 0xFF)
            return false;
        p.flags = static_cast<uint8_t>(flags);
    } else if (k == "mode" || k == "render") {
        float time = 0.0f;
        uint32_t value = 0;
        what = k + " needs a time and a value";
        if (w.size() != 3 || !ParsePayloadFloat(w[1], time) || !ParsePayloadU32(w[2], value))
            return false;
        (k == "mode" ? t.mode : t.renderFlags).Add({time, value});
    } else if (k == "bitmap" && w.size() == 3) {
        float time = 0.0f;
        if (!ParsePayloadFloat(w[1], time))
            return false;
        t.bitmaps.Add({time, Handle_Z(NameKeyOf(w[2].c_str()))});
    } else if (k == "hold" && w.size() == 2) {
        // The step bit belongs to the track and is added to the bits already there, so a hold line
        // may come before or after the track's keys.
        uint32_t* flags = MatTextHoldFlags(t, w[1]);
        what = "no track " + w[1] + " can hold";
        if (flags == nullptr)
            return false;
        *flags |= kKeyTrackStep;
    } else if (k == "offset" || k == "scale" || k == "rotation" || k == "opacity" || k == "colour" || k == "colour2" ||
               k == "params1" || k == "params2") {
        return MatTextKey(w, t, what);
    } else {
        what = "unknown line " + k;
        return false;
    }
    return true;
}

} // namespace

bool MaterialAnimText::Parse(std::string_view text, MaterialAnimText& out, std::string& error)
{
    MaterialAnimText result;
    if (!ForEachPayloadTextLine(text, error, [&result](const Words& w, std::string& what) {
            return MatTextLine(w, result, what);
        }))
        return false;
    // Checked after the last line, so the materialanim line may stand anywhere in the text. A
    // failure here leaves out unchanged, just as a bad line does.
    if (result.name.empty()) {
        error = ">? the text names no material animation (materialanim NAME)";
        return false;
    }
    out = std::move(result);
    return true;
}
