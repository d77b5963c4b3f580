#include "game/career/CareerClasses.h"

int32_t MusicManager_G::FindTrack(std::string_view name) const
{
    for (uint32_t i = 0; i < tracks.GetCount(); ++i)
        if (name == tracks[i].name)
            return static_cast<int32_t>(i);
    return -1;
}
