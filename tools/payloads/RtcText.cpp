/*
 * Builds a cut-scene payload from text lines. RtcTextLine stores the simple values itself, sends
 * entry, attachment and track lines to their own functions, and leaves other keywords to
 * RtcKeyLine, which adds a key to the track started last. The string last, held by Parse and set
 * by RtcTrackStart, names the kind of that track, so a track line has to come before its keys. The
 * payload reaches the caller only when every line was accepted.
 */
#include "tools/payloads/RtcText.h"

#include "engine/kernel/NameKey_Z.h"
#include "tools/payloads/AnimEventText.h"
#include "tools/payloads/PayloadTextLine.h"

namespace {

using RtcWords = std::vector<std::string>;

/// The name key of a name; 0 for "-".
uint32_t RtcNameKey(const std::string& word)
{
    return word == "-" ? 0 : NameKeyOf(word.c_str());
}

// A word that is absent and a "-" both give key 0, so callers can pass the index of an optional
// word without checking the line's length.
Handle_Z RtcNamed(const RtcWords& w, size_t index)
{
    return Handle_Z(index < w.size() ? RtcNameKey(w[index]) : 0);
}

bool RtcEntryIndex(const std::string& word, int16_t& out)
{
    int32_t value = 0;
    // The limits make the 16-bit cast lossless; -1 is the one negative value let through.
    if (!ParsePayloadI32(word, value) || value < -1 || value > 0x7FFF)
        return false;
    out = static_cast<int16_t>(value);
    return true;
}

VectorKey RtcVectorKey(float time, const Vec3f& value)
{
    VectorKey key{};
    // Adding 0.5 before the cast rounds to the nearest frame: a time worth 2.6 frames becomes 3.1
    // and is cut to 3. This holds for times from zero up, and the frame number has to fit 16 bits.
    key.frame = static_cast<int16_t>(time / kVectorKeyFrame + 0.5f);
    key.value = value;
    return key;
}

FixedScalarKey RtcFixedKey(float time, float value)
{
    FixedScalarKey key{time, 0, 0, 0, 0};
    KeyTrack_SetFixedValue(key, value);
    return key;
}

// Both kinds of line append to the same list, so entries are numbered in text order across entry
// and mapentry lines together.
bool RtcEntryLine(const RtcWords& w, Rtc_Z::Payload& p)
{
    RtcObjectEntry entry;
    if (w[0] == "mapentry") {
        if (w.size() != 3 || !ParsePayloadI32(w[2], entry.objectId))
            return false;
        entry.fromMap = 1;
        entry.mapName = RtcNameKey(w[1]);
    } else {
        if (w.size() < 3 || w.size() > 5 || !ParsePayloadI32(w[2], entry.objectId))
            return false;
        entry.node = RtcNamed(w, 1);
        if (w.size() > 3 && !ParsePayloadI32(w[3], entry.parentIndex))
            return false;
        if (w.size() > 4)
            entry.parentName = RtcNameKey(w[4]);
    }
    p.entries.push_back(entry);
    return true;
}

bool RtcTrackStart(const RtcWords& w, Rtc_Z::Payload& p, std::string& last)
{
    int16_t entry = -1;
    uint32_t key = 0;
    if (w.size() < 2 || w.size() > 4 || !RtcEntryIndex(w[1], entry) || (w.size() > 2 && !ParsePayloadU32(w[2], key)))
        return false;
    // Set before the camera checks below, which may still refuse the line. That does no harm,
    // because a refused line ends the parse and no key line follows.
    last = w[0];
    if (w[0] == "object") {
        p.objectTracks.push_back({});
        p.objectTracks.back().entry = entry;
        p.objectTracks.back().key = key;
    } else if (w[0] == "light") {
        p.lightTracks.push_back({});
        p.lightTracks.back().entry = entry;
        p.lightTracks.back().key = key;
    } else {
        // A camera line must give its key, while object and light lines may omit it and get 0.
        if (w.size() != 3 && w.size() != 4)
            return false;
        p.cameraTracks.push_back({});
        p.cameraTracks.back().entry = entry;
        p.cameraTracks.back().cameraKey = key;
        int32_t target = 0;
        // A target is appended only when the line names one, so the target list does not run
        // parallel to the camera tracks: two cameras of which only the second has a target give
        // one element.
        if (w.size() == 4) {
            if (!ParsePayloadI32(w[3], target))
                return false;
            p.cameraTargets.push_back(target);
        }
    }
    return true;
}

bool RtcObjectKey(const RtcWords& w, RtcObjectTrack& t, std::string& what)
{
    float v[5];
    const std::string& k = w[0];
    // Handled first because the event parser checks the words and sets the message itself.
    if (k == "event")
        return ParseAnimEventLine(w, t.events, what);
    if (k == "position" && w.size() == 5 && ParsePayloadFloats(w, 1, 4, v)) {
        t.position.keys.Add(RtcVectorKey(v[0], {v[1], v[2], v[3]}));
    } else if (k == "scale" && w.size() == 3 && ParsePayloadFloats(w, 1, 2, v)) {
        // The text gives one scale, which is repeated for all three components.
        t.scale.keys.Add(RtcVectorKey(v[0], {v[1], v[1], v[1]}));
    } else if (k == "rotation" && w.size() == 6 && ParsePayloadFloats(w, 1, 5, v)) {
        PackedRotationKey key{v[0], {}};
        RotationKey_Pack(Quat(v[1], v[2], v[3], v[4]), key.q);
        t.rotation.Add(key);
    } else {
        return false;
    }
    return true;
}

bool RtcCameraKey(const RtcWords& w, RtcCameraTrack& t)
{
    float v[2];
    if (w.size() != 3 || !ParsePayloadFloats(w, 1, 2, v))
        return false;
    const std::string& k = w[0];
    // Far keys take the value as given, while roll, fov and near keys go through the fixed-point
    // conversion.
    if (k == "far")
        t.farDistance.keys.Add({v[0], v[1], 0.0f, 0.0f});
    else
        (k == "roll" ? t.roll : k == "fov" ? t.fieldOfView : t.nearDistance).keys.Add(RtcFixedKey(v[0], v[1]));
    return true;
}

bool RtcLightKey(const RtcWords& w, RtcLightTrack& t)
{
    float v[4];
    if (w[0] == "colour") {
        if (w.size() != 5 || !ParsePayloadFloats(w, 1, 4, v))
            return false;
        FixedVectorKey key{v[0], {}, {}, {}, 0};
        for (int i = 0; i < 3; ++i)
            key.value[i] = KeyTrack_ToFixed(v[i + 1]);
        t.colour.keys.Add(key);
        return true;
    }
    if (w.size() != 3 || !ParsePayloadFloats(w, 1, 2, v))
        return false;
    (w[0] == "radius" ? t.radius : t.parameter).keys.Add(RtcFixedKey(v[0], v[1]));
    return true;
}

// Only the entry and the object are required. "attach 2 DOOR" leaves the animation, map object and
// node reference at key 0.
bool RtcAttachLine(const RtcWords& w, Rtc_Z::Payload& p)
{
    RtcAttachment attachment;
    if (w.size() < 3 || w.size() > 6 || !ParsePayloadI32(w[1], attachment.entry))
        return false;
    attachment.object = RtcNamed(w, 2);
    attachment.animation = RtcNamed(w, 3);
    attachment.mapObjectName = w.size() > 4 ? RtcNameKey(w[4]) : 0;
    attachment.nodeReference = RtcNamed(w, 5);
    p.attachments.push_back(attachment);
    return true;
}

bool RtcKeyLine(const RtcWords& w, Rtc_Z::Payload& p, const std::string& last, std::string& what)
{
    const std::string& k = w[0];
    // Covers a key line before any track as well as one under the wrong kind, such as fov after an
    // object line.
    what = k + " outside a track that takes it";
    // A matching last means that RtcTrackStart has appended a track of this kind, so back() is
    // valid in each of these calls.
    if (last == "object" && (k == "position" || k == "scale" || k == "rotation" || k == "event"))
        return RtcObjectKey(w, p.objectTracks.back(), what);
    if (last == "camera" && (k == "roll" || k == "fov" || k == "far" || k == "near"))
        return RtcCameraKey(w, p.cameraTracks.back());
    if (last == "light" && (k == "colour" || k == "parameter" || k == "radius"))
        return RtcLightKey(w, p.lightTracks.back());
    return false;
}

bool RtcTextLine(const RtcWords& w, RtcText& out, std::string& last, std::string& what)
{
    Rtc_Z::Payload& p = out.payload;
    const std::string& k = w[0];
    if (k == "rtc" && w.size() == 2) {
        out.name = w[1];
    } else if (k == "duration" && w.size() == 2) {
        return ParsePayloadFloat(w[1], p.duration);
    } else if (k == "entry" || k == "mapentry") {
        return RtcEntryLine(w, p);
    } else if (k == "attach") {
        return RtcAttachLine(w, p);
    } else if (k == "object" || k == "camera" || k == "light") {
        return RtcTrackStart(w, p, last);
    } else if (k == "global") {
        // The event parser gets a copy of the words with the keyword changed to "event", so global
        // events share the syntax of track events.
        RtcWords event = w;
        event[0] = "event";
        return ParseAnimEventLine(event, p.globalEvents, what);
    } else if ((k == "table1" || k == "table2") && w.size() == 2) {
        (k == "table1" ? p.firstTable : p.secondTable).push_back(Handle_Z(RtcNameKey(w[1])));
    } else {
        return RtcKeyLine(w, p, last, what);
    }
    return true;
}

} // namespace

bool RtcText::Parse(std::string_view text, RtcText& out, std::string& error)
{
    RtcText parsed;
    // Empty until the first track line, which makes RtcKeyLine refuse keys that come before it.
    std::string last;
    if (!ForEachPayloadTextLine(text, error, [&](const RtcWords& w, std::string& what) {
            return RtcTextLine(w, parsed, last, what);
        }))
        return false;
    out = std::move(parsed);
    return true;
}
