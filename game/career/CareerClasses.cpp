#include "game/career/CareerClasses.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"

int32_t MusicManager_G::FindTrack(std::string_view name) const
{
    for (uint32_t i = 0; i < tracks.GetCount(); ++i)
        if (name == tracks[i].name)
            return static_cast<int32_t>(i);
    return -1;
}

void MusicManager_G::ResetMusic()
{
    constexpr float kResetFade = 0.5f;
    if (gData.soundManager)
        gData.soundManager->StopMusic(kResetFade);
    flags &= ~kFlagFade;
    volume = 1.0f;
    currentTrack = -1;
    nextTrack = -1;
}
