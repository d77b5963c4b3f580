#pragma once

namespace host {

class AudioMixer;

/// Where the mixer's sound goes: a device that pulls it (SDL2 audio) or a sink that renders it as
/// the game's time advances (a WAV file). Main thread.
class AudioOutput {
public:
    virtual ~AudioOutput();
    /// Starts sending mixer's sound; false when no output can be opened (the game runs silent).
    virtual bool Open(AudioMixer& mixer) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    /// True once after the device was removed (or a removal was injected).
    virtual bool TakeRemoval() = 0;
    /// The game's time moved on by seconds: a sink renders that much sound.
    virtual void Advance(float seconds) = 0;
};

} // namespace host
