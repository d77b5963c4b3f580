#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

class BaseObject_Z;

/// Bits of SoundTrack::flags.
namespace SoundTrackFlag {
constexpr uint32_t kActive = 0x1;            ///< the track should sound this frame
constexpr uint32_t kMuted = 0x2;             ///< muted by the mute mask
constexpr uint32_t kStartPending = 0x4;      ///< the output (re)starts the voice at its beginning
constexpr uint32_t kLooping = 0x10;
constexpr uint32_t kRestartPending = 0x20;   ///< a one-shot was asked again while playing
constexpr uint32_t kNoStereo = 0x40;         ///< caller's bit 1 clear
constexpr uint32_t kNoAttenuation = 0x80;    ///< caller's bit 2 clear
constexpr uint32_t kCallerBit4Clear = 0x100; ///< recorded for callers only
constexpr uint32_t kDialogBit8Clear = 0x200; ///< recorded for callers only
constexpr uint32_t kStreamed = 0x400;        ///< music or dialogue fed through a stream
constexpr uint32_t kFadingOut = 0x800;
constexpr uint32_t kTwoChannels = 0x1000;    ///< a stereo sample is never panned
constexpr uint32_t kNeverCulled = 0x2000;    ///< never stopped for being out of range
constexpr uint32_t kOcclusionTest = 0x8000;
constexpr uint32_t kDialog = 0x10000;        ///< with kStreamed
constexpr uint32_t kLinked = 0x20000;        ///< never stolen
constexpr uint32_t kIgnoreCategory = 0x40000;
} // namespace SoundTrackFlag

/// Bits of the flags a caller hands to SoundManager_Z::PlaySound.
namespace SoundPlayFlag {
constexpr uint32_t kStereo = 0x1;
constexpr uint32_t kAttenuate = 0x2;
constexpr uint32_t kRecorded = 0x4;
constexpr uint32_t kRandomPitch = 0x20;
constexpr uint32_t kNeverCull = 0x40;
constexpr uint32_t kOcclusion = 0x200;
constexpr uint32_t kIgnoreCategory = 0x400;
constexpr uint32_t kNewTrack = 0x800;
} // namespace SoundPlayFlag

/// What a caller keeps to address a track later: a copy of the track's id at start (index in the
/// top byte, 24-bit serial below). Valid while non-zero and its serial equals the track's.
using TrackRef = uint32_t;

/// One of the sound manager's 80 playback tracks. Owned by SoundManager_Z; main thread.
/// Distances in metres, times in seconds, volumes as factors from 0 to 1.
struct SoundTrack {
    static constexpr uint32_t kSerialMask = 0xFFFFFFu;

    uint32_t id = 0;               ///< index in bits 24 to 31, serial in bits 0 to 23
    uint32_t startFrame = 0;       ///< kernel frame counter at the last allocation or reset
    float debugColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    Handle_Z sound;                ///< the Sound_Z played; null for music and dialogue
    Handle_Z node;                 ///< the emitting node; null when not positional
    const BaseObject_Z* subObject = nullptr; ///< places the emitter relative to the node when set
    float elapsed = 0.0f;
    uint8_t inUse = 0;
    float fadeRate = 0.0f;         ///< 1 / fade-out time, per second
    float fadeLevel = 0.0f;        ///< 1 falling to 0 while fading out
    int32_t frequency = 0;         ///< playback rate, Hz
    float ownVolume = 1.0f;        ///< the caller's factor
    float finalVolume = 0.0f;      ///< what the last frame computed
    Handle_Z notifyAgent;          ///< told when the track is reset (dialogue)
    uint32_t notifyWord = 0;
    uint32_t flags = 0;            ///< SoundTrackFlag bits
    float minDistance = 0.0f;      ///< full-volume radius of the last placement
    float maxDistance = 0.0f;      ///< silence radius of the last placement
    float distance = 0.0f;         ///< listener distance of the last placement
    int32_t userWords[3] = {-1, -1, -1};
    float occlusionFactor = 1.0f;  ///< distance multiplier while the emitter is occluded

    int Index() const { return static_cast<int>(id >> 24); }
    void AdvanceSerial()
    {
        uint32_t serial = (id + 1) & kSerialMask;
        if (serial == 0)
            serial = 1;
        id = (id & ~kSerialMask) | serial;
    }
    bool Matches(TrackRef ref) const { return ref != 0 && (ref & kSerialMask) == (id & kSerialMask); }
};
