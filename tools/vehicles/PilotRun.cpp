/*
 * Feeds a scripted series of vehicle states to a pilot figure's reactions and limb IK, and prints
 * what comes of each frame. RunPilotScript loads the skeleton text with its own matrix pool and
 * animation manager in gData, checks the limb bones, prints the chains once and then steps through
 * the states. In each frame the reactions move the tracks first, then the IK is solved limb by
 * limb. Tracks, reaction state and limb states last for the whole run, so a frame depends on those
 * before it.
 */
#include "tools/vehicles/PilotRun.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "game/vehicles/PilotLimbs.h"
#include "game/vehicles/PilotReactions.h"
#include "tools/payloads/SkelText.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

// Text past 255 characters is cut, since vsnprintf keeps one byte of the buffer for the ending
// zero.
[[gnu::format(printf, 2, 3)]] void PilotRunAppend(std::string& out, const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    out += line;
}

/// Tracks as the figure's blend player keeps them: the animation and its weight.
class PilotRunTracks : public PilotTrackPlayer {
public:
    explicit PilotRunTracks(float length) : length(length) {}
    void Start(int32_t track, int32_t animation, float, float weight) override
    {
        animations[track] = animation;
        weights[track] = weight;
    }
    float GetWeight(int32_t track) const override { return weights[track]; }
    void SetWeight(int32_t track, float weight) override { weights[track] = weight; }
    void Stop(int32_t track) override
    {
        animations[track] = -1;
        weights[track] = 0.0f;
    }
    void SetTrackFlag(int32_t track, uint16_t flag) override { flags[track] = flag; }
    void StopAll() override
    {
        for (int32_t t = 0; t < kPilotReactionTracks; ++t)
            Stop(t);
    }
    float GetLength(int32_t) const override { return length; }

    int32_t animations[kPilotReactionTracks] = {-1, -1, -1};
    float weights[kPilotReactionTracks] = {};
    uint16_t flags[kPilotReactionTracks] = {};

private:
    float length;
};

/// The script's markers, given in the figure's frame (the figure stands at the origin).
class PilotRunMarkers : public PilotMarkerSource {
public:
    explicit PilotRunMarkers(const PilotScript& script) : script(script) {}
    bool FindMarker(NameKey_Z key, Vec3f& position, Quat& rotation) override
    {
        // The first marker of a name wins when the script gives it twice. A name that is not there
        // leaves position and rotation as they were.
        for (const PilotScript::Marker& marker : script.markers) {
            if (NameKeyOf(marker.name.c_str()) != key)
                continue;
            position = marker.position;
            rotation = Quat();
            return true;
        }
        return false;
    }

private:
    const PilotScript& script;
};

/// The classic 15-bit rule from seed 1: a run prints the same on every machine.
float PilotRunRandom()
{
    // The state is static, so a later call goes on from where the last one stopped. From 1 the
    // first step gives 2745024, whose upper bits are 41, so the first value is 41 / 32768, about
    // 0.00125.
    static uint32_t state = 1;
    state = state * 214013u + 2531011u;
    return static_cast<float>((state >> 16) & 0x7FFF) / 32768.0f;
}

void AppendPilotChains(Skel_Z& skeleton, std::string& out)
{
    const PilotLimb limbs[] = {PilotLimb::RightFoot, PilotLimb::LeftFoot, PilotLimb::RightHand, PilotLimb::LeftHand};
    for (PilotLimb limb : limbs) {
        const PilotLimbBones& bones = GetPilotLimbBones(limb);
        const BoneNode_Z* middle = skeleton.GetBoneBySlot(bones.middle);
        // The y axis stands in when the bone is absent or turned by under 0.001 radians, too
        // little to divide by. A rotation vector of (0, 0, 1.5) gives the axis (0, 0, 1).
        Vec3f axis(0.0f, 1.0f, 0.0f);
        if (middle != nullptr) {
            const Vec3f a = Quat::ToRotationVector(middle->localRotation);
            if (a.Length() >= 0.001f)
                axis = a * (1.0f / a.Length());
        }
        const char* limits = limb == PilotLimb::RightHand  ? " elbow [0.1, 3] shoulder [-10, 0]"
                             : limb == PilotLimb::LeftHand ? " elbow [0.1, 3]"
                                                           : "";
        PilotRunAppend(out, "chain %s effector %d middle %d upper %d axis %.3f %.3f %.3f%s\n", bones.marker, bones.effector,
                       bones.middle, bones.upper, static_cast<double>(axis.x), static_cast<double>(axis.y),
                       static_cast<double>(axis.z), limits);
    }
}

