/*
 * Opens an SDL playback device whose callback pulls blocks from the mixer on SDL's audio thread.
 * Open hands SDL a bare pointer to the mixer, so the mixer must live until Close.
 */
#include "platform/host/audio/SdlAudio.h"

#include "platform/host/audio/AudioMixer.h"

#include <SDL.h>

namespace host {
namespace {

void SdlAudioCallback(void* user, Uint8* stream, int length)
{
    // SDL counts bytes, and a stereo 16-bit frame takes 4, so 4096 bytes ask for 1024 frames.
    static_cast<AudioMixer*>(user)->Mix(reinterpret_cast<int16_t*>(stream), length / 4);
}

} // namespace

SdlAudio::~SdlAudio()
{
    Close();
}

bool SdlAudio::Open(AudioMixer& mixer)
{
    if (device != 0)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // Set before the device is opened, so that Close balances the subsystem start when opening
    // fails.
    subsystemStarted = true;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(AudioMixer::kOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioCallback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // The final 0 allows no format changes: SDL converts for the hardware, and the callback can
    // rely on the requested layout.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        Close();
        return false;
    }
    // SDL opens devices paused; the callback gets going here.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlAudio::Close()
{
    // The device goes before the subsystem, and after this call the callback no longer touches the
    // mixer.
    if (device != 0)
        SDL_CloseAudioDevice(device);
    device = 0;
    if (subsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted = false;
}

bool SdlAudio::TakeRemoval()
{
    if (device == 0)
        return false;
    // Only device-removed events are taken from the queue; the window's pump keeps the others.
    SDL_Event events[8];
    bool removed = false;
    int count = 0;
    while ((count = SDL_PeepEvents(events, 8, SDL_GETEVENT, SDL_AUDIODEVICEREMOVED, SDL_AUDIODEVICEREMOVED)) > 0)
        for (int i = 0; i < count; ++i)
            removed = removed || (events[i].adevice.which == device && events[i].adevice.iscapture == 0);
    return removed || SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
}

void SdlAudio::InjectRemoval()
{
    if (device == 0)
        return;
    SDL_Event event{};
    event.type = SDL_AUDIODEVICEREMOVED;
    event.adevice.which = device;
    event.adevice.iscapture = 0;
    SDL_PushEvent(&event);
}

} // namespace host
