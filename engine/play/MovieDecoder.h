#pragma once

#include <cstdint>

/// The codec calls a movie makes: one open movie file, its frame clock, decoding, its sound tracks'
/// volumes and the copy of a picture. The platform supplies it (MovieManipulator_Z::OpenDecoder).
/// Frames are numbered from 0; frame n is due at n / (FrameRate / FrameRateDiv) seconds of the
/// movie's clock. Main thread.
class MovieDecoder {
public:
    /// A track's volume given at full scale.
    static constexpr int32_t kFullVolume = 65536;

    virtual ~MovieDecoder() = default;

    virtual uint32_t Width() const = 0;
    virtual uint32_t Height() const = 0;
    /// The frame that DoFrame decodes next.
    virtual uint32_t FrameNum() const = 0;
    virtual uint32_t FrameCount() const = 0;
    virtual uint32_t FrameRate() const = 0;
    virtual uint32_t FrameRateDiv() const = 0;
    virtual int32_t TrackCount() const = 0;
    /// True once the file could not be read further.
    virtual bool ReadError() const = 0;

    /// Moves the movie's clock on by dt seconds unless paused.
    virtual void AdvanceClock(float dt) = 0;
    /// True while the next frame is not due; past the last frame, until the last frame's time is over.
    virtual bool Wait() = 0;
    virtual void DoFrame() = 0;
    virtual void NextFrame() = 0;
    virtual void Goto(uint32_t frame) = 0;
    virtual void Pause(bool paused) = 0;
    /// True when the picture just decoded need not be shown.
    virtual bool ShouldSkip() = 0;
    /// volume: kFullVolume is the track's own level, 0 silent.
    virtual void SetTrackVolume(int32_t track, int32_t volume) = 0;
    /// The picture as 32-bit pixels (bytes blue, green, red, alpha), rows of pitch bytes.
    virtual void CopyToBuffer(uint8_t* pixels, uint32_t pitch, uint32_t rows, bool keepAlpha) = 0;
};
