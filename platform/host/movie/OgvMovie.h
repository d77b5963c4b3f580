#pragma once

#include "platform/host/movie/OgvDemux.h"
#include "platform/host/movie/OgvSoundTrack.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

/// An Ogg movie held in memory: the first Theora stream is its picture and up to eight Vorbis
/// streams its sound tracks (decoded whole at opening). Frames are numbered from 0; the movie has
/// its own clock, which the caller advances, and frame n is due at n / (rate / rateDiv) seconds.
/// Frames are decoded in order from memory; going to a frame decodes again from the key frame
/// before it. A lost page or a packet the decoder refuses is a read error once the movie reaches
/// it. Not thread-safe.
class OgvMovie {
public:
    static constexpr int kMaxTracks = 8;
    /// Bigger pictures are refused (larger than any screen the game runs on).
    static constexpr uint32_t kMaxPictureSide = 4096;
    /// Decoded sound kept over all tracks, in samples: about six minutes of stereo at 48 kHz.
    static constexpr size_t kMaxSoundSamples = size_t{36} << 20;

    OgvMovie();
    ~OgvMovie();
    OgvMovie(const OgvMovie&) = delete;
    OgvMovie& operator=(const OgvMovie&) = delete;

    /// Reads the whole movie from the bytes (copied). False, with Error() set and nothing kept, for
    /// a file that holds no usable Theora picture stream or a sound track it cannot decode.
    bool Open(const uint8_t* data, size_t size);
    void Close();
    bool IsOpen() const { return decoder != nullptr; }
    const std::string& Error() const { return error; }

    uint32_t Width() const { return width; }
    uint32_t Height() const { return height; }
    uint32_t FrameCount() const { return static_cast<uint32_t>(frames.size()); }
    /// The frame that DoFrame decodes next.
    uint32_t FrameNum() const { return frameNum; }
    uint32_t FrameRate() const { return rate; }
    uint32_t FrameRateDiv() const { return rateDiv; }
    int TrackCount() const { return static_cast<int>(tracks.size()); }
    const OgvSoundTrack& Track(int index) const { return tracks[static_cast<size_t>(index)]; }

    /// Moves the clock on by dt seconds unless paused.
    void AdvanceClock(double dt);
    double Clock() const { return clock; }
    /// True while the next frame is not due yet; at the end, until the last frame's time is over.
    bool Wait() const;
    /// Decodes frame FrameNum (nothing at the end); a refused packet is a read error.
    void DoFrame();
    /// On to the next frame; the number stops at the frame count.
    void NextFrame();
    /// Positions the movie so that DoFrame decodes frame (clamped to the count) and the clock stands
    /// at that frame's time.
    void Goto(uint32_t frame);
    void Pause(bool paused);
    bool IsPaused() const { return paused; }
    /// True when the picture just decoded need not be shown: it repeats the one before, or the
    /// clock is already past the following frame.
    bool ShouldSkip() const;
    /// True once the movie reached a lost or refused frame.
    bool ReadError() const;
    /// Writes the last decoded picture as 32-bit pixels (bytes blue, green, red, alpha 0xFF), rows
    /// of pitch bytes; at most rows rows and the picture's width.
    void CopyToBuffer(uint8_t* target, uint32_t pitch, uint32_t rows) const;

private:
    struct FrameEntry {
        size_t packet = 0;
        bool key = false;
    };
    struct Theora;

    bool ReadPicture(const OgvStream& stream);
    bool ReadTracks();
    bool DecodePacket(size_t frame, bool keepPicture);
    bool ResetDecoder();
    double TimeOf(uint32_t frame) const;

    OgvDemux demux;
    const OgvStream* picture = nullptr;
    std::unique_ptr<Theora> theora;
    void* decoder = nullptr;                ///< th_dec_ctx
    std::vector<FrameEntry> frames;
    std::vector<OgvSoundTrack> tracks;
    size_t firstBadFrame = SIZE_MAX;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rate = 0;
    uint32_t rateDiv = 1;
    uint32_t frameNum = 0;
    double clock = 0.0;
    bool paused = false;
    bool lastWasRepeat = false;
    bool refused = false;
    std::string error;
};

} // namespace host
