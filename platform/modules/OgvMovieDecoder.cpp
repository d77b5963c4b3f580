/*
 * Plays a movie's pictures and sound: the movie object keeps the clock and the decoded tracks, and
 * the mixer plays each track on a voice from the given range. Open loads the movie and assigns
 * voices; Goto and Pause change the movie first and then bring the voices in line. AdvanceClock
 * moves only the movie's clock, as the mixer plays on by itself. The mixer is not owned, may be
 * null for a silent movie, and otherwise must outlive the decoder, whose destructor still uses it.
 */
#include "platform/modules/OgvMovieDecoder.h"

#include "engine/kernel/SoundManager_Z.h"
#include "platform/host/audio/AudioMixer.h"

#include <cmath>

OgvMovieDecoder::OgvMovieDecoder(host::AudioMixer* mixer, int firstVoice, int voiceCount)
    : mixer(mixer), firstVoice(firstVoice), voiceCount(voiceCount)
{
}

OgvMovieDecoder::~OgvMovieDecoder()
{
    ReleaseVoices();
}

bool OgvMovieDecoder::Open(const std::vector<uint8_t>& bytes, std::string& error)
{
    // Frees the previous movie's voices before its tracks are replaced. If opening then fails, the
    // voice list stays empty and the volume and pause calls find nothing to act on.
    ReleaseVoices();
    if (!movie.Open(bytes.data(), bytes.size())) {
        error = movie.Error();
        return false;
    }
    StartVoices();
    return true;
}

void OgvMovieDecoder::StartVoices()
{
    // Each track gets an entry even when it ends up without sound, so track numbers index this
    // list directly and a voice of -1 marks a silent track.
    voices.assign(static_cast<size_t>(movie.TrackCount()), TrackVoice{});
    if (mixer == nullptr)
        return;
    for (int32_t track = 0; track < movie.TrackCount(); ++track) {
        const host::OgvSoundTrack& sound = movie.Track(track);
        TrackVoice& slot = voices[static_cast<size_t>(track)];
        int voice = -1;
        // Takes the first voice in the range that has no buffer; when none is free, the track
        // stays silent and the movie still plays.
        for (int candidate = firstVoice; candidate < firstVoice + voiceCount && voice < 0; ++candidate)
            if (!mixer->HasBuffer(candidate))
                voice = candidate;
        if (voice < 0 || sound.samples.empty())
            continue;
        const host::AudioFormat format{sound.rate, sound.channels, 16};
        slot.buffer = mixer->CreateBuffer(format, reinterpret_cast<const uint8_t*>(sound.samples.data()),
                                          sound.samples.size() * sizeof(int16_t));
        if (slot.buffer < 0 || !mixer->Duplicate(slot.buffer, voice)) {
            mixer->ReleaseBuffer(slot.buffer);
            slot.buffer = -1;
            continue;
        }
        slot.voice = voice;
        // Tracks start at volume 0 and become audible only through SetTrackVolume.
        mixer->SetVolume(voice, SoundManager_Z::VolumeToCentibels(0.0f));
    }
    PlaceVoices();
}

void OgvMovieDecoder::PlaceVoices()
{
    if (mixer == nullptr)
        return;
    for (size_t track = 0; track < voices.size(); ++track) {
        const TrackVoice& slot = voices[track];
        if (slot.voice < 0)
            continue;
        const host::OgvSoundTrack& sound = movie.Track(static_cast<int>(track));
        // Clock seconds times rate gives the sample frame: 1.5 s at 48000 Hz is frame 72000, which
        // in 16-bit stereo is byte 288000 in the call below.
        const auto frame = static_cast<size_t>(std::floor(movie.Clock() * sound.rate));
        // The sound may be shorter than the pictures; past its end the voice is stopped instead of
        // being given a position outside the buffer.
        if (frame >= sound.FrameCount()) {
            mixer->Stop(slot.voice);
            continue;
        }
        mixer->SetCurrentPosition(slot.voice, static_cast<uint32_t>(frame * sound.channels * sizeof(int16_t)));
        if (movie.IsPaused())
            mixer->Stop(slot.voice);
        else
            mixer->Play(slot.voice, false);
    }
}

// Releases each voice before the buffer it was given. Clearing the list makes a second call do
// nothing, so Open and the destructor can both call it freely.
void OgvMovieDecoder::ReleaseVoices()
{
    if (mixer != nullptr)
        for (const TrackVoice& slot : voices) {
            if (slot.voice >= 0)
                mixer->ReleaseVoice(slot.voice);
            if (slot.buffer >= 0)
                mixer->ReleaseBuffer(slot.buffer);
        }
    voices.clear();
}

void OgvMovieDecoder::AdvanceClock(float dt)
{
    movie.AdvanceClock(dt);
}

void OgvMovieDecoder::Goto(uint32_t frame)
{
    movie.Goto(frame);
    PlaceVoices();
}

void OgvMovieDecoder::Pause(bool paused)
{
    movie.Pause(paused);
    if (mixer == nullptr)
        return;
    for (const TrackVoice& slot : voices) {
        if (slot.voice < 0)
            continue;
        if (paused)
            mixer->Stop(slot.voice);
        else
            mixer->Play(slot.voice, false);
    }
}

void OgvMovieDecoder::SetTrackVolume(int32_t track, int32_t volume)
{
    const int voice = VoiceOf(track);
    // Volume is a share of kFullVolume: half of it passes 0.5 to the conversion to centibels. A
    // track without a voice is ignored.
    if (mixer != nullptr && voice >= 0)
        mixer->SetVolume(voice, SoundManager_Z::VolumeToCentibels(static_cast<float>(volume) /
                                                                  static_cast<float>(kFullVolume)));
}

void OgvMovieDecoder::CopyToBuffer(uint8_t* pixels, uint32_t pitch, uint32_t rows, bool)
{
    // Theora pictures have no alpha channel: both surface kinds get opaque pixels.
    movie.CopyToBuffer(pixels, pitch, rows);
}

int OgvMovieDecoder::VoiceOf(int32_t track) const
{
    // The sign is tested before the cast, since a negative track would turn into a huge index.
    return track >= 0 && static_cast<size_t>(track) < voices.size() ? voices[static_cast<size_t>(track)].voice : -1;
}