void AppendPilotTracks(const PilotReactionState& state, const PilotRunTracks& tracks, std::string& out)
{
    PilotRunAppend(out, " forced %d left %.3f tracks", state.forced, static_cast<double>(state.forcedTimeLeft));
    for (int32_t t = 0; t < kPilotReactionTracks; ++t) {
        // The reaction state decides whether a track shows as empty, while the weight comes from
        // the player. Reaction 12 at half weight on track 1 prints as "1:12/0.50", with a star
        // while that track's flag word is zero.
        if (state.tracks[t] < 0)
            PilotRunAppend(out, " %d:-", t);
        else
            PilotRunAppend(out, " %d:%d/%.2f%s", t, state.tracks[t], static_cast<double>(tracks.weights[t]),
                           t > 0 && tracks.flags[t] == 0 ? "*" : "");
    }
}

void RunPilotFrames(Skel_Z& skeleton, const PilotScript& script, std::string& out)
{
    PilotReactionState state;
    FillPilotReactionAnimations(script.kind, state.animations);
    PilotRunTracks tracks(script.length);
    PilotReactions reactions(state, tracks, &PilotRunRandom);
    PilotRunMarkers markers(script);
    PilotFigureFrame figure;
    figure.skeleton = &skeleton;
    PilotLimbState limbs[kPilotLimbCount];
    const PilotLimb order[] = {PilotLimb::RightFoot, PilotLimb::LeftFoot, PilotLimb::RightHand, PilotLimb::LeftHand};
    float airborne = 0.0f;
    float time = 0.0f;
    bool ejected = false;
    int64_t frame = 0;
    for (const PilotScript::State& s : script.states) {
        // Rounds up: 0.05 s at 1/30 s is 1.5 steps and runs 2 frames. Taking off 1e-4 first keeps
        // a quotient that float rounding leaves just over 30 from becoming 31.
        // PilotScript::CountFrames uses the same sum and must change with it.
        const int64_t frames = static_cast<int64_t>(std::ceil(s.seconds / script.step - 1e-4f));
        for (int64_t i = 0; i < frames; ++i, ++frame) {
            time += script.step;
            // The clock runs on through consecutive air states and drops to zero in the first
            // ground frame, so a long flight may be split over several states.
            airborne = s.air ? airborne + script.step : 0.0f;
            PilotRunAppend(out, "frame %lld t %.3f speed %.2f air %.2f steer %.2f lean %.2f", static_cast<long long>(frame),
                           static_cast<double>(time), static_cast<double>(s.speed), static_cast<double>(airborne),
                           static_cast<double>(s.steer), static_cast<double>(s.lean));
            // Ejection is for good: later states without "wreck" still print as ejected, and this
            // block runs once.
            if (s.wreck && !ejected) {
                // Thrown off: the reactions stop and the IK leaves the limbs alone.
                ejected = true;
                tracks.StopAll();
                // The table of reaction animations was filled once before the loop, so it is saved
                // and put back around the reset.
                const PilotReactionState kept = state;
                state.Reset();
                std::copy(std::begin(kept.animations), std::end(kept.animations), state.animations);
            }
            if (ejected) {
                out += " ejected\n";
                continue;
            }
            PilotReactionInputs in;
            in.dt = script.step;
            in.speed = s.speed;
            in.localVelocity = Vec3f(0.0f, s.verticalSpeed, s.speed);
            in.verticalSpeed = s.verticalSpeed;
            in.airborneClock = airborne;
            in.steer = s.steer;
            in.lean = s.lean;
            in.category = script.category;
            in.animKind = script.kind;
            in.height = s.height;
            in.pedals = s.pedals;
            in.reverseGear = s.reverse;
            // A state has contact by default, so "air" has to overrule it here.
            in.enoughWheelContact = s.contact && !s.air;
            in.shock = s.shock;
            in.topSpeed = script.topSpeed;
            in.playerVehicle = true;
            reactions.Update(in);
            AppendPilotTracks(state, tracks, out);
            out += " ik";
            for (PilotLimb limb : order) {
                // The solver is called even when the limb's marker is missing; a dash then takes
                // the place of the distance.
                SolvePilotLimb(limb, limbs[static_cast<int32_t>(limb)], figure, markers, script.step);
                Vec3f target;
                Quat rotation;
                const PilotLimbBones& bones = GetPilotLimbBones(limb);
                if (!markers.FindMarker(NameKeyOf(bones.marker), target, rotation)) {
                    out += " -";
                    continue;
                }
                // World and marker positions can be compared directly as the figure stands at the
                // origin. RunPilotScript has already refused skeletons that lack this bone.
                const Vec3f at = skeleton.GetBoneBySlot(bones.effector)->WorldMatrix().Translation();
                PilotRunAppend(out, " %.3f", static_cast<double>((at - target).Length()));
            }
            out += '\n';
        }
    }
}

} // namespace

