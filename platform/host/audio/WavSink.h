#pragma once

#include "platform/host/audio/AudioOutput.h"
#include "platform/host/audio/WavFileWriter.h"

#include <string>
#include <vector>

namespace host {

/// The mixer's sound into a 44,100 Hz 16-bit stereo WAV file, rendered as the game's time
/// advances instead of by a device clock: for tests, tools and runs without a sound card.
class WavSink : public AudioOutput {
public:
    explicit WavSink(std::string path) : path(std::move(path)) {}
    ~WavSink() override;
    bool Open(AudioMixer& mixer) override;
    void Close() override;
    bool IsOpen() const override { return mixer != nullptr; }
    bool TakeRemoval() override;
    void Advance(float seconds) override;
    /// Makes the next TakeRemoval answer true.
    void InjectRemoval() { removalPending = true; }
    /// Frames written so far.
    uint64_t FramesWritten() const { return framesWritten; }

private:
    std::string path;
    AudioMixer* mixer = nullptr;
    WavFileWriter writer;
    double owedFrames = 0.0;
    uint64_t framesWritten = 0;
    bool removalPending = false;
    std::vector<int16_t> block;
};

} // namespace host
