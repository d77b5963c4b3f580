#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/SoundTrack.h"

#include <cstdint>

class Renderer_Z;
class SoundManager_Z;
struct Float4;

/// One fading sound of a vehicle: a looping or one-shot sample of the vehicle's bank whose volume
/// moves toward a target at its own rates; its voice (a sound manager track) starts when the
/// volume rises above 0 and stops when it falls to 0. A vehicle holds 96 (MVehicle_G). Main
/// thread; volumes 0 to 1, rates in volume units per second (-1: jump to the target).
struct SoundChannel {
    /// The sound manager's track of the voice (index in the top byte, serial below); 0 = none.
    TrackRef voice = 0;
    /// The Sound_Z picked from the bank, and the bank's object it was picked from.
    Handle_Z sample;
    Handle_Z bank;
    /// The node the voice is placed at when it starts (the vehicle agent's node), and the body
    /// skeleton's bone slot or part the sound belongs to (-1 none).
    Handle_Z node;
    int32_t source = -1;
    /// Shown by the debug bars; a voice here always starts at the sample's beginning.
    uint8_t restart = 0;
    /// Index of the sound in the bank; -1 = none.
    int32_t soundIndex = -1;
    float targetVolume = 0.0f;
    float volume = 0.0f;
    float pitch = 1.0f;
    float fadeInRate = -1.0f;
    float fadeOutRate = -1.0f;

    /// Flags handed to SoundManager_Z::PlaySound: stereo, attenuated, recorded, ignoring the
    /// category mute, always a new track.
    static constexpr uint32_t kPlayFlags = 0x80F;

    void Reset();
    /// Picks soundIndex from the bank (the bank object's sound table, by its name key) unless the
    /// bank is the one already picked from; restartFlag is kept when the sample resolves.
    void SelectSound(SoundManager_Z& sounds, Handle_Z bankObject, bool restartFlag);
    /// Whether the voice still plays; a stale voice handle is cleared.
    bool IsPlaying(SoundManager_Z& sounds);
    /// targetVolume = value clamped to [0, 1].
    void SetTargetVolume(float value);
    /// Fades the volume toward the target and starts, feeds or stops the voice.
    void Update(SoundManager_Z& sounds, float dt);
    /// Both volumes 0 and the voice stopped.
    void Stop(SoundManager_Z& sounds);
    /// The debug bars of channel number at (x, y), screen fractions: the volume labelled with the
    /// number (red while restart is set) and the pitch beside it; one full bar without a sample;
    /// nothing before a bank is picked.
    void DrawDebug(Renderer_Z& renderer, int32_t number, float x, float y) const;
};

/// One debug bar of value (0 to 1 fills it) standing on (x, y) in screen fractions, its label
/// under it (none when null).
void DrawSoundBar(Renderer_Z& renderer, float value, const char* label, const Float4& labelColour, float x, float y);

/// Moves value toward target by at most step (step >= 0), never past it.
float StepTowards(float value, float target, float step);
