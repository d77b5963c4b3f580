/*
 * Turns the lines of a node animation text into an AnimFrame_Z payload. Parse passes the words of
 * each line to NodeTextLine, which picks a branch by keyword and appends keys in text order, with
 * vector and colour keys going through NodeTextVectorKey. Key times are not compared here, so the
 * text itself has to give them in increasing order. Results collect in a local object that reaches
 * the caller only once the whole text is accepted.
 */
#include "tools/payloads/NodeAnimText.h"

#include "engine/kernel/NameKey_Z.h"
#include "tools/payloads/AnimEventText.h"
#include "tools/payloads/PayloadTextLine.h"

namespace {

using Words = std::vector<std::string>;

bool NodeTextVectorKey(const Words& w, AnimFrame_Z::Payload& p, std::string& what)
{
    float v[4];
    // Set before the checks so that a refusal reports it; when the line is accepted the message is
    // ignored.
    what = w[0] + " needs a time and three values";
    if (w.size() != 5 || !ParsePayloadFloats(w, 1, 4, v))
        return false;
    const Vec3f value{v[1], v[2], v[3]};
    if (w[0] == "vector") {
        FixedVectorKey key{v[0], {}, {}, {}, 0};
        key.value[0] = KeyTrack_ToFixed(value.x);
        key.value[1] = KeyTrack_ToFixed(value.y);
        key.value[2] = KeyTrack_ToFixed(value.z);
        p.vector.keys.Add(key);
    } else {
        (w[0] == "colour" ? p.colour : p.colour2).keys.Add({v[0], value});
    }
    return true;
}

// Most branches test the word count along with the keyword, so a duration line without a value
// falls to the last branch and is reported as "unknown line duration". A number that does not
// parse leaves the preset "bad line" in place.
bool NodeTextLine(const Words& w, NodeAnimText& out, std::string& what)
{
    AnimFrame_Z::Payload& p = out.payload;
    const std::string& k = w[0];
    float v[10];
    if (k == "nodeanim" && w.size() == 2) {
        out.name = w[1];
    } else if (k == "target" && w.size() == 2) {
        p.targetKey = NameKeyOf(w[1].c_str());
    } else if ((k == "duration" || k == "time" || k == "delay" || k == "previous") && w.size() == 2) {
        float value = 0.0f;
        if (!ParsePayloadFloat(w[1], value))
            return false;
        (k == "duration" ? p.duration : k == "time" ? p.time : k == "delay" ? p.delay : p.previousTime) = value;
    } else if (k == "flags" && w.size() == 2) {
        uint32_t flags = 0;
        // The payload keeps 16 bits of flags; 0x10000 and above are refused here because the cast
        // below would drop the high bits.
        if (!ParsePayloadU32(w[1], flags) || flags > 0xFFFF)
            return false;
        p.flags = static_cast<uint16_t>(flags);
    } else if (k == "position" && (w.size() == 5 || w.size() == 13)) {
        if (!ParsePayloadFloats(w, 1, 4, v))
            return false;
        FloatVectorKey key{v[0], {v[1], v[2], v[3]}, {}, {}};
        // In the 13-word form the value is in words 2 to 4, "in" is word 5 with its tangent in 6
        // to 8, and "out" is word 9 with its tangent in 10 to 12. The tangents land in v[4] to
        // v[6] and v[7] to v[9], behind the time and value already read.
        if (w.size() == 13) {
            if (w[5] != "in" || w[9] != "out" || !ParsePayloadFloats(w, 6, 3, v + 4) || !ParsePayloadFloats(w, 10, 3, v + 7))
                return false;
            key.inTangent = {v[4], v[5], v[6]};
            key.outTangent = {v[7], v[8], v[9]};
        }
        p.position.keys.Add(key);
    } else if (k == "rotation" && w.size() == 6) {
        if (!ParsePayloadFloats(w, 1, 5, v))
            return false;
        PackedRotationKey key{v[0], {}};
        RotationKey_Pack(Quat(v[1], v[2], v[3], v[4]), key.q);
        p.rotation.Add(key);
    } else if (k == "vector" || k == "colour" || k == "colour2") {
        return NodeTextVectorKey(w, p, what);
    } else if (k == "fraction" && w.size() == 3) {
        if (!ParsePayloadFloats(w, 1, 2, v))
            return false;
        FixedScalarKey key{v[0], 0, 0, 0, 0};
        KeyTrack_SetFixedValue(key, v[1]);
        p.pathFraction.keys.Add(key);
    } else if (k == "hold" && w.size() == 2) {
        // Rotation is not among the choices, so "hold rotation" ends with a null pointer and is
        // refused. The step bit is or-ed in, which keeps the track's other flags and makes a
        // repeated hold line harmless.
        uint32_t* flags = w[1] == "position" ? &p.position.flags : w[1] == "vector" ? &p.vector.flags
                        : w[1] == "fraction" ? &p.pathFraction.flags : w[1] == "colour" ? &p.colour.flags
                        : w[1] == "colour2" ? &p.colour2.flags : nullptr;
        what = "no track " + w[1] + " can hold";
        if (flags == nullptr)
            return false;
        *flags |= kKeyTrackStep;
    } else if (k == "event") {
        return ParseAnimEventLine(w, p.events, what);
    } else if (k == "path" && w.size() == 7) {
        NodeAnimPathRecord path;
        path.splineKey = NameKeyOf(w[1].c_str());
        if (!ParsePayloadFloats(w, 2, 4, v) || !ParsePayloadU32(w[6], path.orient))
            return false;
        path.lock[0] = v[0], path.lock[1] = v[1], path.lock[2] = v[2];
        path.lookAhead = v[3];
        p.paths.push_back(path);
    } else if (k == "link" && w.size() == 4) {
        float time = 0.0f;
        // The value 3 stands for an unknown action word and is refused by the test below.
        const uint32_t action = w[3] == "stop" ? 0u : w[3] == "start" ? 1u : w[3] == "pause" ? 2u : 3u;
        what = "link needs a time, an animation and start, stop or pause";
        if (!ParsePayloadFloat(w[1], time) || action > 2)
            return false;
        // Successive links with the same time share one record: links at 1, 1 and 2 make two
        // records, with two targets and one. Only the last record is compared, so returning to an
        // earlier time opens a new record.
        if (p.links.empty() || p.links.back().time != time)
            p.links.push_back({time, {}});
        p.links.back().targets.push_back({NameKeyOf(w[2].c_str()), Handle_Z(), action});
    } else {
        what = "unknown line " + k;
        return false;
    }
    return true;
}

} // namespace

bool NodeAnimText::Parse(std::string_view text, NodeAnimText& out, std::string& error)
{
    NodeAnimText result;
    if (!ForEachPayloadTextLine(text, error, [&result](const Words& w, std::string& what) {
            return NodeTextLine(w, result, what);
        }))
        return false;
    // Checked after the last line, so the nodeanim line may stand anywhere in the text.
    if (result.name.empty()) {
        error = ">? the text names no node animation (nodeanim NAME)";
        return false;
    }
    out = std::move(result);
    return true;
}
