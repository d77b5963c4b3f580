#include "platform/modules/WinMovie_Z.h"

bool WinMovie_Z::Init()
{
    Movie_Z::Init();
    stateBytes[0] = 0;
    stateBytes[1] = 0;
    return true;
}

void WinMovie_Z::Shutdown()
{
    // The movies' sound plays on the sound manager's mixer, which goes before the class manager
    // deletes the movie objects: they are closed here, while the mixer is still there.
    Movie_Z::Shutdown();
    Reset();
}

const char* WinMovie_Z::GetExtension()
{
    return "ogv";
}

bool WinMovie_Z::PlayFullScreen(const char*, int32_t)
{
    return true;
}

void WinMovie_Z::Reset()
{
    stateBytes[1] = 0;
}
