/*
 * Fades a vehicle sound toward its target volume and ties the life of its voice to that volume.
 * SelectSound resolves the sample from soundIndex, which must be set before it; SetTargetVolume
 * states the wish, and Update, called with the time step, moves the volume and starts, feeds or
 * stops the voice. The debug drawing only reads this state.
 */
#include "game/vehicles/SoundChannel.h"

#include "engine/kernel/SoundManager_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Object_Z.h"

#include <algorithm>
#include <cstdio>

namespace {

/// The bars' size in screen fractions.
constexpr float kBarWidth = 0.008f;
constexpr float kBarHeight = 0.08f;
/// The pitch bar stands beside the volume bar.
constexpr float kPitchBarOffset = 0.0099f;
constexpr Float4 kBarColour{0.9f, 0.9f, 0.3f, 1.0f};
constexpr Float4 kBarFrame{0.2f, 0.2f, 0.2f, 0.6f};
constexpr Float4 kChannelLabelWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Float4 kRestartColour{1.0f, 0.2f, 0.2f, 1.0f};

} // namespace

void DrawSoundBar(Renderer_Z& renderer, float value, const char* label, const Float4& labelColour, float x, float y)
{
    const auto w = static_cast<float>(renderer.Width());
    const auto h = static_cast<float>(renderer.Height());
    const float left = x * w;
    const float right = (x + kBarWidth) * w;
    const float base = (y + kBarHeight) * h;
    // Screen y grows downward, so the fill rises from the base: at height 720, y 0.5 and value 0.5
    // the base is 417.6 and the top 388.8.
    const float top = base - std::clamp(value, 0.0f, 1.0f) * kBarHeight * h;
    renderer.DrawRect2D({left, y * h}, {right, base}, {0.0f, 0.0f}, {1.0f, 1.0f}, kBarFrame, kBarFrame, 0.0f, 0);
    if (top < base)
        renderer.DrawRect2D({left, top}, {right, base}, {0.0f, 0.0f}, {1.0f, 1.0f}, kBarColour, kBarColour, 0.0f, 0);
    if (label != nullptr)
        renderer.DrawString({left, base + 2.0f}, label, labelColour, 0.0f, 1.0f, 0);
}

float StepTowards(float value, float target, float step)
{
    // The min and max stop at the target: 0.9 toward 1 with step 0.25 gives 1, not 1.15.
    if (value < target)
        return std::min(value + step, target);
    return std::max(value - step, target);
}

void SoundChannel::Reset()
{
    *this = SoundChannel{};
}

void SoundChannel::SelectSound(SoundManager_Z& sounds, Handle_Z bankObject, bool restartFlag)
{
    // A new soundIndex or restartFlag alone is not picked up while the bank stays the same; Reset
    // forgets the bank and so allows a new pick.
    if (bankObject == bank)
        return;
    // Kept even when the lookup below finds nothing, so a failed pick is not repeated on each call
    // with this bank.
    bank = bankObject;
    sample = Handle_Z();
    const auto* object = dynamic_cast<const Object_Z*>(bankObject.Get());
    if (object != nullptr && soundIndex >= 0) {
        const int32_t number = sounds.FindSoundBank(object->GetNameKey());
        sample = sounds.GetBankSound(number, soundIndex);
    }
    restart = sample.Get() != nullptr && restartFlag ? 1 : 0;
}

bool SoundChannel::IsPlaying(SoundManager_Z& sounds)
{
    return sounds.IsTrackRefValid(voice);
}

void SoundChannel::SetTargetVolume(float value)
{
    targetVolume = std::clamp(value, 0.0f, 1.0f);
}

void SoundChannel::Update(SoundManager_Z& sounds, float dt)
{
    if (soundIndex < 0 || sample.Get() == nullptr)
        return;
    // The volume before the fade tells a sound just rising from silence, which may start, from a
    // one-shot already under way, which may not start again.
    const float old = volume;
    // A rate of 0 or less jumps to the target at once.
    if (volume < targetVolume)
        volume = fadeInRate > 0.0f ? StepTowards(volume, targetVolume, fadeInRate * dt) : targetVolume;
    else if (volume > targetVolume)
        volume = fadeOutRate > 0.0f ? StepTowards(volume, targetVolume, fadeOutRate * dt) : targetVolume;
    if (volume > 0.0f) {
        if (old > 0.0f && !sounds.IsLoopingSound(sample)) {
            // A one-shot that has ended is not started again: the channel goes quiet instead.
            if (!IsPlaying(sounds)) {
                volume = 0.0f;
                targetVolume = 0.0f;
                return;
            }
        } else if (!IsPlaying(sounds)) {
            const int track = sounds.PlaySound(sample, kPlayFlags, node, nullptr);
            // The voice is kept as the track's id rather than its index, so that it can be checked
            // later. If no track was free it is 0, and a loop tries again at the next update.
            voice = track >= 0 ? sounds.Track(track % SoundManager_Z::kTrackCount).id : 0;
        }
        // Sent on each update with an audible volume, so a changed pitch is heard from the next
        // update on.
        sounds.SetTrackPitchByRef(voice, pitch);
        sounds.SetTrackVolumeByRef(voice, volume);
        return;
    }
    if (IsPlaying(sounds))
        sounds.StopTrackByRef(voice);
    voice = 0;
    volume = 0.0f;
    targetVolume = 0.0f;
}

void SoundChannel::Stop(SoundManager_Z& sounds)
{
    // Cuts the sound without a fade. Sample and bank stay, so a new target volume can start it
    // again.
    volume = 0.0f;
    targetVolume = 0.0f;
    if (IsPlaying(sounds))
        sounds.StopTrackByRef(voice);
    voice = 0;
}

void SoundChannel::DrawDebug(Renderer_Z& renderer, int32_t number, float x, float y) const
{
    if (bank.Get() == nullptr)
        return;
    if (sample.Get() == nullptr) {
        DrawSoundBar(renderer, 1.0f, nullptr, kChannelLabelWhite, x, y);
        return;
    }
    char label[16];
    std::snprintf(label, sizeof label, "%d", number);
    DrawSoundBar(renderer, volume, label, restart != 0 ? kRestartColour : kChannelLabelWhite, x, y);
    // A silent channel shows an empty pitch bar, and a pitch above 1 looks the same as 1 because
    // the bar clamps its value.
    DrawSoundBar(renderer, volume > 0.0f ? pitch : 0.0f, nullptr, kChannelLabelWhite, x + kPitchBarOffset, y);
}
