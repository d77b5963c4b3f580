/*
 * Turns one manifest line, already split into words, into the stored bytes of a particle object,
 * its data or a warp box. AppendParticleDirective picks a parser by the first word and hands it a
 * shared WordCursor, whose failed flag carries a bad read through to the parser's final check.
 * Each parser reads the whole line into local values first and writes fields in stored order only
 * once the line has been accepted.
 */
#include "tools/bigfile/ParticleDirectives.h"

#include "engine/geometry/ParticlesData_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "tools/bigfile/WordCursor.h"
#include "tools/payloads/ParticlesPayload.h"

#include <bit>
#include <cstdlib>

namespace {

constexpr uint32_t kParticleObjectFlags = 0x001FFC40u;
constexpr uint16_t kParticleType = 18;
constexpr uint32_t kDefaultDataFlags = 0x101;
constexpr uint16_t kDefaultCapacity = 256;

// Wraps one set of values in a key whose leading member is zero, for tracks that get a single key
// here.
template <int N>
ParticleKey<N> Flat(const float (&values)[N])
{
    ParticleKey<N> key{0.0f, {}};
    for (int i = 0; i < N; ++i)
        key.values[i] = values[i];
    return key;
}

// Reads an emitter's words in fixed order: material name, element count, emission amount, life,
// speed, size, spread, three colour parts, then optionally "flags" and a number. The caller has
// already consumed the word "emitter".
bool ParseEmitter(WordCursor& in, ParticleEmitter& e)
{
    e.materialReference = Handle_Z(NameKeyOf(in.Next().c_str()));
    e.elementCount = static_cast<uint16_t>(in.Whole(0xFFFF));
    e.emissionAmount = static_cast<uint16_t>(in.Whole(0xFFFF));
    e.life = in.Number();
    e.speed = in.Number();
    // One number fills both size factors, and the next one both spreads.
    e.sizeFactorA = e.sizeFactorB = in.Number();
    e.firstSpread = e.secondSpread = in.Number();
    // Braced initialisers are evaluated left to right, so the three reads keep the order of the
    // words.
    const float colour[3] = {in.Number(), in.Number(), in.Number()};
    // A "flags" word replaces this default rather than adding to it, so a line that still wants
    // looping must include that bit.
    e.flags = ParticleEmitter::kLoop;
    if (in.Is("flags")) {
        in.Next();
        e.flags = in.Whole();
    }
    e.gravity = 0.0f;
    e.duration = 1.0f;
    e.lifeTrack.keys.Add(Flat<2>({1.0f, 1.0f}));
    e.rateTrack.keys.Add(Flat<4>({1.0f, 1.0f, 1.0f, 1.0f}));
    e.ageTrackA.keys.Add(Flat<4>({1.0f, 1.0f, 1.0f, 1.0f}));
    e.ageTrackB.keys.Add(KeyFloat{0.0f, 1.0f});
    e.ageTrackC.keys.Add(KeyFloat{0.0f, 1.0f});
    e.startColourTrack.keys.Add(Flat<3>(colour));
    e.tintTrack.keys.Add(Flat<3>({1.0f, 1.0f, 1.0f}));
    return !in.failed;
}

// Options may come in any order; a repeated "capacity" overrides the earlier one, while each
// "emitter" adds another. At least one emitter is required.
bool ParseParticles(WordCursor& in, const std::string& name, std::vector<uint8_t>& key, std::vector<uint8_t>& payload)
{
    Particles_Z values;
    values.capacity = kDefaultCapacity;
    while (!in.AtEnd() && !in.failed) {
        const std::string& word = in.Next();
        if (word == "capacity") {
            values.capacity = static_cast<uint16_t>(in.Whole(0xFFFF));
        } else if (word == "emitter") {
            ParticleEmitter emitter;
            if (!ParseEmitter(in, emitter))
                return false;
            values.emitters.push_back(std::move(emitter));
        } else {
            return false;
        }
    }
    if (in.failed || values.emitters.empty())
        return false;
    ByteWriter k(key);
    k.WriteU32(ComputeNameKey(0, name));
    k.WriteU32(0);
    for (const float f : {0.0f, 0.0f, 0.0f, 1.0f})
        k.WriteF32(f);
    // The first twelve floats are 1 at indexes 0, 5 and 10 and 0 elsewhere, three rows of an
    // identity matrix; the last four are all 1.
    for (int i = 0; i < 16; ++i)
        k.WriteF32(i < 12 ? (i % 5 == 0 ? 1.0f : 0.0f) : 1.0f);
    k.WriteF32(0.0f);
    k.WriteU32(kParticleObjectFlags);
    k.WriteU16(kParticleType);
    ByteWriter p(payload);
    WriteParticlesPayload(p, values);
    return true;
}

bool ParseParticlesData(WordCursor& in, std::vector<uint8_t>& payload)
{
    ParticlesData_Z values;
    values.SetFlags(kDefaultDataFlags);
    // Records that the word was seen, since "states" with no counts after it is accepted and
    // leaves the instance list empty.
    bool states = false;
    while (!in.AtEnd() && !in.failed) {
        const std::string& word = in.Next();
        if (word == "flags") {
            values.SetFlags(in.Whole());
        } else if (word == "fade") {
            const float out = in.Number();
            const float fadeIn = in.Number();
            // The slots are 32-bit words, so the float's bits are stored unconverted: 1.0 becomes
            // 0x3F800000.
            values.values[4] = std::bit_cast<uint32_t>(out);
            values.values[5] = std::bit_cast<uint32_t>(fadeIn);
        } else if (word == "states") {
            states = true;
            // Takes every remaining word as a count, so "states" must come last; "states 32 8"
            // makes two instances.
            while (!in.AtEnd() && !in.failed) {
                EmitterInstance instance;
                instance.elementCount = static_cast<uint16_t>(in.Whole(0xFFFF));
                instance.ClearGroups();
                values.instances.Add(instance);
            }
        } else {
            return false;
        }
    }
    if (in.failed || !states)
        return false;
    ByteWriter p(payload);
    WriteParticlesDataPayload(p, values);
    return true;
}

bool ParseWarp(WordCursor& in, std::vector<uint8_t>& payload)
{
    uint32_t flags = 0;
    // A negative start makes "box" mandatory, because the check after the loop accepts only a
    // positive size.
    float half = -1.0f;
    uint32_t faces[6] = {};
    uint32_t root = 0;
    while (!in.AtEnd() && !in.failed) {
        const std::string& word = in.Next();
        if (word == "flags") {
            flags = in.Whole();
        } else if (word == "box") {
            half = in.Number();
        } else if (word == "faces") {
            // Exactly six names are read, in the order they are written out; without "faces" all
            // six keys stay zero.
            for (uint32_t& face : faces)
                face = NameKeyOf(in.Next().c_str());
        } else if (word == "root") {
            root = NameKeyOf(in.Next().c_str());
        } else {
            return false;
        }
    }
    // Written as a negated comparison so that a NaN is rejected too.
    if (in.failed || !(half > 0.0f))
        return false;
    ByteWriter w(payload);
    w.WriteU32(flags);
    // The corners as the face table reads them: 0 to 3 on the near side, 4 to 7 on the far.
    const float h = half;
    // "box 10" gives a cube from -10 to 10 on each axis, centred on the origin.
    const float corners[8][3] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                                 {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    for (const auto& corner : corners)
        for (float c : corner)
            w.WriteF32(c);
    w.WriteF32(1.0f);
    w.WriteU32(0);
    w.WriteF32(50.0f);
    for (uint32_t face : faces)
        w.WriteU32(face);
    w.WriteU32(root);
    w.WriteU32(0);
    return true;
}

} // namespace

// Expects at least one word, as words[0] selects the parser; anything other than the two particle
// words is parsed as a warp.
bool AppendParticleDirective(const std::vector<std::string>& words, const std::string& objectName,
                             std::vector<uint8_t>& key, std::vector<uint8_t>& payload, std::string& what)
{
    WordCursor in{words, 1};
    // The parsers append to copies, so a rejected line leaves the caller's key and payload as they
    // were.
    std::vector<uint8_t> newKey = key;
    std::vector<uint8_t> newPayload = payload;
    bool ok = false;
    if (words[0] == "particles")
        ok = ParseParticles(in, objectName, newKey, newPayload);
    else if (words[0] == "particlesdata")
        ok = ParseParticlesData(in, newPayload);
    else
        ok = ParseWarp(in, newPayload);
    if (!ok) {
        // The word quoted is the one just before the cursor, normally the last one read.
        what = "\"" + words[0] + "\" line not understood (" +
               (in.at <= words.size() && in.at > 0 ? "near \"" + words[in.at - 1] + "\")" : std::string("at its end)"));
        return false;
    }
    key = std::move(newKey);
    payload = std::move(newPayload);
    return true;
}