bool RunPilotScript(const std::string& skeletonText, const PilotScript& script, std::string& out, std::string& error)
{
    SkelText text;
    std::string parseError;
    if (!SkelText::Parse(skeletonText, text, parseError)) {
        error = parseError.rfind(">?", 0) == 0 ? parseError : ">? " + parseError;
        return false;
    }
    Mat4x4Buffer_Z pool;
    AnimationManager_Z animations;
    Mat4x4Buffer_Z* previousPool = gData.matrixBuffer1;
    AnimationManager_Z* previousManager = gData.animationManager;
    // The globals point at locals from here on, so nothing may return before they are put back
    // below. The inner block ends the skeleton's life while they still point at the pool and
    // manager it was loaded with.
    gData.matrixBuffer1 = &pool;
    gData.animationManager = &animations;
    bool done = false;
    {
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        SkelLoad_Z::Write(writer, text.payload);
        ByteReader reader(bytes.data(), bytes.size());
        Skel_Z skeleton;
        if (!RegisterPilotBoneNames(animations) || !skeleton.Load(reader)) {
            error = ">? the skeleton does not read";
        } else {
            skeleton.BuildSlotTables(animations);
            bool complete = true;
            for (PilotLimb limb : {PilotLimb::RightFoot, PilotLimb::LeftFoot, PilotLimb::RightHand, PilotLimb::LeftHand}) {
                const PilotLimbBones& bones = GetPilotLimbBones(limb);
                // A negative id means the limb has no such bone and is passed over. The search
                // goes on after a miss, so error names the last bone missing.
                for (int32_t id : {bones.effector, bones.middle, bones.upper, bones.further})
                    if (id >= 0 && skeleton.GetBoneBySlot(id) == nullptr) {
                        error = ">? the skeleton has no bone of id " + std::to_string(id) + " for " + bones.marker;
                        complete = false;
                    }
            }
            if (complete) {
                AppendPilotChains(skeleton, out);
                RunPilotFrames(skeleton, script, out);
                done = true;
            }
        }
    }
    gData.animationManager = previousManager;
    gData.matrixBuffer1 = previousPool;
    return done;
}
