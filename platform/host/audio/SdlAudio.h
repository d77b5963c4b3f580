#pragma once

#include "platform/host/audio/AudioOutput.h"

#include <cstdint>

namespace host {

/// The mixer's sound through SDL2 audio: 44,100 Hz 16-bit stereo pulled by SDL's audio thread.
/// Headless runs use SDL's "dummy" driver (SDL_AUDIODRIVER=dummy); with no driver at all Open
/// fails and the game runs silent. A removal is SDL's device-removed event for our device.
class SdlAudio : public AudioOutput {
public:
    ~SdlAudio() override;
    bool Open(AudioMixer& mixer) override;
    void Close() override;
    bool IsOpen() const override { return device != 0; }
    bool TakeRemoval() override;
    void Advance(float) override {}
    /// Posts a device-removed event for the open device, as SDL does when it goes away.
    void InjectRemoval();

private:
    uint32_t device = 0;
    bool subsystemStarted = false;
};

} // namespace host
