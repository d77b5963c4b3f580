#pragma once

#include "engine/play/MovieDecoder.h"
#include "platform/host/movie/OgvMovie.h"

#include <cstdint>
#include <vector>

namespace host {
class AudioMixer;
}

/// The movie decoder of the PC build: an Ogg Theora movie whose Vorbis tracks play on the movie
/// voices of the sound manager's mixer (each track on its own voice while one is free, from the
/// movie's clock position, at the volume the movie gives it). Without a mixer the movie is silent.
/// Main thread.
class OgvMovieDecoder : public MovieDecoder {
public:
    /// mixer may be null; the voices firstVoice to firstVoice + voiceCount − 1 are the movies'.
    OgvMovieDecoder(host::AudioMixer* mixer, int firstVoice, int voiceCount);
    ~OgvMovieDecoder() override;
    OgvMovieDecoder(const OgvMovieDecoder&) = delete;
    OgvMovieDecoder& operator=(const OgvMovieDecoder&) = delete;

    /// False, with the reason in error, when the bytes hold no playable movie.
    bool Open(const std::vector<uint8_t>& bytes, std::string& error);

    uint32_t Width() const override { return movie.Width(); }
    uint32_t Height() const override { return movie.Height(); }
    uint32_t FrameNum() const override { return movie.FrameNum(); }
    uint32_t FrameCount() const override { return movie.FrameCount(); }
    uint32_t FrameRate() const override { return movie.FrameRate(); }
    uint32_t FrameRateDiv() const override { return movie.FrameRateDiv(); }
    int32_t TrackCount() const override { return movie.TrackCount(); }
    bool ReadError() const override { return movie.ReadError(); }

    void AdvanceClock(float dt) override;
    bool Wait() override { return movie.Wait(); }
    void DoFrame() override { movie.DoFrame(); }
    void NextFrame() override { movie.NextFrame(); }
    void Goto(uint32_t frame) override;
    void Pause(bool paused) override;
    bool ShouldSkip() override { return movie.ShouldSkip(); }
    void SetTrackVolume(int32_t track, int32_t volume) override;
    void CopyToBuffer(uint8_t* pixels, uint32_t pitch, uint32_t rows, bool keepAlpha) override;

    /// The mixer voice of a track, −1 when it has none.
    int VoiceOf(int32_t track) const;
    const host::OgvMovie& Movie() const { return movie; }

private:
    struct TrackVoice {
        int32_t buffer = -1;
        int voice = -1;
    };

    void StartVoices();
    void PlaceVoices();
    void ReleaseVoices();

    host::OgvMovie movie;
    host::AudioMixer* mixer;
    int firstVoice;
    int voiceCount;
    std::vector<TrackVoice> voices;
};
